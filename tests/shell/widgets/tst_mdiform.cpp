/*
 * Drives the main window MDIForm1 through start-up, its toolbar and menus, editor screens, help
 * and shutdown, with test doubles in place of the platform services. A Bench holds the doubles, a
 * temporary folder with the test database and the window itself; a test adjusts the doubles, then
 * calls create() and load(), or started() to get past activation as well. Toolbar and menu actions
 * reach the editor factories in the context, which make TestEditor objects and log what was asked
 * for in the Bench. The tests then compare those logs, the recorded messages and the window's
 * state. Each test builds its own Bench, so nothing carries over between them.
 */
#include "platform/DatabaseLock.h"
#include "platform/HelpViewer.h"
#include "platform/InstanceLock.h"
#include "platform/RegionalSettings.h"
#include "shell/widgets/MDIForm1.h"
#include "support/FakeDatabaseLock.h"
#include "support/FakeInstanceLock.h"
#include "support/FixedClock.h"
#include "support/FixedNetworkFolders.h"
#include "support/Fixtures.h"
#include "support/RecordingHelpViewer.h"
#include "support/RecordingMessages.h"
#include "support/ScreenHarness.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

// Lets the enum travel in a QVariant. The macro has to stand outside every namespace, hence the
// qualified name.
Q_DECLARE_METATYPE(reten::MessageIcon)

namespace {

// An editor that notes what it saw when it was asked to close.
class TestEditor : public SectionEditor {
  public:
    // The context and the list are kept by reference, so both must outlive the editor. Bench sees
    // to that by declaring its window after them.
    TestEditor(const EditorServices &services, const QString &agent, AppContext &ctx,
               QList<bool> &closes, QString name)
        : SectionEditor(services, agent), ctx_(ctx), closes_(closes) {
        setObjectName(name);
        resize(300, 200);
    }
    // When true, the close event is ignored, so close() returns false and the editor stays open.
    // closeWithOpenEditor uses this to stop the main window from closing.
    bool refuseClose = false;

  protected:
    // The entry is added before the decision, so a refused close is logged too: one refusal
    // followed by one acceptance leaves two entries.
    void closeEvent(QCloseEvent *e) override {
        // Whether the database was still open when the editor was asked.
        closes_.append(ctx_.database != nullptr);
        if (refuseClose)
            e->ignore();
        else
            e->accept();
    }

  private:
    AppContext &ctx_;
    QList<bool> &closes_;
};

// The names Bench registers a factory under. There are ten for the nine editor buttons, because
// button 4 opens PERJURID or PERFISICA depending on the agent's type.
const QStringList screens{u"FrmContri"_s,        u"domiciliofiscal"_s, u"domicilioEspecial"_s,
                          u"PERJURID"_s,         u"PERFISICA"_s,       u"Actividad_Secundaria"_s,
                          u"Actividad_agente"_s, u"FrmIntegrantes"_s,  u"AnexoI"_s,
                          u"firmante"_s};

// Everything the main window needs, with doubles and a test database.
struct Bench {
    // Declared first and so destroyed last: the folder is removed only after the window and the
    // context, which may hold the database file open, are gone.
    QTemporaryDir dir;
    RecordingMessages messages;
    FixedClock clock{QDateTime(QDate(2026, 3, 5), QTime(10, 20, 30))};
    // Built from messages and clock, so it must stay declared after both.
    AppContext ctx{messages, clock};
    FixedRegionalSettings regional;
    FakeInstanceLock instance;
    FakeDatabaseLock lock;
    FixedNetworkFolders red;
    RecordingHelpViewer help;
    // The window gets a function that reads this member when called, not a copy, so a test can
    // change it at any time before the password is asked for.
    QString password = test::testKey;
    QStringList open;
    QStringList agents; // the agent each editor was created for
    QList<bool> closes;
    // Goes null by itself when the editor is deleted, which is how the tests see that it is really
    // gone and not just hidden.
    QPointer<TestEditor> lastEditor;
    // Counts the editorsClosed signals of the window.
    int refreshes = 0;
    // Must stay the last member. It is destroyed first, while the doubles it was given by
    // reference or pointer, and the lists its editors write to, still exist.
    std::unique_ptr<MDIForm1> window;

    // With false the folder stays empty, and load() meets a missing database.
    explicit Bench(bool withDatabase = true) {
        if (withDatabase)
            test::createTestDatabaseFile(dir);
        for (const QString &name : screens) {
            // The factory captures this, so a Bench must stay where it was built. The name is
            // captured by value because the loop's reference ends with each turn.
            ctx.editors.insert(name,
                               [this, name](const EditorServices &services,
                                            const QString &agent) -> SectionEditor * {
                                   open.append(name);
                                   agents.append(agent);
                                   lastEditor = new TestEditor(services, agent, ctx, closes, name);
                                   return lastEditor;
                               });
        }
    }

    // Builds the window without loading it, so a test can still change the doubles or watch
    // signals before load(). A second call would replace the window and leave earlier references
    // dangling.
    MDIForm1 &create() {
        window = std::make_unique<MDIForm1>(
            ctx, Startup{regional, instance, help, dir.path(), [this] { return password; },
                         u"Consultas: Tel. 4000-0000"_s, &lock, &red});
        QObject::connect(window.get(), &MDIForm1::editorsClosed, [this] { ++refreshes; });
        return *window;
    }

    // Loaded and activated for the first time, with a browser widget.
    MDIForm1 &started() {
        MDIForm1 &w = create();
        auto *browser = new QWidget;
        browser->setObjectName(u"Contribuy"_s);
        w.setBrowser(browser);
        // The order matters: the browser is set first, then load() opens the database, then
        // activate() runs the first-time checks. qFatal is used because the QtTest checks leave
        // with a plain return, which does not compile in a function that returns a reference.
        if (!w.load() || !w.activate())
            qFatal("start-up failed");
        return w;
    }

    // Needs create() or started() first, since the window pointer is null until then. The number
    // is captured by value, so the caller's string need not live on.
    void select(const QString &agent) {
        window->selectedAgent = [agent] { return agent; };
    }

    // Actions are found by object name, numbered from 1: button(4) looks for Toolbar1_4.
    QAction *button(int n) const {
        return find<QAction>(window.get(), u"Toolbar1_"_s + QString::number(n));
    }
    // Panel 1 shows the contact text, 2 the time and 3 the long date.
    QString panel(int n) const {
        return find<QLabel>(window.get(), u"Panel"_s + QString::number(n))->text();
    }
};

} // namespace

// Each private slot is one test. A slot ending in _data supplies rows, and the slot with the same
// name less the suffix runs once for each of them.
class TestMDIForm1 : public QObject {
    Q_OBJECT
  private slots:
    // The window is only built here, never loaded, so captions, shortcuts, tips and icons have to
    // be in place without a database.
    void window() {
        Bench b;
        MDIForm1 &w = b.create();
        QCOMPARE(w.windowTitle(), u"Agentes de Retención y/o Percepción   Versión 2.0"_s);
        const QList<QAction *> menus = w.menuBar()->actions();
        QCOMPARE(menus.size(), 2);
        // The padding spaces are part of the caption and are compared exactly.
        QCOMPARE(menus[0]->text(), u"Agentes de Retención                "_s);
        QCOMPARE(menus[1]->text(), u"Procesos                      "_s);
        const QList<std::tuple<QString, QString, QKeySequence>> items{
            {u"mnuNuevoAgente"_s, u"&Nuevo Agente            "_s, QKeySequence(u"Ctrl+N"_s)},
            {u"mnuSalir"_s, u"&Salir"_s, QKeySequence(u"Ctrl+X"_s)},
            {u"mnuImprimir"_s, u"&Imprimir DD.JJ."_s, QKeySequence(u"Ctrl+I"_s)},
            {u"mnuEnviar"_s, u"&Enviar Datos           "_s, QKeySequence(u"Ctrl+E"_s)},
        };
        for (const auto &[name, text, shortcut] : items) {
            QAction *a = find<QAction>(&w, name);
            QCOMPARE(a->text(), text);
            QCOMPARE(a->shortcut(), shortcut);
        }
        const QStringList tips{u"Datos Principales"_s,  u"Domicilio Fiscal"_s,
                               u"Domicilio Especial"_s, u"Pers.Físicas o Jurídicas"_s,
                               u"Act.en Ing.Brutos"_s,  u"Act.Ag.de Retención"_s,
                               u"Integrantes"_s,        u"Anexo 1"_s,
                               u"Firmante"_s,           u"Salir del Sistema"_s};
        // Buttons count from 1 and the list from 0, so button 10 is checked against tips[9], the
        // exit button.
        for (int n = 1; n <= 10; ++n) {
            QCOMPARE(b.button(n)->toolTip(), tips[n - 1]);
            QVERIFY(!b.button(n)->icon().isNull());
        }
    }

    void missingDatabase() {
        Bench b(false);
        MDIForm1 &w = b.create();
        QVERIFY(!w.load());
        EXPECT_MESSAGE(b.messages, u"BASE DE DATOS INEXISTENTE, REINSTALE EL SISTEMA"_s,
                       u"ATENCION"_s, MessageIcon::Critical);
        // Together with the check above this asks for exactly one message: the expected one and
        // nothing after it.
        EXPECT_NO_MESSAGE(b.messages);
        QVERIFY(!b.ctx.database);
        QVERIFY(!w.isVisible());
    }

    void databaseInLowerCase() {
        Bench b;
        // Where file names are case-sensitive, RETEN.MDB no longer exists after this, so load()
        // has to find the file under its lower-case name.
        QVERIFY(QFile::rename(b.dir.filePath(u"RETEN.MDB"_s), b.dir.filePath(u"reten.mdb"_s)));
        MDIForm1 &w = b.create();
        QVERIFY(w.load());
        EXPECT_NO_MESSAGE(b.messages);
        QVERIFY(b.ctx.database);
    }

    void wrongPassword() {
        Bench b;
        // Set before load(), which is when a wrong password must be reported and the context left
        // without a database.
        b.password = u"OTRAC"_s;
        MDIForm1 &w = b.create();
        QVERIFY(!w.load());
        EXPECT_MESSAGE(b.messages, u"Error de Usuario o Contraseña"_s, u"ATENCION"_s,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(b.messages);
        QVERIFY(!b.ctx.database);
    }

    // The window holds the database file's lock while it has the file open;
    // while a restore from the command line holds it, the program does not
    // open the file and ends.
    void databaseLockFile() {
        Bench b;
        MDIForm1 &w = b.create();
        QVERIFY(w.load());
        // The lock is asked for once, with the full path of the file, and is still held at this
        // point; closing the window releases it.
        QCOMPARE(b.lock.shared, QStringList{b.dir.filePath(u"RETEN.MDB"_s)});
        QCOMPARE(b.lock.releases, 0);
        w.close();
        QCOMPARE(b.lock.releases, 1);

        Bench restoring;
        // A second Bench is used because the refusal has to be met by a fresh load(). The double
        // now answers as if another process held the lock.
        restoring.lock.answer = DatabaseLock::State::InUse;
        QVERIFY(!restoring.create().load());
        EXPECT_MESSAGE(restoring.messages,
                       u"La base de datos se está restaurando desde una copia. Vuelva a abrir "
                       "el programa cuando termine."_s,
                       u"ATENCION"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(restoring.messages);
        QVERIFY(!restoring.ctx.database);
    }

    // A base on a network folder is not opened (two computers would damage
    // it): the program says why and ends.
    void databaseInNetworkFolder() {
        Bench b;
        b.red = FixedNetworkFolders(u"NFS"_s);
        QVERIFY(!b.create().load());
        const QString base = b.dir.filePath(u"RETEN.MDB"_s);
        // The folder is asked about once, by the path of the file itself and not of its directory.
        QCOMPARE(b.red.asked, QStringList{base});
        EXPECT_MESSAGE(b.messages,
                       u"La base de datos "_s + base +
                           u" está en una carpeta de red (NFS). Allí el motor de la base no "
                           "puede impedir que dos equipos la modifiquen a la vez, y el archivo "
                           "se dañaría. Copie la base a un disco de este equipo y ábrala desde "
                           "allí."_s,
                       u"ATENCION"_s, MessageIcon::Critical);
        EXPECT_NO_MESSAGE(b.messages);
        QVERIFY(!b.ctx.database);
        // The network check comes before locking: a refused base must not leave a lock on the
        // shared folder.
        QVERIFY(b.lock.shared.isEmpty());
    }

    void secondCopy() {
        Bench b;
        b.instance.otherCopy = true;
        MDIForm1 &w = b.create();
        auto *browser = new QWidget;
        w.setBrowser(browser);
        // The spy must exist before activate(), which emits the signal; a signal sent earlier
        // would not be counted.
        QSignalSpy end(&w, &MDIForm1::applicationEnded);
        // Loading succeeds even with another copy running. The second copy is noticed only in
        // activate(), which then closes the database again.
        QVERIFY(w.load());
        QVERIFY(!w.activate());
        EXPECT_MESSAGE(b.messages, u"Aplicación en Uso"_s, u"Sistema Agente de Retención"_s,
                       MessageIcon::Information);
        EXPECT_NO_MESSAGE(b.messages);
        QCOMPARE(end.size(), 1);
        QVERIFY(w.finished());
        QVERIFY(!b.ctx.database); // closed in order on the way out
        // Later activations do nothing more.
        QVERIFY(!w.activate());
        EXPECT_NO_MESSAGE(b.messages);
    }

    void regionalSettings_data() {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("datePattern");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("argentina")
            << u"$"_s << u","_s << u"dd/MM/yyyy"_s << QDate(2026, 3, 5) << true;
        QTest::newRow("punto decimal")
            << u"$"_s << u"."_s << u"dd/MM/yyyy"_s << QDate(2026, 3, 5) << false;
        QTest::newRow("otra moneda")
            << u"€"_s << u","_s << u"dd/MM/yyyy"_s << QDate(2026, 3, 5) << false;
        // On 15 December this gives 15/12/26: day and month have two digits, so only the short
        // year can be the cause of the refusal.
        QTest::newRow("anio de dos")
            << u"$"_s << u","_s << u"dd/MM/yy"_s << QDate(2026, 12, 15) << false;
        // The same pattern is used in this row and the next, with opposite results. On 5 March it
        // gives 5/3/2026, which is refused; on 15 December it gives 15/12/2026, just as dd/MM/yyyy
        // would, and is accepted. The outcome thus depends on today's date as written, not on the
        // pattern alone.
        QTest::newRow("d/M/yyyy el 5 de marzo")
            << u"$"_s << u","_s << u"d/M/yyyy"_s << QDate(2026, 3, 5) << false;
        QTest::newRow("d/M/yyyy el 15 de diciembre")
            << u"$"_s << u","_s << u"d/M/yyyy"_s << QDate(2026, 12, 15) << true;
    }

    void regionalSettings() {
        QFETCH(QString, symbol);
        QFETCH(QString, decimal);
        QFETCH(QString, datePattern);
        QFETCH(QDate, today);
        QFETCH(bool, accepted);
        Bench b;
        b.regional.currencySymbol = symbol;
        b.regional.decimalSeparator = decimal;
        // Takes the other sign, so the two separators never coincide: a decimal point goes with a
        // thousands comma, and a decimal comma with a thousands point.
        b.regional.thousandsSeparator = decimal == u"."_s ? u","_s : u"."_s;
        b.regional.shortDatePattern = datePattern;
        // The date has to be set before activate(), because the d/M/yyyy rows depend on it.
        b.clock.set(QDateTime(today, QTime(8, 0)));
        MDIForm1 &w = b.create();
        auto *browser = new QWidget;
        w.setBrowser(browser);
        QSignalSpy end(&w, &MDIForm1::applicationEnded);
        QVERIFY(w.load());
        QCOMPARE(w.activate(), accepted);
        if (accepted) {
            EXPECT_NO_MESSAGE(b.messages);
            QVERIFY(!w.firstTime());
            QVERIFY(!browser->isHidden());
            QVERIFY(b.ctx.database);
            QCOMPARE(end.size(), 0);
        } else {
            EXPECT_MESSAGE(b.messages,
                           u"Debe cambiar la configuración regional de su sistema\n\r"
                           u"formato fecha = dd/mm/aaaa \n\r"
                           u"formato números ejemplo: 1.000,99\n\r"
                           u"formato moneda ejemplo: $ 1.000,99"_s,
                           u"Atención"_s, MessageIcon::Exclamation);
            EXPECT_NO_MESSAGE(b.messages);
            QCOMPARE(end.size(), 1);
            // A refused start does not count as the first activation, whereas an accepted one
            // clears the flag.
            QVERIFY(w.firstTime());
            QVERIFY(!b.ctx.database);
        }
    }

    void statusBar() {
        Bench b;
        MDIForm1 &w = b.started();
        QCOMPARE(b.panel(1), u"Consultas: Tel. 4000-0000"_s);
        QCOMPARE(b.panel(2), u"10:20:30"_s);
        QCOMPARE(b.panel(3), u"jueves, 5 de marzo de 2026"_s);
        // Later activations repeat only the second-copy check and the panels.
        b.clock.set(QDateTime(QDate(2026, 3, 6), QTime(11, 0, 1)));
        QVERIFY(w.activate());
        // One enquiry comes from started() and one from the activation above, so the check for
        // another copy is made on both.
        QCOMPARE(b.instance.enquiries, 2);
        QCOMPARE(b.panel(2), u"11:00:01"_s);
        QCOMPARE(b.panel(3), u"viernes, 6 de marzo de 2026"_s);
        EXPECT_NO_MESSAGE(b.messages);
    }

    void buttonsWithoutAgents_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("selected");
        // Each button gets two rows, one with no agent selected and one with an agent whose norm
        // is missing, which makes 18 in all.
        for (int n = 1; n <= 9; ++n) {
            QTest::addRow("boton %d sin agentes", n) << n << QString();
            QTest::addRow("boton %d sin norma", n) << n << u"011116"_s;
        }
    }

    void buttonsWithoutAgents() {
        QFETCH(int, button);
        QFETCH(QString, selected);
        Bench b;
        MDIForm1 &w = b.started();
        // The agent is stored without a norma field. The buttons must treat it as if there were no
        // agents, with the same message. The insert has to follow started(), which opens the
        // database.
        if (!selected.isEmpty()) {
            test::insertAgent(b.ctx.db(), selected, {{u"tipo_cont"_s, u"SOCIEDAD"_s}});
            b.select(selected);
        }
        b.button(button)->trigger();
        EXPECT_MESSAGE(b.messages, u"No Existen Agentes Cargados"_s, u"Atención"_s,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(b.messages);
        QVERIFY(b.open.isEmpty());
        QVERIFY(w.openEditors().isEmpty());
        QVERIFY(w.toolBarWidget()->isEnabled());
    }

    void button10Closes() {
        Bench b;
        MDIForm1 &w = b.started();
        // Shown first, since a window that was never shown would pass the visibility check below
        // without closing.
        w.show();
        b.button(10)->trigger();
        QVERIFY(!w.isVisible());
        EXPECT_NO_MESSAGE(b.messages);
        QVERIFY(!b.ctx.database);
    }

    void buttonsOpenEditors_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("screen");
        const QStringList byButton{u"FrmContri"_s,
                                   u"domiciliofiscal"_s,
                                   u"domicilioEspecial"_s,
                                   QString(),
                                   u"Actividad_Secundaria"_s,
                                   u"Actividad_agente"_s,
                                   u"FrmIntegrantes"_s,
                                   u"AnexoI"_s,
                                   u"firmante"_s};
        // Button 4 is left out because its screen depends on the type of agent; it has its own
        // rows below.
        for (int n = 1; n <= 9; ++n)
            if (n != 4)
                QTest::addRow("boton %d", n) << n << u"SOCIEDAD"_s << byButton[n - 1];
        // SOCIEDAD leads to PERJURID, while PERSONA FISICA and an agent without a type both lead
        // to PERFISICA.
        QTest::newRow("boton 4 sociedad") << 4 << u"SOCIEDAD"_s << u"PERJURID"_s;
        QTest::newRow("boton 4 persona") << 4 << u"PERSONA FISICA"_s << u"PERFISICA"_s;
        QTest::newRow("boton 4 sin tipo") << 4 << QString() << u"PERFISICA"_s;
        // The test looks for this row by its tag, so renaming it here alone would quietly turn it
        // into an ordinary row with a norm.
        QTest::newRow("norma vacia") << 1 << u"INDIVIDUAL"_s << u"FrmContri"_s;
    }

    void buttonsOpenEditors() {
        QFETCH(int, button);
        QFETCH(QString, tipo);
        QFETCH(QString, screen);
        Bench b;
        MDIForm1 &w = b.started();
        // A non-exempt agent stores an empty norm: that is a value, not null.
        QVariantMap fields{{u"norma"_s, QTest::currentDataTag() == QByteArray("norma vacia")
                                            ? u""_s
                                            : u"RG 1234"_s}};
        // For the row without a type the field is left out of the insert altogether, rather than
        // stored as empty text.
        if (!tipo.isEmpty())
            fields.insert(u"tipo_cont"_s, tipo);
        test::insertAgent(b.ctx.db(), u"011116"_s, fields);
        b.select(u"011116"_s);

        b.button(button)->trigger();
        EXPECT_NO_MESSAGE(b.messages);
        QCOMPARE(b.open, QStringList{screen});
        QCOMPARE(b.agents, QStringList{u"011116"_s});
        QCOMPARE(w.openEditors().size(), 1);
        // isVisibleTo is used because the main window is never shown in this test: isVisible would
        // be false whatever the shell did with the browser.
        QVERIFY(!w.browser()->isVisibleTo(&w));
        QVERIFY(!w.toolBarWidget()->isEnabled());
        // The editor's parent is the child window that wraps it in the MDI area, so this shows
        // that it opened inside the area and not as a window of its own.
        QVERIFY(w.mdiArea()->subWindowList().contains(
            qobject_cast<QMdiSubWindow *>(b.lastEditor->parentWidget())));

        // The editor closes through its own logic: the shell comes back.
        b.clock.set(QDateTime(QDate(2026, 3, 5), QTime(12, 34, 56)));
        QVERIFY(b.lastEditor->close());
        // The editor, then its child window, are deleted on return to the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!b.lastEditor);
        QVERIFY(w.openEditors().isEmpty());
        QVERIFY(w.toolBarWidget()->isEnabled());
        QVERIFY(w.browser()->isVisibleTo(&w));
        QCOMPARE(b.refreshes, 1);
        // The clock was moved just before closing, so the new time shows that the panels are
        // refreshed when the editor closes.
        QCOMPARE(b.panel(2), u"12:34:56"_s);
        // Back to a single child window: the editor's wrapper went away with it and left no empty
        // frame.
        QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
    }

    void newAgent() {
        Bench b;
        MDIForm1 &w = b.started();
        // Selected only to be ignored: the editor for a new agent must receive an empty number. No
        // agent is stored either, yet no message appears, unlike with the toolbar buttons.
        b.select(u"011116"_s);
        find<QAction>(&w, "mnuNuevoAgente")->trigger();
        QCOMPARE(b.open, QStringList{u"FrmContri"_s});
        QCOMPARE(b.agents, QStringList{QString()});
        EXPECT_NO_MESSAGE(b.messages);
    }

    void newAgentWithDatosPrincipalesOpen() {
        Bench b;
        MDIForm1 &w = b.started();
        test::insertAgent(b.ctx.db(), u"011116"_s, {{u"norma"_s, u"RG 1234"_s}});
        b.select(u"011116"_s);
        b.button(1)->trigger();
        QCOMPARE(b.agents, QStringList{u"011116"_s});
        // The editor being modified comes to the front; it keeps its agent.
        find<QAction>(&w, "mnuNuevoAgente")->trigger();
        // Still one entry, so the factory was not called a second time.
        QCOMPARE(b.open, QStringList{u"FrmContri"_s});
        QCOMPARE(w.openEditors().size(), 1);
        QCOMPARE(b.lastEditor->agentNumber(), u"011116"_s);
        EXPECT_NO_MESSAGE(b.messages);
    }

    void databaseFailuresAreReported_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("al abrir un editor") << u"fabrica"_s;
    }

    void databaseFailuresAreReported() {
        QFETCH(QString, where);
        Bench b;
        const Error blocking(ErrorNumber::RecordLockedBusy, u"database is locked"_s);
        // Takes the place of the factory that Bench registered under this name. The exception
        // comes out while the screen is being opened, so the window has to catch it and undo what
        // it had begun.
        if (where == u"fabrica"_s)
            b.ctx.editors.insert(
                u"FrmContri"_s,
                [&blocking](const EditorServices &, const QString &) -> SectionEditor * {
                    throw blocking;
                });
        MDIForm1 &w = b.started();
        find<QAction>(&w, "mnuNuevoAgente")->trigger();
        if (b.lastEditor) {
            QVERIFY(b.lastEditor->close());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The user sees the error number and a Spanish text, not the text the error was thrown
        // with.
        EXPECT_MESSAGE(b.messages, u"3260  : El registro está bloqueado por otro usuario"_s,
                       u"ERROR"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(b.messages);
        // After the failure the shell must be usable again: no editor listed, toolbar enabled and
        // browser back in view.
        QVERIFY(w.openEditors().isEmpty());
        QVERIFY(w.toolBarWidget()->isEnabled());
        QVERIFY(w.browser()->isVisibleTo(&w));
    }

    void unregisteredScreen() {
        Bench b;
        // Removed from the context so that the menu action asks for a screen without a factory.
        // Nothing may open and the toolbar must stay enabled.
        b.ctx.editors.remove(u"FrmContri"_s);
        MDIForm1 &w = b.started();
        find<QAction>(&w, "mnuNuevoAgente")->trigger();
        QVERIFY(w.openEditors().isEmpty());
        QVERIFY(w.toolBarWidget()->isEnabled());
        QVERIFY(!w.openScreen(u"Inexistente"_s, QString()));
    }

    void processes_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("failure");
        QTest::newRow("imprimir") << u"mnuImprimir"_s << u"LISTODDJJ"_s << false;
        QTest::newRow("enviar") << u"mnuEnviar"_s << u"ARMODKT"_s << false;
        QTest::newRow("falla de la base") << u"mnuEnviar"_s << u"ARMODKT"_s << true;
    }

    // Both menu actions go through readinessCheck, each with its own mode, and an error thrown
    // there must end as a message and not escape from the action.
    void processes() {
        QFETCH(QString, action);
        QFETCH(QString, mode);
        QFETCH(bool, failure);
        Bench b;
        MDIForm1 &w = b.started();
        QStringList seen;
        w.readinessCheck = [&](const QString &requestedMode) {
            // Noted before the throw, so the failing row also shows which mode was asked for.
            seen.append(requestedMode);
            if (failure)
                throw Error(ErrorNumber::RecordLocked, u"database table is locked"_s);
        };
        find<QAction>(&w, action)->trigger();
        QCOMPARE(seen, QStringList{mode});
        if (failure)
            EXPECT_MESSAGE(b.messages, u"3186  : El registro está bloqueado por otro usuario"_s,
                           u"ERROR"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(b.messages);
    }

    void closeWithOpenEditor() {
        Bench b;
        MDIForm1 &w = b.started();
        w.show();
        find<QAction>(&w, "mnuNuevoAgente")->trigger();
        QPointer<TestEditor> editor = b.lastEditor;
        QVERIFY(editor);
        editor->refuseClose = true;
        // One editor that refuses is enough to keep the main window open, and the database must
        // then stay open too, as the editor still needs it.
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QVERIFY(b.ctx.database);
        QCOMPARE(b.closes, QList<bool>{true});

        editor->refuseClose = false;
        QVERIFY(w.close());
        // No deferred deletions are delivered by hand here, unlike in buttonsOpenEditors: the
        // editor must already be gone when close() returns.
        QVERIFY(!editor);                              // closed and gone
        QCOMPARE(b.closes, (QList<bool>{true, true})); // closed before the database
        QVERIFY(!b.ctx.database);
        QCOMPARE(b.refreshes, 0); // no recomputation on the way out
    }

    void helpF1() {
        Bench b;
        MDIForm1 &w = b.started();
        QAction *help = find<QAction>(&w, "Ayuda");
        QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
        // The page is looked for each time help is asked for, not once at start-up: the same
        // window opens it below as soon as the file exists.
        help->trigger(); // no help page installed: nothing opens
        QVERIFY(b.help.opened.isEmpty());

        QFile page(b.dir.filePath(MDIForm1::HelpFileName));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html></html>");
        page.close();
        help->trigger();
        // A single entry, as the first attempt added nothing, and it holds the full path in the
        // program's folder.
        QCOMPARE(b.help.opened, QStringList{b.dir.filePath(u"ayuda en linea.html"_s)});
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestMDIForm1)
#include "tst_mdiform.moc"
