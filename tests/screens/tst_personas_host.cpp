/*
 * Runs the two person screens and the signer screen inside the main window, with the browser and
 * tool bar around them. init() starts a window over a database holding two sparse agents; a test
 * then selects an agent, opens a section, works the screen's controls by object name and closes
 * it. While a screen is open the browser is hidden and the tool bar disabled, and both must return
 * afterwards. The picture of the section's node, read before and after, shows whether the data
 * reached the browser.
 */
#include "declaration/SectionCatalogue.h"
#include "platform/HelpViewer.h"
#include "platform/InstanceLock.h"
#include "platform/RegionalSettings.h"
#include "screens/PERFISICA/PERFISICA.h"
#include "screens/PERJURID/PERJURID.h"
#include "screens/firmante/firmante.h"
#include "shell/widgets/AgentFlow.h"
#include "shell/widgets/Contribuy.h"
#include "shell/widgets/MDIForm1.h"
#include "store/Declaration.h"
#include "store/Schema.h"
#include "support/Fixtures.h"
#include "support/MainWindowHost.h"
#include "support/RecordingMessages.h"
#include "support/ScreenHarness.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace f = reten::schema::contri;

// The person and signer screens inside the real main window and agent
// browser: how they are reached and the ticks they leave.
class TstPersonsHost : public QObject, public MainWindowHost {
    Q_OBJECT

    const QString person = u"123451"_s;  // INDIVIDUAL, nothing but its main data
    const QString company = u"011116"_s; // SOCIEDAD, no legal-entity data

    // Null while no screen is open, which is how the tests see that one has closed. It is looked
    // up on every call, so no pointer is kept across a close.
    SectionEditor *editor() { return window->findChild<SectionEditor *>(); }
    QTreeWidget *tree() { return find<QTreeWidget>(browser, "T1"); }
    QTreeWidgetItem *node(const QString &text) {
        return browser->node(sectionNodeByText(text)->position);
    }
    // The tests expect picture 2 for a ticked node; without data the person node shows 6 and the
    // signer node 17.
    int picture(const QString &text) {
        return browser->nodePicture(sectionNodeByText(text)->position);
    }
    // The click may close the screen, so callers must ask editor() again afterwards instead of
    // keeping its earlier result.
    void clickEditor(const char *button) {
        click(find<QPushButton>(editor(), button));
        settle();
    }
    // Opens the section of the selected agent as `how` says.
    void openSection(const QString &how, const QString &section) {
        if (how == u"tree"_s) {
            doubleClickItem(tree(), tree()->indexFromItem(node(section)));
        } else if (how == u"modify"_s) {
            // The button is given no section, so the node has to be made current before the click.
            tree()->setCurrentItem(node(section));
            click(find<QPushButton>(browser, "Command1_1"));
        } else {
            // Tool bar actions are named by number: 9 opens the signer, 4 the person section. Any
            // other caption would also get 4, so this branch serves just these two sections.
            const int button = section == sectionCaption::Firmante ? 9 : 4;
            find<QAction>(window.get(), u"Toolbar1_"_s + QString::number(button))->trigger();
        }
        settle();
    }
    void verifyBrowserBack() {
        QVERIFY(!editor());
        QVERIFY(browser->isVisible());
        QVERIFY(window->findChild<QToolBar *>()->isEnabled());
    }

  private slots:
    void init() {
        // Qt Test calls init() before every test and every data row, so each begins with a new
        // window and untouched agents. A failed check here keeps the test itself from running.
        QVERIFY(start(
            [&](AppContext &c) {
                // The keys are the screen names that sectionsOpenTheirScreen() compares with the
                // editor's object name.
                c.editors.insert(u"PERFISICA"_s, &PERFISICA::create);
                c.editors.insert(u"PERJURID"_s, &PERJURID::create);
                c.editors.insert(u"firmante"_s, &firmante::create);
            },
            {1100, 750},
            [&](Database &db) {
                // tipo_cont decides which screen the same person section opens: INDIVIDUAL leads
                // to PERFISICA, SOCIEDAD to PERJURID.
                insertAgent(db, person,
                            {{u"tipo_cont"_s, u"INDIVIDUAL"_s},
                             {u"norma"_s, u""_s},
                             {u"exento"_s, u"NO"_s}});
                insertAgent(
                    db, company,
                    {{u"tipo_cont"_s, u"SOCIEDAD"_s}, {u"norma"_s, u""_s}, {u"exento"_s, u"NO"_s}});
            }));
    }
    void cleanup() { stop(); }

    void sectionsOpenTheirScreen_data() {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("screen");
        // Three ways of opening times three cases gives nine rows, each with the agent, the
        // section, the way and the expected screen.
        for (const QString &how : {u"tree"_s, u"modify"_s, u"toolbar"_s}) {
            QTest::addRow("individual, %s", qPrintable(how))
                << person << sectionCaption::Persona << how << u"PERFISICA"_s;
            QTest::addRow("company, %s", qPrintable(how))
                << company << sectionCaption::Persona << how << u"PERJURID"_s;
            QTest::addRow("signer, %s", qPrintable(how))
                << company << sectionCaption::Firmante << how << u"firmante"_s;
        }
    }
    void sectionsOpenTheirScreen() {
        QFETCH(QString, agent);
        QFETCH(QString, section);
        QFETCH(QString, how);
        QFETCH(QString, screen);
        browser->showAgent(agent);
        openSection(how, section);
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(editor());
        QCOMPARE(editor()->objectName(), screen);
        QCOMPARE(editor()->agentNumber(), agent);
        QVERIFY(!browser->isVisible());
        QVERIFY(!window->findChild<QToolBar *>()->isEnabled());
        // Command1_1 goes back without accepting, so no field has to be filled first.
        clickEditor("Command1_1");
        verifyBrowserBack();
    }

    // A natural person and a company completed through their screens: the
    // nodes are ticked once the screens close, and cleared by delete.
    void personNodeTicks() {
        browser->showAgent(person);
        QCOMPARE(picture(sectionCaption::Persona), 6);
        openSection(u"tree"_s, sectionCaption::Persona);
        type(find(editor(), "mascara"), u"20111222"_s);
        type(find(editor(), "dia"), u"05031960"_s);
        type(find(editor(), "Text2"), u"Argentina"_s);
        clickEditor("Command1_0");
        EXPECT_NO_MESSAGE(messages);
        verifyBrowserBack();
        // Closing the screen must leave the same agent selected, or the picture checked next would
        // belong to another one.
        QCOMPARE(browser->selectedAgent(), person);
        QCOMPARE(picture(sectionCaption::Persona), 2);

        browser->showAgent(company);
        QCOMPARE(picture(sectionCaption::Persona), 6);
        openSection(u"tree"_s, sectionCaption::Persona);
        type(find(editor(), "dia_0"), u"10051990"_s);
        for (int i = 0; i < 4; ++i)
            type(find(editor(), u"mascara_"_s + QString::number(i)), u"1"_s);
        type(find(editor(), "dia_1"), u"01031990"_s);
        type(find(editor(), "TDBMask1"), u"3112"_s);
        // The first entry of the list is the one expected in the database as SA further down.
        find<QComboBox>(editor(), "DBCombo1")->setCurrentIndex(0);
        type(find(editor(), "mascara_4"), u"99"_s);
        clickEditor("Command1_0");
        EXPECT_NO_MESSAGE(messages);
        verifyBrowserBack();
        QCOMPARE(picture(sectionCaption::Persona), 2);
        // Read from the database and not from the screen, so it proves that the choice in the list
        // was stored.
        QCOMPARE(loadContri(ctx->db(), company)->text(f::natu_jurid), u"SA"_s);

        // The answer is queued before the click that raises the question, because the question is
        // put while the click is handled.
        messages.answerNext(MessageAnswer::Yes);
        openSection(u"tree"_s, sectionCaption::Persona);
        clickEditor("Command1_2");
        EXPECT_QUESTION(messages, u"Está seguro de Borrar ?"_s, u"Verificación"_s,
                        MessageIcon::Exclamation);
        verifyBrowserBack();
        QCOMPARE(picture(sectionCaption::Persona), 6);
    }

    // The signer node goes from 17 to 2 on accept and back to 17 after delete. It uses the
    // individual, while the data rows above open the signer for the company.
    void signerNodeTicks() {
        browser->showAgent(person);
        QCOMPARE(picture(sectionCaption::Firmante), 17);
        openSection(u"toolbar"_s, sectionCaption::Firmante);
        type(find(editor(), "Text1_1"), u"juan perez"_s);
        type(find(editor(), "Text1_2"), u"titular"_s);
        type(find(editor(), "Text1_3"), u"la plata"_s);
        type(find(editor(), "TDBMask1"), u"150801"_s);
        clickEditor("Command1_0");
        EXPECT_NO_MESSAGE(messages);
        verifyBrowserBack();
        QCOMPARE(picture(sectionCaption::Firmante), 2);

        // Delete empties the screen, which stays open; back shows the node
        // without its tick.
        openSection(u"tree"_s, sectionCaption::Firmante);
        // Unlike delete on the company screen, this one asks no question: no answer is queued, and
        // no message is expected at the end.
        clickEditor("Command1_2");
        QVERIFY(editor());
        clickEditor("Command1_1");
        EXPECT_NO_MESSAGE(messages);
        verifyBrowserBack();
        QCOMPARE(picture(sectionCaption::Firmante), 17);
    }
};

QTEST_MAIN(TstPersonsHost)
#include "tst_personas_host.moc"
