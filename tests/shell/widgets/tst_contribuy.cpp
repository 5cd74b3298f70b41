/*
 * The agent browser is driven here as a user would drive it, with keys, clicks and mouse moves,
 * over a fresh database in each test. The window gets its printing, export, messages and clock
 * from a context, and the harness replaces them with recorders; requests for editors arrive
 * through a signal and are recorded too. Tests fill the base before the window is built, act on
 * it, then read the grid, the tree pictures and the recorded calls. Messages are taken in order
 * and each test can demand that none are left over.
 */
#include "app/AgentGenerator.h"
#include "declaration/SectionCatalogue.h"
#include "platform/Settings.h"
#include "shell/Readiness.h"
#include "shell/widgets/Contribuy.h"
#include "support/FixedClock.h"
#include "support/Fixtures.h"
#include "support/RecordingMessages.h"
#include "support/ScreenHarness.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace {

// The title of the browser's own warnings and questions. Reports of errors use other titles, so
// the tests that expect them pass the title directly.
const QString Title = u"Atención"_s;

// Records the editors the browser asks the main window for.
struct FakeHost {
    // Both lists grow together, one entry for each request, so equal positions belong to the same
    // request. The agent is empty when a new one is to be added.
    QStringList opened;
    QStringList agents;
};

// The browser over a fresh test database, with every seam recorded.
struct Browser {
    // The order matters: the base is opened and filled first and the callbacks are set next,
    // because the window is built from this context and shows the first agent at once. Rows added
    // later are not seen until the browser reads again.
    explicit Browser(const std::function<void(Database &)> &fill = {}) {
        ctx.database = test::openTestDatabase(dir);
        if (fill)
            fill(*ctx.database);
        // The agent is noted before the failure is thrown, so a test can tell a print that failed
        // from one that was never started.
        ctx.printDeclaration = [this](const Declaration &d) {
            printed << d.agentNumber;
            bannerShownWhilePrinting = banner()->isVisible();
            if (printFailure)
                throw Error(*printFailure, u"falla"_s);
        };
        ctx.writeDiskette = [this](const Declaration &d) { exported << d.agentNumber; };
        w = std::make_unique<Contribuy>(ctx);
        QObject::connect(w.get(), &Contribuy::screenRequested,
                         [this](const QString &screen, const QString &agent) {
                             host.opened << screen;
                             host.agents << agent;
                         });
        w->resize(1200, 800);
        w->show();
        // The tests on focus, column widths and mouse position need a window that is really shown,
        // so without one the whole run is stopped.
        if (!QTest::qWaitForWindowExposed(w.get()))
            qFatal("browser not shown");
    }

    QTreeWidget *tree() const { return find<QTreeWidget>(w.get(), "T1"); }
    QTableView *grid() const { return find<QTableView>(w.get(), "DBGrid1"); }
    QLineEdit *text1() const { return find<QLineEdit>(w.get(), "Text1"); }
    QFrame *banner() const { return find<QFrame>(w.get(), "Picture1"); }
    QTimer *timer() const { return find<QTimer>(w.get(), "Timer1"); }
    // The buttons are known by index: 0 adds an agent, 1 modifies, 2 deletes the agent, 3 clears
    // the selected item, 4 exits, 5 prints and 6 writes the diskette.
    QPushButton *button(int i) const {
        return find<QPushButton>(w.get(), u"Command1_"_s + QString::number(i));
    }
    void click(int i) const { test::click(button(i)); }

    QString currentAgent() const { return w->selectedAgent(); }
    // Goes through the grid's current index, as a user's move would, so the ticks follow. A failed
    // QVERIFY here only leaves this helper: the failure is recorded but the calling test goes on.
    void selectAgent(const QString &number) const {
        const int row = w->model().rowOfAgent(number);
        QVERIFY(row >= 0);
        grid()->setCurrentIndex(w->model().index(row, 0));
    }
    // The text must be exactly that of a node in the section catalogue, because the result of the
    // lookup is used without a check.
    QTreeWidgetItem *node(const QString &text) const {
        return w->node(sectionNodeByText(text)->position);
    }
    void doubleClick(const QString &text) const {
        doubleClickItem(tree(), tree()->indexFromItem(node(text)));
    }
    // Positions start at 1 and the list at 0, so the picture of position 4 is the entry at index
    // 3.
    QList<int> pictures() const {
        QList<int> list;
        for (int position = 1; position <= 12; ++position)
            list << w->nodePicture(position);
        return list;
    }

    // The order of these members is part of the design. The context takes the messages and the
    // clock, so they must be declared before it, and the window is declared last so that it is
    // destroyed first, while everything it uses still exists.
    QTemporaryDir dir;
    RecordingMessages messages;
    FixedClock clock{QDateTime(QDate(2001, 8, 15), QTime(10, 0))};
    FakeHost host;
    AppContext ctx{.messages = messages, .clock = clock};
    QStringList printed;
    QStringList exported;
    bool bannerShownWhilePrinting = false;
    std::optional<int> printFailure;
    std::unique_ptr<Contribuy> w;
};

// The messages left to take are these warnings of the browser, in order.
void verifyShown(RecordingMessages &messages, const QStringList &texts) {
    for (const QString &text : texts)
        EXPECT_MESSAGE(messages, text, Title, MessageIcon::Exclamation);
    EXPECT_NO_MESSAGE(messages);
}

// One picture for each position from 1 to 12. The root keeps 19 and the two groups, at positions 3
// and 7, keep 7 in both lists; the other nine change from a picture of their own to 2, the tick.
const QList<int> emptyTree = {19, 14, 7, 15, 18, 6, 7, 16, 5, 12, 13, 17};
const QList<int> completeTree = {19, 2, 7, 2, 2, 2, 7, 2, 2, 2, 2, 2};

// The complete agent has the lower number and so is the first row, current as soon as the window
// opens. The second has only a name, which makes it the one that is not ready.
void twoAgents(Database &db) {
    test::insertCompleteAgent(db, u"011116"_s);
    test::insertAgent(db, u"022222"_s, {{u"razon_social"_s, u"PEREZ JUAN"_s}});
}

} // namespace

class TestContribuy : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // The grid's column choice is a user setting: kept apart from the user's.
        QStandardPaths::setTestModeEnabled(true);
        // An empty choice brings back the three default columns, so a choice left by an earlier
        // run cannot affect the first test.
        saveBrowserColumns({});
    }

    // Three columns by default, each wide enough for its caption and values;
    // the header's menu shows any other field and the choice is kept.
    void gridColumnsAreChosenAndKept() {
        {
            // The inner blocks destroy the first browser before the second is built, so the second
            // can only know the choice from the saved setting.
            Browser b(twoAgents);
            QCOMPARE(b.w->visibleColumns(),
                     (QStringList{u"nro_agente"_s, u"razon_social"_s, u"cuit"_s}));
            QHeaderView *header = b.grid()->horizontalHeader();
            const QFontMetrics metrics(header->font());
            // Columns 0 and 49 are the agent number and the CUIT, two of the three shown by
            // default. The caption is measured in the header's own font, and the column must be
            // wider than that.
            for (int column : {0, 49})
                QVERIFY(header->sectionSize(column) >
                        metrics.horizontalAdvance(
                            b.grid()->model()->headerData(column, Qt::Horizontal).toString()));
            // Nothing is cut off at the right edge.
            QVERIFY(header->sectionViewportPosition(49) + header->sectionSize(49) <=
                    b.grid()->viewport()->width());

            QMenu menu;
            b.w->fillColumnsMenu(menu);
            // The menu has one action for each of the 51 columns, in the model's order, so an
            // action's position is also the column number: 7 is ccallef and 49 the CUIT.
            QCOMPARE(menu.actions().size(), 51);
            QCOMPARE(menu.actions().at(7)->text(), u"ccallef"_s);
            menu.actions().at(7)->setChecked(true);
            menu.actions().at(49)->setChecked(false);
            QCOMPARE(b.w->visibleColumns(),
                     (QStringList{u"nro_agente"_s, u"razon_social"_s, u"ccallef"_s}));
        }
        {
            Browser again(twoAgents);
            QCOMPARE(again.w->visibleColumns(),
                     (QStringList{u"nro_agente"_s, u"razon_social"_s, u"ccallef"_s}));
            // The last column cannot be hidden.
            again.w->showColumn(0, false);
            // Columns 0, 6 and 7 were visible. Hiding 0 and 7 works, and the call for 6 is then
            // ignored, because it would leave the grid without any column.
            again.w->showColumn(7, false);
            again.w->showColumn(6, false);
            QCOMPARE(again.w->visibleColumns(), QStringList{u"razon_social"_s});
        }
        // The choice outlives the browser, so it is reset for the tests that follow and expect the
        // default columns.
        saveBrowserColumns({});
    }

    void loadBuildsTheScreen() {
        // No agents at all: the captions and the 51 columns must be there, with no rows and an
        // empty selected agent.
        Browser b;
        QCOMPARE(find<QLabel>(b.w.get(), "Label2")->text(), u"Agentes de Retención/Percepción"_s);
        QCOMPARE(find<QGroupBox>(b.w.get(), "Frame1")->title(), u"Búsqueda"_s);
        const QStringList options = {u"Nº Agente"_s, u"Razón Social o Apellido y Nombre"_s,
                                     u"Nº Cuit"_s};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(find<QRadioButton>(b.w.get(), u"Option1_"_s + QString::number(i))->text(),
                     options[i]);
        QVERIFY(find<QRadioButton>(b.w.get(), "Option1_0")->isChecked());
        QCOMPARE(find<QLabel>(b.w.get(), "Label1")->text(), u"Buscar por Nº de Agente"_s);
        QCOMPARE(b.text1()->maxLength(), 50);
        // The order is that of the button indexes, and the texts are compared exactly, including
        // the blank at the end of the third.
        const QStringList tips = {
            u"Agregar un Nuevo Agente"_s, u"Modificar el Agente Seleccionado"_s,
            u"Borrar un Agente "_s,       u"Borrar el Item Seleccionado"_s,
            u"Salir del Sistema"_s,       u"Imprimir un Agente"_s,
            u"Generar Diskette"_s};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(b.button(i)->toolTip(), tips[i]);
            QVERIFY(!b.button(i)->icon().isNull());
        }
        QVERIFY(b.banner()->isHidden());
        QCOMPARE(find<QLabel>(b.w.get(), "Label4")->text(), u"Imprimiendo Declaración Jurada"_s);
        // The timer exists from the start with its interval of 500 ms, but does not run until a
        // readiness check starts it.
        QVERIFY(!b.timer()->isActive());
        QCOMPARE(b.timer()->interval(), 500);
        QCOMPARE(b.grid()->model()->columnCount(), 51);
        QCOMPARE(b.grid()->model()->rowCount(), 0);
        QCOMPARE(b.w->selectedAgent(), QString());
    }

    void theSectionTree() {
        Browser b;
        QTreeWidget *tree = b.tree();
        QCOMPARE(tree->topLevelItemCount(), 1);
        const QStringList texts = {u"Agente Retenc.y/o Percepción"_s,
                                   u"Datos Principales"_s,
                                   u"Domicilios"_s,
                                   u"Domicilio Fiscal"_s,
                                   u"Domicilio Especial"_s,
                                   u"Pers. Física o Jurídica"_s,
                                   u"Actividades"_s,
                                   u"Act. en Ing.Brutos"_s,
                                   u"Act. Ag. de Recaudación"_s,
                                   u"Integrantes"_s,
                                   u"Anexo 1"_s,
                                   u"Firmante"_s};
        // Each entry is the position of the parent: position 4 has 3, so the fiscal address hangs
        // under the addresses, and position 9 has 7. The root's 0 matches no node, and a top-level
        // item has no parent either, so the two compare equal.
        const QList<int> parents = {0, 1, 1, 3, 3, 1, 1, 7, 7, 1, 1, 1};
        for (int position = 1; position <= 12; ++position) {
            QTreeWidgetItem *item = b.w->node(position);
            QCOMPARE(item->text(0), texts[position - 1]);
            // The quotation marks are part of the key: position 4 has '4' with the marks around
            // it, and only the root has a word.
            QCOMPARE(item->data(0, Contribuy::KeyRole).toString(),
                     position == 1 ? u"RAIZ"_s : u"'%1'"_s.arg(position));
            QCOMPARE(item->parent(), b.w->node(parents[position - 1]));
        }
        QCOMPARE(b.pictures(), emptyTree);
        for (int position : {1, 3, 7})
            QVERIFY(b.w->node(position)->isExpanded());

        // Collapsing a group shows picture 6, expanding it again 7; the root keeps 19.
        for (int position : {3, 7}) {
            b.w->node(position)->setExpanded(false);
            QCOMPARE(b.w->nodePicture(position), 6);
            b.w->node(position)->setExpanded(true);
            QCOMPARE(b.w->nodePicture(position), 7);
        }
        b.w->node(1)->setExpanded(false);
        QCOMPARE(b.w->nodePicture(1), 19);
        b.w->node(1)->setExpanded(true);
        QCOMPARE(b.w->nodePicture(1), 19);
    }

    void gridShowsEveryAgentWithItsPatterns() {
        Browser b(twoAgents);
        QAbstractItemModel *model = b.grid()->model();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), u"Nº Agente"_s);
        QCOMPARE(model->headerData(6, Qt::Horizontal).toString(),
                 u"Razón Social o Apellido y Nombre"_s);
        QCOMPARE(model->headerData(49, Qt::Horizontal).toString(), u"Nº Cuit"_s);
        QCOMPARE(model->headerData(7, Qt::Horizontal).toString(), u"ccallef"_s);
        // The number is stored as 011116 and shown with a hyphen before its last digit. The CUIT
        // is grouped as two, eight and one digits.
        QCOMPARE(model->index(0, 0).data().toString(), u"01111-6"_s);
        QCOMPARE(model->index(0, 49).data().toString(), u"30-70000000-8"_s);
        QCOMPARE(model->index(1, 6).data().toString(), u"PEREZ JUAN"_s);
        // The first row is current and its ticks are shown.
        QCOMPARE(b.currentAgent(), u"011116"_s);
        QCOMPARE(b.pictures(), completeTree);
    }

    void searchAsYouType_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("agents"); // current agent after each keystroke
        // Each keystroke searches again for the first agent that begins with the text so far: 2
        // reaches 211110, and 22 moves on to 222226.
        QTest::newRow("number") << 0 << u"22"_s << QStringList{u"211110"_s, u"222226"_s};
        // Blanks alone move nothing, so the first row stays current for two keystrokes. They are
        // then ignored in front of the 2, which finds 211110.
        QTest::newRow("number, leading blanks")
            << 0 << u"  2"_s << QStringList{u"000000"_s, u"000000"_s, u"211110"_s};
        QTest::newRow("number, no match keeps the row")
            << 0 << u"29"_s << QStringList{u"211110"_s, u"211110"_s};
        // Both names begin with PEREZ and a blank, so the first six keystrokes stay on the first
        // of them and only the L decides for the second.
        QTest::newRow("name") << 1 << u"PEREZ L"_s
                              << QStringList{u"211110"_s, u"211110"_s, u"211110"_s, u"211110"_s,
                                             u"211110"_s, u"211110"_s, u"222226"_s};
        // The agent expected is the one already current, so this row shows that the apostrophe and
        // the lower case neither move the selection away nor raise a message.
        QTest::newRow("name, blanks and lower case")
            << 1 << u" o'b "_s
            << QStringList{u"000000"_s, u"000000"_s, u"000000"_s, u"000000"_s, u"000000"_s};
        QTest::newRow("cuit") << 2 << u"271"_s
                              << QStringList{u"211110"_s, u"222226"_s, u"222226"_s};
    }

    void searchAsYouType() {
        QFETCH(int, option);
        QFETCH(QString, typed);
        QFETCH(QStringList, agents);
        Browser b([](Database &db) {
            test::insertAgent(
                db, u"000000"_s,
                {{u"razon_social"_s, u"O'BRIEN SRL"_s}, {u"cuit"_s, u"30111111110"_s}});
            test::insertAgent(
                db, u"211110"_s,
                {{u"razon_social"_s, u"PEREZ JUAN"_s}, {u"cuit"_s, u"20123456786"_s}});
            // Only this agent has a street code, so the picture at position 4 tells whether the
            // ticks belong to the row that the search reached.
            test::insertAgent(db, u"222226"_s,
                              {{u"razon_social"_s, u"PEREZ LUIS"_s},
                               {u"cuit"_s, u"27123456780"_s},
                               {u"ccallef"_s, u"1001"_s}});
        });
        click(find<QRadioButton>(b.w.get(), u"Option1_"_s + QString::number(option)));
        const QStringList labels = {u"Buscar por Nº de Agente"_s, u"Buscar por Raz.Soc./Nombre"_s,
                                    u"Buscar por Nº de CUIT"_s};
        QCOMPARE(find<QLabel>(b.w.get(), "Label1")->text(), labels[option]);
        QStringList seen;
        for (QChar ch : typed) {
            // The characters are typed one at a time because the search runs on each change, and
            // the current agent is noted after each.
            typeMore(b.text1(), QString(ch));
            seen << b.currentAgent();
        }
        QCOMPARE(seen, agents);
        // The ticks follow the row the search reached.
        QCOMPARE(b.w->nodePicture(4), agents.last() == u"222226"_s ? 2 : 15);
        EXPECT_NO_MESSAGE(b.messages);
    }

    // Tab and Shift+Tab leave the grid for the next and the previous control,
    // as in the editors' grids; Ctrl+Tab (the main window's key for its
    // child windows) no longer walks the cells either. The arrows still do.
    void tabLeavesTheGrid_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("Tab") << int(Qt::NoModifier) << true;
        QTest::newRow("Shift+Tab") << int(Qt::ShiftModifier) << true;
        // Ctrl+Tab is expected to do nothing in the grid: the focus stays and so does the current
        // cell.
        QTest::newRow("Ctrl+Tab") << int(Qt::ControlModifier) << false;
    }

    void tabLeavesTheGrid() {
        QFETCH(int, modifiers);
        QFETCH(bool, leaves);
        Browser b(twoAgents);
        b.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.w.get()));
        b.grid()->setFocus();
        QVERIFY(b.grid()->hasFocus());
        const QModelIndex before = b.grid()->currentIndex();
        QTest::keyClick(b.grid(), Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(b.grid()->hasFocus(), !leaves);
        // In all three cases the current cell must be where it was, so leaving the grid with Tab
        // does not change the selected agent on the way.
        QCOMPARE(b.grid()->currentIndex(), before);

        // Tab may have moved the focus away, so it is given back before the arrow key is tried.
        b.grid()->setFocus();
        QTest::keyClick(b.grid(), Qt::Key_Down);
        QCOMPARE(b.currentAgent(), u"022222"_s);
    }

    // Alt+B gives the search box the focus, whichever criterion was chosen
    // last; the label keeps its caption.
    void altBGoesToTheSearchBox_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("label");
        QTest::newRow("number") << 0 << u"Buscar por Nº de Agente"_s;
        QTest::newRow("name") << 1 << u"Buscar por Raz.Soc./Nombre"_s;
        QTest::newRow("cuit") << 2 << u"Buscar por Nº de CUIT"_s;
    }

    void altBGoesToTheSearchBox() {
        QFETCH(int, option);
        QFETCH(QString, label);
        Browser b(twoAgents);
        b.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.w.get()));
        // Another criterion first, then this one.
        click(find<QRadioButton>(b.w.get(), u"Option1_"_s + QString::number((option + 1) % 3)));
        // Going through another criterion first makes the label change on this click, even for the
        // option that is already chosen when the window opens.
        click(find<QRadioButton>(b.w.get(), u"Option1_"_s + QString::number(option)));
        QCOMPARE(find<QLabel>(b.w.get(), "Label1")->text(), label);
        b.grid()->setFocus();
        QTest::keyClick(b.grid(), Qt::Key_B, Qt::AltModifier);
        QVERIFY(b.text1()->hasFocus());
        EXPECT_NO_MESSAGE(b.messages);
    }

    // The row change rebuilds the agent from the grid text "01111-1".
    void rowChangeRecomputesTheTicks() {
        // The two agents differ in three sections: the first has a fiscal address, the second a
        // signer and a member. Ticks left over from the previous row would therefore show in
        // either direction.
        Browser b([](Database &db) {
            test::insertAgent(db, u"011111"_s, {{u"ccallef"_s, u"1001"_s}});
            test::insertAgent(db, u"022222"_s, {{u"en_caracter_de"_s, u""_s}});
            test::insertRubroIV(db, u"022222"_s, {u"PEREZ JUAN"_s});
        });
        QCOMPARE(b.grid()->model()->index(0, 0).data().toString(), u"01111-1"_s);
        QCOMPARE(b.pictures(), (QList<int>{19, 2, 7, 2, 18, 6, 7, 16, 5, 12, 13, 17}));
        press(b.grid(), Qt::Key_Down);
        QCOMPARE(b.currentAgent(), u"022222"_s);
        // The signer's tick shows for an empty en_caracter_de.
        QCOMPARE(b.pictures(), (QList<int>{19, 2, 7, 15, 18, 6, 7, 16, 5, 2, 13, 2}));
        press(b.grid(), Qt::Key_Up);
        QCOMPARE(b.w->nodePicture(4), 2);
        QCOMPARE(b.w->nodePicture(10), 12);
    }

    void editorsFollowTheSectionTable_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("tipoCont");
        QTest::addColumn<QString>("screen"); // empty: nothing opens
        QTest::newRow("main data") << u"Datos Principales"_s << u"SOCIEDAD"_s << u"FrmContri"_s;
        QTest::newRow("fiscal") << u"Domicilio Fiscal"_s << u"SOCIEDAD"_s << u"domiciliofiscal"_s;
        QTest::newRow("special") << u"Domicilio Especial"_s << u"SOCIEDAD"_s
                                 << u"domicilioEspecial"_s;
        // This node has no fixed editor. SOCIEDAD leads to PERJURID, while INDIVIDUAL, or no type
        // at all, leads to PERFISICA.
        QTest::newRow("legal entity")
            << u"Pers. Física o Jurídica"_s << u"SOCIEDAD"_s << u"PERJURID"_s;
        QTest::newRow("natural person")
            << u"Pers. Física o Jurídica"_s << u"INDIVIDUAL"_s << u"PERFISICA"_s;
        QTest::newRow("person, no type")
            << u"Pers. Física o Jurídica"_s << QString() << u"PERFISICA"_s;
        QTest::newRow("activities")
            << u"Act. en Ing.Brutos"_s << u"SOCIEDAD"_s << u"Actividad_Secundaria"_s;
        QTest::newRow("regimes") << u"Act. Ag. de Recaudación"_s << u"SOCIEDAD"_s
                                 << u"Actividad_agente"_s;
        QTest::newRow("members") << u"Integrantes"_s << u"SOCIEDAD"_s << u"FrmIntegrantes"_s;
        QTest::newRow("annex") << u"Anexo 1"_s << u"SOCIEDAD"_s << u"AnexoI"_s;
        QTest::newRow("signer") << u"Firmante"_s << u"SOCIEDAD"_s << u"firmante"_s;
        // The root and the two groups only hold other nodes and have no editor, so the empty
        // screen name here means that no request may be made.
        QTest::newRow("root") << u"Agente Retenc.y/o Percepción"_s << u"SOCIEDAD"_s << QString();
        QTest::newRow("addresses") << u"Domicilios"_s << u"SOCIEDAD"_s << QString();
        QTest::newRow("activity group") << u"Actividades"_s << u"SOCIEDAD"_s << QString();
    }

    void editorsFollowTheSectionTable() {
        QFETCH(QString, node);
        QFETCH(QString, tipoCont);
        QFETCH(QString, screen);
        Browser b([&](Database &db) {
            // An empty type in the data is turned into an invalid QVariant, so that NULL is stored
            // and not empty text.
            test::insertAgent(db, u"011116"_s,
                              {{u"tipo_cont"_s, tipoCont.isEmpty() ? QVariant() : tipoCont}});
        });
        const QStringList expected = screen.isEmpty() ? QStringList() : QStringList{screen};

        b.doubleClick(node); // the double-click
        QCOMPARE(b.host.opened, expected);

        // The list of screens is emptied between the three ways, so each is judged alone. The list
        // of agents is left to grow and is checked at the end, where it must hold three entries.
        b.host.opened.clear(); // the Enter key
        b.tree()->setCurrentItem(b.node(node));
        press(b.tree(), Qt::Key_Return);
        QCOMPARE(b.host.opened, expected);

        b.host.opened.clear(); // the modify button
        b.click(1);
        QCOMPARE(b.host.opened, expected);
        // A node without an editor brings exactly one warning in total, and it comes from the
        // modify button: the double-click and the Enter key do nothing there and say nothing.
        if (screen.isEmpty())
            verifyShown(b.messages, {u"Debe Tener seleccionado un Item"_s});
        else
            EXPECT_NO_MESSAGE(b.messages);
        // Every way asks for the editor of the selected agent.
        if (!screen.isEmpty())
            QCOMPARE(b.host.agents, QStringList(3, u"011116"_s));
    }

    // The node under the pointer becomes the selected node, and the one the
    // item buttons act on.
    void pointerSelectsTheNode() {
        Browser b(twoAgents);
        QTreeWidgetItem *item = b.node(u"Firmante"_s);
        // The rectangle of the item is given in the coordinates of the viewport, so the move must
        // be sent to the viewport and not to the tree. The events are then processed so that the
        // tree has reacted before the check.
        QTest::mouseMove(b.tree()->viewport(), b.tree()->visualItemRect(item).center());
        QCoreApplication::processEvents();
        QCOMPARE(b.tree()->currentItem(), item);
        b.click(1);
        QCOMPARE(b.host.opened, QStringList{u"firmante"_s});
    }

    void addingAnAgentOpensTheMainDataEmpty() {
        Browser b(twoAgents);
        // An existing agent is current at this moment, but the request must carry an empty number,
        // which is what tells a new agent from a change to the selected one.
        b.click(0);
        QCOMPARE(b.host.opened, QStringList{u"FrmContri"_s});
        QCOMPARE(b.host.agents, QStringList{QString()});
    }

    void refusalsWithoutAgents() {
        Browser b;
        b.w->show();
        // The checks on the focus below hold only in the active window, so the test waits for that
        // first.
        QVERIFY(QTest::qWaitForWindowActive(b.w.get()));
        b.doubleClick(u"Domicilio Fiscal"_s);
        verifyShown(b.messages, {u"No Hay Agentes Ingresados, Debe Agregar uno"_s});
        // After the refusal the focus is on the button that adds an agent, the only useful step in
        // an empty base.
        QVERIFY(b.button(0)->hasFocus());

        press(b.tree(), Qt::Key_Return);
        verifyShown(b.messages, {u"No Hay Agentes Ingresados, Debe Agregar uno"_s});
        QVERIFY(b.button(0)->hasFocus());

        // The buttons use a different text from the tree for the same situation. They are pressed
        // in a row, and the three messages are then taken together.
        b.click(1);
        b.click(5);
        b.click(6);
        verifyShown(b.messages, {u"No existen agentes cargados"_s, u"No existen agentes cargados"_s,
                                 u"No existen agentes cargados"_s});
        QVERIFY(b.host.opened.isEmpty());
    }

    void modifyWithoutASelectedNode() {
        Browser b(twoAgents);
        // Having no node at all is a different case from having a group selected: the text is
        // another one, and it ends with a blank.
        b.tree()->setCurrentItem(nullptr);
        b.click(1);
        verifyShown(b.messages, {u"Debe Seleccionar un Item "_s});
        QVERIFY(b.host.opened.isEmpty());
    }

    void readinessRefusals_data() {
        QTest::addColumn<QString>("sql");
        // The number of complete sections left after the check, out of 8. It does not decide
        // alone: an unknown legal form and a missing document still count 8 and are refused all
        // the same.
        QTest::addColumn<int>("ok");
        QTest::newRow("no members") << u"DELETE FROM rubroIV"_s << 7;
        QTest::newRow("no annex lines") << u"DELETE FROM anexo1"_s << 7;
        QTest::newRow("sociedad of unknown legal form")
            << u"UPDATE contri SET natu_jurid = 'XX'"_s << 8;
        QTest::newRow("individual without document")
            << u"UPDATE contri SET tipo_cont = 'INDIVIDUAL', sucesion = 'No', nrodoc = ''"_s << 8;
        // Here the signer's section is the one that is lost, because the name is empty.
        QTest::newRow("signer without name")
            << u"UPDATE contri SET apenom_firmante = '', en_caracter_de = ''"_s << 7;
    }

    void readinessRefusals() {
        QFETCH(QString, sql);
        QFETCH(int, ok);
        Browser b([&](Database &db) {
            test::insertCompleteAgent(db);
            db.execute(sql);
        });
        b.click(5);
        b.click(6);
        // The check is also called directly, as a third way in beside the two buttons. It must
        // give the text about printing, so the expected messages are print, diskette, print.
        b.w->VERIFICOCARGA(ModoProcesoValor::ListoDdjj);
        verifyShown(b.messages, {u"Faltan cargar datos para poder imprimir, revise la carga"_s,
                                 u"Faltan cargar datos para poder generar el diskette, revise "
                                 "la carga"_s,
                                 u"Faltan cargar datos para poder imprimir, revise la carga"_s});
        QCOMPARE(b.w->ok(), ok);
        QVERIFY(b.printed.isEmpty());
        QVERIFY(b.exported.isEmpty());
        QVERIFY(b.banner()->isHidden());
        QVERIFY(b.timer()->isActive()); // started by every check
    }

    void printingAReadyAgent() {
        // The ready agent is placed between two bare ones, so a print that took the first or the
        // last row, or that moved the selection, would be noticed.
        Browser b([](Database &db) {
            test::insertAgent(db, u"000000"_s);
            test::insertCompleteAgent(db, u"011116"_s);
            test::insertAgent(db, u"022222"_s);
        });
        b.selectAgent(u"011116"_s);
        b.click(5);
        EXPECT_NO_MESSAGE(b.messages);
        QCOMPARE(b.printed, QStringList{u"011116"_s});
        QVERIFY(b.exported.isEmpty());
        QCOMPARE(b.currentAgent(), u"011116"_s);
        QCOMPARE(b.w->ok(), 8);

        // The banner blinks for 21 ticks of the timer, counted from the check.
        QLabel *white = find<QLabel>(b.w.get(), "Label4");
        QVERIFY(!b.banner()->isHidden());
        QVERIFY(b.timer()->isActive());
        // The timer's handler is called by hand instead of waiting for it. The label is hidden
        // after odd calls and shown after even ones, so after the 20th it is visible again.
        for (int i = 1; i <= 20; ++i) {
            b.w->Timer1_Timer();
            QCOMPARE(white->isHidden(), i % 2 == 1);
        }
        QVERIFY(!b.banner()->isHidden());
        // The 21st call ends it: the banner is hidden and the timer stopped, with the counter left
        // at 21.
        b.w->Timer1_Timer();
        QCOMPARE(b.w->conta(), 21);
        QVERIFY(b.banner()->isHidden());
        QVERIFY(!b.timer()->isActive());
    }

    // Complete, but holding values the products cannot carry (stored by
    // another program): both buttons show the declaration check's message
    // and neither product is started.
    void declarationTheProductsCannotCarry() {
        Browser b([](Database &db) {
            test::insertCompleteAgent(db);
            // A negative amount does not make a section incomplete, so the readiness check passes
            // and the refusal has to come from the check of the values that follows it.
            db.execute(u"UPDATE anexo1 SET [Imp Depositado] = -2"_s);
        });
        const QString text = u"Error N°: 5 - Descripción: El campo Imp Depositado de anexo1 "
                             "tiene un importe negativo.-"_s;
        b.click(5);
        EXPECT_MESSAGE(b.messages, text, u"ATENCION.-"_s, MessageIcon::Exclamation);
        b.click(6);
        EXPECT_MESSAGE(b.messages, text, u"ATENCION.-"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(b.messages);
        QVERIFY(b.printed.isEmpty());
        QVERIFY(b.exported.isEmpty());
        QVERIFY(b.banner()->isHidden());
        QCOMPARE(b.w->ok(), 8); // the readiness check passed
    }

    void printingFailureIsReported() {
        Browser b(twoAgents);
        // The print callback throws this number after noting the agent, and the message shown is
        // the one that belongs to the number, not the text given to the error.
        b.printFailure = 3021;
        b.click(5);
        QCOMPARE(b.printed, QStringList{u"011116"_s});
        EXPECT_MESSAGE(b.messages,
                       u"3021  : Atención se ha borrado el último registro existente "_s,
                       u"ATENCION"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(b.messages);
        QCOMPARE(b.currentAgent(), u"011116"_s);
    }

    void disketteOfAReadyAgentAfterARefusal() {
        Browser b(twoAgents);
        b.selectAgent(u"022222"_s);
        // The bare agent is refused first, so the second attempt shows that a refusal leaves
        // nothing behind that would stop a ready agent.
        b.click(6);
        verifyShown(b.messages,
                    {u"Faltan cargar datos para poder generar el diskette, revise la carga"_s});
        b.selectAgent(u"011116"_s);
        b.click(6);
        QCOMPARE(b.exported, QStringList{u"011116"_s});
        QVERIFY(b.printed.isEmpty());
        QVERIFY(b.banner()->isHidden());
        // The mode was reset: the print button prints.
        b.click(5);
        QCOMPARE(b.printed, QStringList{u"011116"_s});
        EXPECT_NO_MESSAGE(b.messages);
    }

    void deletingTheLastAgentUnticksEverySection() {
        Browser b([](Database &db) { test::insertCompleteAgent(db); });
        QCOMPARE(b.pictures(), completeTree);
        // The answer has to be queued before the click, because the question is asked and answered
        // while the click is being handled.
        b.messages.answerNext(MessageAnswer::Yes);
        b.click(2);
        EXPECT_QUESTION(b.messages, u"Está seguro de Borrar el Contribuyente Seleccionado  ?"_s,
                        Title, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(b.messages);
        QCOMPARE(b.grid()->model()->rowCount(), 0);
        QCOMPARE(b.pictures(), emptyTree);
        QCOMPARE(b.currentAgent(), QString());
        // Deleting the agent must take its rows in the four child tables with it; otherwise they
        // would stay in the base without an owner.
        for (const QString &table : {u"rubroII"_s, u"rubroIII"_s, u"rubroIV"_s, u"anexo1"_s})
            QCOMPARE(b.ctx.database->queryOne(u"SELECT count(*) FROM "_s + table)->value(0).toInt(),
                     0);
    }

    void deletingAnAgentMovesToTheFirstRow() {
        Browser b([](Database &db) {
            test::insertCompleteAgent(db, u"011116"_s);
            test::insertAgent(db, u"022222"_s);
        });
        // The agent deleted is the second row, so the selection has to move by itself to the
        // remaining one, and the ticks must change from a bare agent to a complete one.
        b.selectAgent(u"022222"_s);
        b.messages.answerNext(MessageAnswer::Yes);
        b.click(2);
        QCOMPARE(b.grid()->model()->rowCount(), 1);
        QCOMPARE(b.currentAgent(), u"011116"_s);
        QCOMPARE(b.pictures(), completeTree);
    }

    void answeringNoChangesNothing() {
        Browser b(twoAgents);
        b.tree()->setCurrentItem(b.node(u"Firmante"_s));
        // No answer has been queued, and the recorder then does not answer yes, so both deletions
        // must stop at their question.
        b.click(2);
        b.click(3);
        EXPECT_QUESTION(b.messages, u"Está seguro de Borrar el Contribuyente Seleccionado  ?"_s,
                        Title, MessageIcon::Exclamation);
        EXPECT_QUESTION(b.messages, u"Está seguro de borrar ?"_s, Title, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(b.messages);
        QCOMPARE(b.grid()->model()->rowCount(), 2);
        QCOMPARE(b.pictures(), completeTree);
        // The database is read directly because the tree alone would not show a field that was
        // cleared without a refresh.
        QCOMPARE(b.ctx.database
                     ->queryOne(u"SELECT en_caracter_de FROM contri "
                                "WHERE nro_agente = '011116'"_s)
                     ->value(0)
                     .toString(),
                 u"PRESIDENTE"_s);
    }

    void clearingASectionUnticksIt() {
        Browser b(twoAgents);
        b.tree()->setCurrentItem(b.node(u"Firmante"_s));
        b.messages.answerNext(MessageAnswer::Yes);
        b.click(3);
        EXPECT_QUESTION(b.messages, u"Está seguro de borrar ?"_s, Title, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(b.messages);
        // Picture 17 is the signer's own one, so the tick was recomputed after the clearing, and
        // the row of the agent stayed current.
        QCOMPARE(b.w->nodePicture(12), 17);
        QCOMPARE(b.currentAgent(), u"011116"_s);

        // The main data cannot be cleared as a section, since that would be the agent itself. The
        // question still comes first, and only after a yes does the warning point to the other
        // button.
        b.tree()->setCurrentItem(b.node(u"Datos Principales"_s));
        b.messages.answerNext(MessageAnswer::Yes);
        b.click(3);
        EXPECT_QUESTION(b.messages, u"Está seguro de borrar ?"_s, Title, MessageIcon::Exclamation);
        verifyShown(b.messages, {u"Para borrar el Agente utilice la opción 'borrar agente'"_s});
        // The root is refused at once, without a question, so no answer is queued for it.
        b.tree()->setCurrentItem(b.w->node(1));
        b.click(3);
        verifyShown(b.messages, {u"Debe Seleccionar un Item "_s});
        QCOMPARE(b.grid()->model()->rowCount(), 2);
    }

    // What an editor's closing and the main-data editor's saving call.
    void afterEditors() {
        Browser b(twoAgents);
        b.selectAgent(u"022222"_s);
        QCOMPARE(b.w->selectedAgent(), u"022222"_s);
        // The row is written straight to the base, as an editor would do it, and the browser knows
        // nothing of it until editorsClosed() reads again. The selected agent must survive that
        // reading.
        test::insertRubroII(*b.ctx.database, u"022222"_s, {u"011111"_s});
        b.w->editorsClosed();
        QCOMPARE(b.w->nodePicture(8), 2);
        QCOMPARE(b.currentAgent(), u"022222"_s);

        test::insertAgent(*b.ctx.database, u"033333"_s);
        // The new agent is not in the grid yet, so showAgent() has to reload the rows before it
        // can select it.
        b.w->showAgent(u"033333"_s);
        QCOMPARE(b.grid()->model()->rowCount(), 3);
        QCOMPARE(b.currentAgent(), u"033333"_s);
        QCOMPARE(b.w->nodePicture(8), 16);
        // Saved as the first row: the grid moves there and the ticks follow.
        b.ctx.database->execute(u"UPDATE contri SET ccallef = NULL WHERE nro_agente = '011116'"_s);
        b.w->showAgent(u"011116"_s);
        QCOMPARE(b.currentAgent(), u"011116"_s);
        QCOMPARE(b.w->nodePicture(4), 15);
        QCOMPARE(b.w->nodePicture(8), 2);

        b.selectAgent(u"022222"_s);
        // The bare agent has NULL in norma and the complete one has empty text; only the NULL
        // counts as having none.
        QVERIFY(!b.w->hasNorma());
        b.selectAgent(u"011116"_s);
        QVERIFY(b.w->hasNorma()); // an empty norma is a value
    }

    // A database failure while an editor's closing re-reads the grid, or
    // during a button's action, does not escape to the event loop.
    void failuresStayInsideTheBrowser() {
        Browser b(twoAgents);
        // Renaming the table makes every statement on contri fail, which stands in for a lost
        // database while the window is open.
        b.ctx.database->execute(u"ALTER TABLE contri RENAME TO contri_aparte"_s);
        b.w->editorsClosed();
        // The failed reading is reported under the title ERROR, and the grid keeps its row, so an
        // agent is still selected afterwards.
        QVERIFY(!b.messages.shown.isEmpty());
        QCOMPARE(b.messages.last().title, u"ERROR"_s);
        QCOMPARE(b.currentAgent(), u"011116"_s);

        b.messages.clear();
        b.tree()->setCurrentItem(b.node(u"Firmante"_s));
        b.click(1); // the modify button: the action ends without a message
        QVERIFY(b.host.opened.isEmpty());
        EXPECT_NO_MESSAGE(b.messages);
        // With the table back under its name, the next reading must fill the grid again: the
        // earlier failure leaves no lasting state.
        b.ctx.database->execute(u"ALTER TABLE contri_aparte RENAME TO contri"_s);
        b.w->editorsClosed();
        QCOMPARE(b.grid()->model()->rowCount(), 2);
    }

    void exitClosesTheWindow() {
        Browser b;
        b.w->show();
        // The spy is connected before the click, since a signal sent earlier would be missed.
        QSignalSpy exit(b.w.get(), &Contribuy::exitRequested);
        b.click(4);
        QCOMPARE(exit.count(), 1);
        QVERIFY(!b.w->isVisible());
    }

    void manyAgents() {
        Browser b([](Database &db) { generateAgents(db, 5000, 0, 11); });
        QCOMPARE(b.grid()->model()->rowCount(), 5000);
        // Every row as high as the first, fixed, the last one included.
        const QHeaderView *rows = b.grid()->verticalHeader();
        // The last row is checked because fixed heights must hold for rows far outside the visible
        // part. The total of 5000 rows at 22 pixels, 110000, shows that none of them differs.
        QCOMPARE(rows->sectionResizeMode(4999), QHeaderView::Fixed);
        QCOMPARE(rows->sectionSize(4999), 22);
        QCOMPARE(rows->length(), 5000 * 22);
        b.grid()->setCurrentIndex(b.grid()->model()->index(4999, 0));
        // The generated numbers run upwards from zero in their first five digits, so the row
        // number can be read from the agent: row 4999 holds 04999 and a last digit.
        QCOMPARE(b.currentAgent().left(5), u"04999"_s);
        QCOMPARE(b.w->nodePicture(2), 2);
        // The first number that begins with 0250 is 02500 with its last digit, at row 2500. The
        // search must also go upwards, since the last row is current when the typing starts.
        typeMore(b.text1(), u"0250"_s);
        QCOMPARE(b.currentAgent().left(4), u"0250"_s);
        QCOMPARE(b.grid()->currentIndex().row(), 2500);
    }
};

// Widgets need a full QApplication, so this test uses the main function that creates one, unlike
// the tests without windows.
QTEST_MAIN(TestContribuy)
#include "tst_contribuy.moc"
