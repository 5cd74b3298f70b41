/*
 * Drives the main data editor through the main window, checking how the window and the agent
 * browser react. Each test opens the editor from the browser or a menu action, types into it and
 * leaves it by accepting or by Esc. While the editor is open the browser is hidden and the toolbar
 * disabled; afterwards both must be back, with the right agent selected and its tree nodes ticked.
 * The window is started before and stopped after every test.
 */
#include "platform/HelpViewer.h"
#include "platform/InstanceLock.h"
#include "platform/RegionalSettings.h"
#include "screens/FrmContri/FrmContri.h"
#include "shell/widgets/AgentFlow.h"
#include "shell/widgets/Contribuy.h"
#include "shell/widgets/MDIForm1.h"
#include "store/Declaration.h"
#include "support/Fixtures.h"
#include "support/MainWindowHost.h"
#include "support/RecordingMessages.h"
#include "support/ScreenHarness.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

// The main data editor inside the real main window and agent browser: what
// the user sees after adding, modifying or abandoning an agent.
class TstFrmContriHost : public QObject, public MainWindowHost {
    Q_OBJECT

    FrmContri *editor() { return window->findChild<FrmContri *>(); }
    // Command1_0 is the accept button. Events are settled afterwards so that the editor's closing
    // has taken effect before anything is checked.
    void acceptEditor() {
        click(find<QPushButton>(editor(), "Command1_0"));
        settle();
    }
    // Leaving the editor has to undo everything opening it did: no editor object left, the browser
    // visible, the toolbar usable and the window's list of open editors empty.
    void verifyBrowserBack() {
        QVERIFY(!editor());
        QVERIFY(browser->isVisible());
        QVERIFY(window->findChild<QToolBar *>()->isEnabled());
        QVERIFY(window->openEditors().isEmpty());
    }

  private slots:
    void init() {
        QVERIFY(start([&](AppContext &c) { c.editors.insert(u"FrmContri"_s, &FrmContri::create); },
                      {1000, 700}));
    }
    void cleanup() { stop(); }

    void addedAgentIsShownTicked() {
        // Starts from no agents, so the one selected at the end can only be the one added here.
        QVERIFY(!browser->hasAgents());
        click(find<QPushButton>(browser, "Command1_0"));
        QVERIFY(editor());
        QVERIFY(!browser->isVisible());
        QVERIFY(!window->findChild<QToolBar *>()->isEnabled());
        type(find(editor(), "Text1_0"), u"la nueva estrella"_s);
        type(find(editor(), "TDBMask1_0"), u"123451"_s);
        type(find(editor(), "TDBMask1_2"), u"20123456786"_s);
        acceptEditor();
        EXPECT_NO_MESSAGE(messages);
        verifyBrowserBack();
        QCOMPARE(browser->selectedAgent(), u"123451"_s);
        QCOMPARE(browser->nodePicture(2), 2); // "Datos Principales" ticked
    }

    void modifiedAgentStaysCurrent() {
        test::insertCompleteAgent(ctx->db(), u"011116"_s);
        // A second agent, so that the selection after saving could go to the wrong one.
        test::insertAgent(ctx->db(), u"000000"_s, {{u"norma"_s, u""_s}});
        browser->showAgent(u"011116"_s);
        // The node "Datos Principales" modifies the selected agent.
        browser->openSectionEditor(u"Datos Principales"_s);
        QVERIFY(editor());
        QCOMPARE(editor()->agentNumber(), u"011116"_s);
        type(find(editor(), "TDBMask1_0"), u"123451"_s); // renumbered
        acceptEditor();
        EXPECT_NO_MESSAGE(messages);
        verifyBrowserBack();
        QCOMPARE(browser->selectedAgent(), u"123451"_s);
        // Read from the database too, because a tick in the tree alone would not prove that the
        // child row moved.
        const auto moved = loadDeclaration(ctx->db(), u"123451"_s);
        QVERIFY(moved);
        QCOMPARE(moved->anexo1.size(), 1);
        QCOMPARE(browser->nodePicture(11), 2); // "Anexo 1" still ticked: the lines followed
    }

    // Esc abandons the new agent: the typed number is not stored, and the browser returns to the
    // agent that was selected before.
    void escapeReturnsToTheBrowser() {
        test::insertCompleteAgent(ctx->db(), u"011116"_s);
        browser->showAgent(u"011116"_s);
        find<QAction>(window.get(), "mnuNuevoAgente")->trigger();
        QVERIFY(editor());
        QCOMPARE(editor()->agentNumber(), u""_s); // a new agent
        type(find(editor(), "TDBMask1_0"), u"123451"_s);
        press(find(editor(), "TDBMask1_0"), Qt::Key_Escape);
        settle();
        verifyBrowserBack();
        QVERIFY(!loadContri(ctx->db(), u"123451"_s));
        QCOMPARE(browser->selectedAgent(), u"011116"_s);
        QCOMPARE(browser->nodePicture(2), 2);
    }
};

QTEST_MAIN(TstFrmContriHost)
#include "tst_frmcontri_host.moc"
