/*
 * Opens the two section editors through the main window, as a user would, and checks that the
 * agent browser gives way to them and comes back. For each data row, init() starts a window with
 * both editor factories registered and one agent shown, and cleanup() tears it down. A test opens
 * an editor, may add a row, then closes it with back(); verifyBrowserBack() and the tree's node
 * pictures then tell whether the browser took the change in. The window, browser and database
 * context set up by start() are the shared state.
 */
#include "platform/HelpViewer.h"
#include "platform/InstanceLock.h"
#include "platform/RegionalSettings.h"
#include "screens/Actividad_Secundaria/Actividad_Secundaria.h"
#include "screens/Actividad_agente/Actividad_agente.h"
#include "shell/widgets/AgentFlow.h"
#include "shell/widgets/Contribuy.h"
#include "shell/widgets/MDIForm1.h"
#include "support/Fixtures.h"
#include "support/MainWindowHost.h"
#include "support/RecordingMessages.h"
#include "support/ScreenHarness.h"
#include "validation/fields/MaskedField.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace {
const QString testAgent = u"011116"_s;
// Tree positions of the two sections.
constexpr int actividadesNode = 8;
constexpr int regimenesNode = 9;
} // namespace

// The activities and regimes editors inside the real main window and agent
// browser: how they open, and what the browser shows once they close.
class TstActivitiesHost : public QObject, public MainWindowHost {
    Q_OBJECT

    GridEditor *editor() { return window->findChild<GridEditor *>(); }
    QTreeWidget *tree() { return find<QTreeWidget>(browser, "T1"); }
    // QVERIFY returns from this helper alone: a failure here is recorded, but the calling test
    // runs on to its next check.
    void verifyBrowserBack() {
        QVERIFY(!editor());
        QVERIFY(browser->isVisible());
        QVERIFY(window->findChild<QToolBar *>()->isEnabled());
    }
    // settle() has to come before the checks that follow, which expect the closed editor to be
    // gone from the window's children.
    void back() {
        click(find<QPushButton>(editor(), "Command1_1"));
        settle();
    }

  private slots:
    void init() {
        QVERIFY(start(
            [&](AppContext &c) {
                c.editors.insert(u"Actividad_Secundaria"_s, &Actividad_Secundaria::create);
                c.editors.insert(u"Actividad_agente"_s, &Actividad_agente::create);
            },
            {1000, 700},
            [&](Database &db) {
                // An agent with its main data only.
                test::insertAgent(db, testAgent, {{u"norma"_s, u""_s}});
            }));
        browser->showAgent(testAgent);
    }
    void cleanup() { stop(); }

    // From the tree node, the tool bar or the browser's modify button; a row
    // added ticks the section's node once the editor closes.
    void opensAndTicks_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("node");
        QTest::newRow("activities node") << u"node"_s << actividadesNode;
        QTest::newRow("tool bar 5") << u"Toolbar1_5"_s << actividadesNode;
        QTest::newRow("modify, activities") << u"modify"_s << actividadesNode;
        QTest::newRow("regimes node") << u"node"_s << regimenesNode;
        QTest::newRow("tool bar 6") << u"Toolbar1_6"_s << regimenesNode;
        QTest::newRow("modify, regimes") << u"modify"_s << regimenesNode;
    }
    void opensAndTicks() {
        QFETCH(QString, way);
        QFETCH(int, node);
        // Picture 2 is the tick. It must be absent first, or the check after closing would prove
        // nothing.
        QVERIFY(browser->nodePicture(node) != 2);
        if (way == u"node"_s) {
            browser->openSectionEditor(browser->node(node)->text(0));
        } else if (way == u"modify"_s) {
            // The modify button names no section itself, so the node has to be current before the
            // click.
            tree()->setCurrentItem(browser->node(node));
            click(find<QPushButton>(browser, "Command1_1"));
        } else {
            // Any other way is the action's object name, such as Toolbar1_5; the converted bytes
            // live until the whole statement ends, long enough for the lookup.
            find<QAction>(window.get(), way.toUtf8().constData())->trigger();
        }
        QVERIFY(editor());
        QCOMPARE(editor()->objectName(),
                 node == actividadesNode ? u"Actividad_Secundaria"_s : u"Actividad_agente"_s);
        QCOMPARE(editor()->agentNumber(), testAgent);
        QVERIFY(!browser->isVisible());
        QVERIFY(!window->findChild<QToolBar *>()->isEnabled());

        // Command1_6 starts a row and Command1_3 stores it. An activity takes one typed code, a
        // regime three list choices; the date is common to both.
        click(find<QPushButton>(editor(), "Command1_6"));
        if (node == actividadesNode) {
            type(find(editor(), "TDBMask1"), u"014910"_s);
            press(find(editor(), "TDBMask1"), Qt::Key_Return);
        } else {
            choose(find<QComboBox>(editor(), "Combo1_0"), u"Retención"_s);
            choose(find<QComboBox>(editor(), "DBCombo1"), u"RES 963/11"_s);
            choose(find<QComboBox>(editor(), "Combo2"), u"Percibido"_s);
        }
        type(find(editor(), "TDBDate1"), u"15031995"_s);
        click(find<QPushButton>(editor(), "Command1_3"));
        EXPECT_NO_MESSAGE(messages);
        back();
        verifyBrowserBack();
        QCOMPARE(browser->nodePicture(node), 2);
        QCOMPARE(browser->selectedAgent(), testAgent);
    }

    // Closing the activities with none left takes the selection off the
    // first node; with activities, or closing the regimes, it stays.
    void firstNodeSelection_data() {
        QTest::addColumn<int>("node");
        QTest::addColumn<bool>("withRow");
        QTest::addColumn<bool>("selected");
        QTest::newRow("no activity") << actividadesNode << false << false;
        QTest::newRow("an activity") << actividadesNode << true << true;
        QTest::newRow("no regime") << regimenesNode << false << true;
    }
    void firstNodeSelection() {
        QFETCH(int, node);
        QFETCH(bool, withRow);
        QFETCH(bool, selected);
        // The row goes in after init() has shown the agent, so the tick expected below has to
        // appear without another showAgent() call.
        if (withRow)
            insertRubroII(ctx->db(), testAgent, {u"014910"_s, u"Apicultura "_s, u"01/02/1995"_s});
        browser->node(1)->setSelected(true);
        find<QAction>(window.get(), node == actividadesNode ? "Toolbar1_5" : "Toolbar1_6")
            ->trigger();
        QVERIFY(editor());
        back();
        verifyBrowserBack();
        QCOMPARE(browser->node(1)->isSelected(), selected);
        // Looks at the activities node even when the regimes editor was opened; withRow is false
        // there, so no tick may appear.
        QCOMPARE(browser->nodePicture(actividadesNode) == 2, withRow);
    }
};

QTEST_MAIN(TstActivitiesHost)
#include "tst_actividades_host.moc"
