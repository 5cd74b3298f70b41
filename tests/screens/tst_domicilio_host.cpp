/*
 * Drives the fiscal and special address editors through a hosted main window, with one seeded
 * agent as the starting point. Qt Test calls init() and cleanup() around every test function and
 * every data row, so no window state carries over between them. openSection() takes the browser to
 * an editor, clickEditor() works that editor's buttons, and verifyBrowserBack() checks the return.
 * One test compares the ways in, the other follows an address from lookup to saved record to
 * deletion.
 */
#include "declaration/SectionCatalogue.h"
#include "platform/HelpViewer.h"
#include "platform/InstanceLock.h"
#include "platform/RegionalSettings.h"
#include "screens/Domicilio/Domicilio.h"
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
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace f = reten::schema::contri;

// The address screens inside the real main window and agent browser: how
// they are reached and the ticks they leave.
class TstAddressHost : public QObject, public MainWindowHost {
    Q_OBJECT

    const QString agent = u"011116"_s;

    // Looked up afresh on each call, so a null result means no editor is in the window; the tests
    // use that to tell open from closed.
    SectionEditor *editor() { return window->findChild<SectionEditor *>(); }
    QTreeWidget *tree() { return find<QTreeWidget>(browser, "T1"); }
    // The text must be the caption of a catalogued section, because the lookup result is
    // dereferenced directly.
    QTreeWidgetItem *node(const QString &text) {
        return browser->node(sectionNodeByText(text)->position);
    }
    int picture(const QString &text) {
        return browser->nodePicture(sectionNodeByText(text)->position);
    }
    void clickEditor(const char *button) {
        click(find<QPushButton>(editor(), button));
        settle();
    }
    // Any value of how other than "tree" or "modify" takes the toolbar path.
    void openSection(const QString &how, const QString &section) {
        if (how == u"tree"_s) {
            doubleClickItem(tree(), tree()->indexFromItem(node(section)));
        } else if (how == u"modify"_s) {
            // The button click names no section, so the node has to be made current first.
            tree()->setCurrentItem(node(section));
            click(find<QPushButton>(browser, "Command1_1"));
        } else {
            // The fiscal caption gives Toolbar1_2; every other section gives Toolbar1_3.
            const int button = section == sectionCaption::DomicilioFiscal ? 2 : 3;
            find<QAction>(window.get(), u"Toolbar1_"_s + QString::number(button))->trigger();
        }
        settle();
    }
    void verifyBrowserBack() {
        // A failed QVERIFY returns from this helper only: the test is marked failed, but the
        // calling function carries on.
        QVERIFY(!editor());
        QVERIFY(browser->isVisible());
        QVERIFY(window->findChild<QToolBar *>()->isEnabled());
    }

  private slots:
    void init() {
        QVERIFY(start(
            [&](AppContext &c) {
                // These keys are the same strings the data rows later expect as the editor's
                // objectName().
                c.editors.insert(u"domiciliofiscal"_s, &Domicilio::createFiscal);
                c.editors.insert(u"domicilioEspecial"_s, &Domicilio::createSpecial);
            },
            {1100, 750},
            [&](Database &db) {
                // The agent is inserted during start(), ahead of the showAgent() call that needs
                // it.
                insertAgent(
                    db, agent,
                    {{u"tipo_cont"_s, u"SOCIEDAD"_s}, {u"norma"_s, u""_s}, {u"exento"_s, u"NO"_s}});
            }));
        browser->showAgent(agent);
    }
    void cleanup() { stop(); }

    void sectionsOpenTheirScreen_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("screen");
        // Three ways in times two sections gives six rows, each with its own window.
        for (const QString &how : {u"tree"_s, u"modify"_s, u"toolbar"_s}) {
            QTest::addRow("fiscal, %s", qPrintable(how))
                << sectionCaption::DomicilioFiscal << how << u"domiciliofiscal"_s;
            QTest::addRow("special, %s", qPrintable(how))
                << sectionCaption::DomicilioEspecial << how << u"domicilioEspecial"_s;
        }
    }
    void sectionsOpenTheirScreen() {
        QFETCH(QString, section);
        QFETCH(QString, how);
        QFETCH(QString, screen);
        openSection(how, section);
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(editor());
        QCOMPARE(editor()->objectName(), screen);
        QCOMPARE(editor()->agentNumber(), agent);
        QVERIFY(!browser->isVisible());
        // While an editor is open the toolbar is disabled, so another section can only be opened
        // from it after closing.
        QVERIFY(!window->findChild<QToolBar *>()->isEnabled());
        clickEditor("Command1_1");
        verifyBrowserBack();
    }

    // The fiscal address chosen through the lookup with "Si" ticks both
    // nodes; deleting each address clears its node.
    void addressesTickTheirNodes() {
        QCOMPARE(picture(sectionCaption::DomicilioFiscal), 15);
        QCOMPARE(picture(sectionCaption::DomicilioEspecial), 18);
        openSection(u"tree"_s, sectionCaption::DomicilioFiscal);
        {
            // The driver must exist before the click that opens the lookup, and ran() proves that
            // a dialog did appear.
            OnNextModal driver([](QDialog *dialog) {
                // The apostrophe is deliberate input: the partial text has to find O'HIGGINS,
                // which is compared again in the saved row.
                type(find<QLineEdit>(dialog, "Text1"), u"o'hig"_s);
                press(find<QLineEdit>(dialog, "Text1"), Qt::Key_Return);
            });
            click(find<QPushButton>(editor(), "Command2"));
            QVERIFY(driver.ran());
        }
        type(find(editor(), "Text1_2"), u"1500"_s);
        click(find<QRadioButton>(editor(), "Option1_0"));
        clickEditor("Command1_0");
        EXPECT_NO_MESSAGE(messages);
        verifyBrowserBack();
        QCOMPARE(browser->selectedAgent(), agent);
        QCOMPARE(picture(sectionCaption::DomicilioFiscal), 2);
        QCOMPARE(picture(sectionCaption::DomicilioEspecial), 2);
        // Reads the record back from the database, so the comparison covers what was stored and
        // not what the screen displayed.
        const Record row = *loadContri(ctx->db(), agent);
        QCOMPARE(row.text(f::nombre_callep), u"O'HIGGINS"_s);
        QCOMPARE(row.text(f::nro_puertap), u"1500"_s);

        for (const QString &section :
             {sectionCaption::DomicilioEspecial, sectionCaption::DomicilioFiscal}) {
            openSection(u"toolbar"_s, section);
            // The answer is queued before the click, since the question comes up while the click
            // is being handled.
            messages.answerNext(MessageAnswer::Yes);
            clickEditor(section == sectionCaption::DomicilioFiscal ? "Command1_4" : "Command1_2");
            QCOMPARE(messages.shown.size(), 1);
            // Emptied so that the second pass again counts exactly one message.
            messages.clear();
            QVERIFY(editor()); // the screen stays open
            clickEditor("Command1_1");
            verifyBrowserBack();
        }
        // The nodes began with different pictures, 15 and 18, and shared 2 after saving, so each
        // must return to its own.
        QCOMPARE(picture(sectionCaption::DomicilioFiscal), 15);
        QCOMPARE(picture(sectionCaption::DomicilioEspecial), 18);
    }
};

// Supplies main() with a QApplication; the moc include below is needed because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_MAIN(TstAddressHost)
#include "tst_domicilio_host.moc"
