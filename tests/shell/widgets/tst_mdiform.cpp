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

Q_DECLARE_METATYPE(reten::MessageIcon)

namespace {

// An editor that notes what it saw when it was asked to close.
class EditorDePrueba : public SectionEditor {
  public:
    EditorDePrueba(const EditorServices &services, const QString &agente, AppContext &ctx,
                   QList<bool> &cierres, QString nombre)
        : SectionEditor(services, agente), ctx_(ctx), cierres_(cierres) {
        setObjectName(nombre);
        resize(300, 200);
    }
    bool rehusarCierre = false;

  protected:
    void closeEvent(QCloseEvent *e) override {
        // Whether the database was still open when the editor was asked.
        cierres_.append(ctx_.baseDatos != nullptr);
        if (rehusarCierre)
            e->ignore();
        else
            e->accept();
    }

  private:
    AppContext &ctx_;
    QList<bool> &cierres_;
};

const QStringList pantallas{u"FrmContri"_s,        u"domiciliofiscal"_s, u"domicilioEspecial"_s,
                            u"PERJURID"_s,         u"PERFISICA"_s,       u"Actividad_Secundaria"_s,
                            u"Actividad_agente"_s, u"FrmIntegrantes"_s,  u"AnexoI"_s,
                            u"firmante"_s};

// Everything the main window needs, with doubles and a test database.
struct Banco {
    QTemporaryDir dir;
    RecordingMessages messages;
    FixedClock clock{QDateTime(QDate(2026, 3, 5), QTime(10, 20, 30))};
    AppContext ctx{messages, clock};
    FixedRegionalSettings regional;
    FakeInstanceLock instancia;
    FakeDatabaseLock candado;
    FixedNetworkFolders red;
    RecordingHelpViewer ayuda;
    QString clave = test::testKey;
    QStringList abiertas;
    QStringList agentes; // the agent each editor was created for
    QList<bool> cierres;
    QPointer<EditorDePrueba> ultimoEditor;
    int refrescos = 0;
    std::unique_ptr<MDIForm1> ventana;

    explicit Banco(bool conBase = true) {
        if (conBase)
            test::createTestDatabaseFile(dir);
        for (const QString &nombre : pantallas) {
            ctx.editors.insert(nombre,
                               [this, nombre](const EditorServices &services,
                                              const QString &agente) -> SectionEditor * {
                                   abiertas.append(nombre);
                                   agentes.append(agente);
                                   ultimoEditor =
                                       new EditorDePrueba(services, agente, ctx, cierres, nombre);
                                   return ultimoEditor;
                               });
        }
    }

    MDIForm1 &crear() {
        ventana = std::make_unique<MDIForm1>(
            ctx, Arranque{regional, instancia, ayuda, dir.path(), [this] { return clave; },
                          u"Consultas: Tel. 4000-0000"_s, &candado, &red});
        QObject::connect(ventana.get(), &MDIForm1::editoresCerrados, [this] { ++refrescos; });
        return *ventana;
    }

    // Loaded and activated for the first time, with a browser widget.
    MDIForm1 &arrancado() {
        MDIForm1 &w = crear();
        auto *browser = new QWidget;
        browser->setObjectName(u"Contribuy"_s);
        w.setBrowser(browser);
        if (!w.cargar() || !w.activar())
            qFatal("start-up failed");
        return w;
    }

    void seleccionar(const QString &agente) {
        ventana->agenteSeleccionado = [agente] { return agente; };
    }

    QAction *boton(int n) const {
        return find<QAction>(ventana.get(), u"Toolbar1_"_s + QString::number(n));
    }
    QString panel(int n) const {
        return find<QLabel>(ventana.get(), u"Panel"_s + QString::number(n))->text();
    }
};

} // namespace

class TestMDIForm1 : public QObject {
    Q_OBJECT
  private slots:
    void ventana() {
        Banco b;
        MDIForm1 &w = b.crear();
        QCOMPARE(w.windowTitle(), u"Agentes de Retención y/o Percepción   Versión 2.0"_s);
        const QList<QAction *> menus = w.menuBar()->actions();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus[0]->text(), u"Agentes de Retención                "_s);
        QCOMPARE(menus[1]->text(), u"Procesos                      "_s);
        const QList<std::tuple<QString, QString, QKeySequence>> items{
            {u"mnuNuevoAgente"_s, u"&Nuevo Agente            "_s, QKeySequence(u"Ctrl+N"_s)},
            {u"mnuSalir"_s, u"&Salir"_s, QKeySequence(u"Ctrl+X"_s)},
            {u"mnuImprimir"_s, u"&Imprimir DD.JJ."_s, QKeySequence(u"Ctrl+I"_s)},
            {u"mnuEnviar"_s, u"&Enviar Datos           "_s, QKeySequence(u"Ctrl+E"_s)},
        };
        for (const auto &[nombre, texto, atajo] : items) {
            QAction *a = find<QAction>(&w, nombre);
            QCOMPARE(a->text(), texto);
            QCOMPARE(a->shortcut(), atajo);
        }
        const QStringList tips{u"Datos Principales"_s,  u"Domicilio Fiscal"_s,
                               u"Domicilio Especial"_s, u"Pers.Físicas o Jurídicas"_s,
                               u"Act.en Ing.Brutos"_s,  u"Act.Ag.de Retención"_s,
                               u"Integrantes"_s,        u"Anexo 1"_s,
                               u"Firmante"_s,           u"Salir del Sistema"_s};
        for (int n = 1; n <= 10; ++n) {
            QCOMPARE(b.boton(n)->toolTip(), tips[n - 1]);
            QVERIFY(!b.boton(n)->icon().isNull());
        }
    }

    void baseInexistente() {
        Banco b(false);
        MDIForm1 &w = b.crear();
        QVERIFY(!w.cargar());
        EXPECT_MESSAGE(b.messages, u"BASE DE DATOS INEXISTENTE, REINSTALE EL SISTEMA"_s,
                       u"ATENCION"_s, MessageIcon::Critical);
        EXPECT_NO_MESSAGE(b.messages);
        QVERIFY(!b.ctx.baseDatos);
        QVERIFY(!w.isVisible());
    }

    void baseEnMinusculas() {
        Banco b;
        QVERIFY(QFile::rename(b.dir.filePath(u"RETEN.MDB"_s), b.dir.filePath(u"reten.mdb"_s)));
        MDIForm1 &w = b.crear();
        QVERIFY(w.cargar());
        EXPECT_NO_MESSAGE(b.messages);
        QVERIFY(b.ctx.baseDatos);
    }

    void claveErronea() {
        Banco b;
        b.clave = u"OTRAC"_s;
        MDIForm1 &w = b.crear();
        QVERIFY(!w.cargar());
        EXPECT_MESSAGE(b.messages, u"Error de Usuario o Contraseña"_s, u"ATENCION"_s,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(b.messages);
        QVERIFY(!b.ctx.baseDatos);
    }

    // The window holds the database file's lock while it has the file open;
    // while a restore from the command line holds it, the program does not
    // open the file and ends.
    void candadoDeLaBase() {
        Banco b;
        MDIForm1 &w = b.crear();
        QVERIFY(w.cargar());
        QCOMPARE(b.candado.compartidas, QStringList{b.dir.filePath(u"RETEN.MDB"_s)});
        QCOMPARE(b.candado.liberaciones, 0);
        w.close();
        QCOMPARE(b.candado.liberaciones, 1);

        Banco restaurando;
        restaurando.candado.respuesta = DatabaseLock::Estado::EnUso;
        QVERIFY(!restaurando.crear().cargar());
        EXPECT_MESSAGE(restaurando.messages,
                       u"La base de datos se está restaurando desde una copia. Vuelva a abrir "
                       "el programa cuando termine."_s,
                       u"ATENCION"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(restaurando.messages);
        QVERIFY(!restaurando.ctx.baseDatos);
    }

    // A base on a network folder is not opened (two computers would damage
    // it): the program says why and ends.
    void baseEnCarpetaDeRed() {
        Banco b;
        b.red = FixedNetworkFolders(u"NFS"_s);
        QVERIFY(!b.crear().cargar());
        const QString base = b.dir.filePath(u"RETEN.MDB"_s);
        QCOMPARE(b.red.asked, QStringList{base});
        EXPECT_MESSAGE(b.messages,
                       u"La base de datos "_s + base +
                           u" está en una carpeta de red (NFS). Allí el motor de la base no "
                           "puede impedir que dos equipos la modifiquen a la vez, y el archivo "
                           "se dañaría. Copie la base a un disco de este equipo y ábrala desde "
                           "allí."_s,
                       u"ATENCION"_s, MessageIcon::Critical);
        EXPECT_NO_MESSAGE(b.messages);
        QVERIFY(!b.ctx.baseDatos);
        QVERIFY(b.candado.compartidas.isEmpty());
    }

    void segundaCopia() {
        Banco b;
        b.instancia.otraCopia = true;
        MDIForm1 &w = b.crear();
        auto *browser = new QWidget;
        w.setBrowser(browser);
        QSignalSpy fin(&w, &MDIForm1::aplicacionTerminada);
        QVERIFY(w.cargar());
        QVERIFY(!w.activar());
        EXPECT_MESSAGE(b.messages, u"Aplicación en Uso"_s, u"Sistema Agente de Retención"_s,
                       MessageIcon::Information);
        EXPECT_NO_MESSAGE(b.messages);
        QCOMPARE(fin.size(), 1);
        QVERIFY(w.terminado());
        QVERIFY(!b.ctx.baseDatos); // closed in order on the way out
        // Later activations do nothing more.
        QVERIFY(!w.activar());
        EXPECT_NO_MESSAGE(b.messages);
    }

    void configuracionRegional_data() {
        QTest::addColumn<QString>("simbolo");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("patronFecha");
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<bool>("aceptada");
        QTest::newRow("argentina")
            << u"$"_s << u","_s << u"dd/MM/yyyy"_s << QDate(2026, 3, 5) << true;
        QTest::newRow("punto decimal")
            << u"$"_s << u"."_s << u"dd/MM/yyyy"_s << QDate(2026, 3, 5) << false;
        QTest::newRow("otra moneda")
            << u"€"_s << u","_s << u"dd/MM/yyyy"_s << QDate(2026, 3, 5) << false;
        QTest::newRow("anio de dos")
            << u"$"_s << u","_s << u"dd/MM/yy"_s << QDate(2026, 12, 15) << false;
        QTest::newRow("d/M/yyyy el 5 de marzo")
            << u"$"_s << u","_s << u"d/M/yyyy"_s << QDate(2026, 3, 5) << false;
        QTest::newRow("d/M/yyyy el 15 de diciembre")
            << u"$"_s << u","_s << u"d/M/yyyy"_s << QDate(2026, 12, 15) << true;
    }

    void configuracionRegional() {
        QFETCH(QString, simbolo);
        QFETCH(QString, decimal);
        QFETCH(QString, patronFecha);
        QFETCH(QDate, hoy);
        QFETCH(bool, aceptada);
        Banco b;
        b.regional.simboloMoneda = simbolo;
        b.regional.separadorDecimal = decimal;
        b.regional.separadorMiles = decimal == u"."_s ? u","_s : u"."_s;
        b.regional.patronFechaCorta = patronFecha;
        b.clock.set(QDateTime(hoy, QTime(8, 0)));
        MDIForm1 &w = b.crear();
        auto *browser = new QWidget;
        w.setBrowser(browser);
        QSignalSpy fin(&w, &MDIForm1::aplicacionTerminada);
        QVERIFY(w.cargar());
        QCOMPARE(w.activar(), aceptada);
        if (aceptada) {
            EXPECT_NO_MESSAGE(b.messages);
            QVERIFY(!w.primeraVez());
            QVERIFY(!browser->isHidden());
            QVERIFY(b.ctx.baseDatos);
            QCOMPARE(fin.size(), 0);
        } else {
            EXPECT_MESSAGE(b.messages,
                           u"Debe cambiar la configuración regional de su sistema\n\r"
                           u"formato fecha = dd/mm/aaaa \n\r"
                           u"formato números ejemplo: 1.000,99\n\r"
                           u"formato moneda ejemplo: $ 1.000,99"_s,
                           u"Atención"_s, MessageIcon::Exclamation);
            EXPECT_NO_MESSAGE(b.messages);
            QCOMPARE(fin.size(), 1);
            QVERIFY(w.primeraVez());
            QVERIFY(!b.ctx.baseDatos);
        }
    }

    void barraDeEstado() {
        Banco b;
        MDIForm1 &w = b.arrancado();
        QCOMPARE(b.panel(1), u"Consultas: Tel. 4000-0000"_s);
        QCOMPARE(b.panel(2), u"10:20:30"_s);
        QCOMPARE(b.panel(3), u"jueves, 5 de marzo de 2026"_s);
        // Later activations repeat only the second-copy check and the panels.
        b.clock.set(QDateTime(QDate(2026, 3, 6), QTime(11, 0, 1)));
        QVERIFY(w.activar());
        QCOMPARE(b.instancia.consultas, 2);
        QCOMPARE(b.panel(2), u"11:00:01"_s);
        QCOMPARE(b.panel(3), u"viernes, 6 de marzo de 2026"_s);
        EXPECT_NO_MESSAGE(b.messages);
    }

    void botonesSinAgentes_data() {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("seleccionado");
        for (int n = 1; n <= 9; ++n) {
            QTest::addRow("boton %d sin agentes", n) << n << QString();
            QTest::addRow("boton %d sin norma", n) << n << u"011116"_s;
        }
    }

    void botonesSinAgentes() {
        QFETCH(int, boton);
        QFETCH(QString, seleccionado);
        Banco b;
        MDIForm1 &w = b.arrancado();
        if (!seleccionado.isEmpty()) {
            test::insertAgent(b.ctx.db(), seleccionado, {{u"tipo_cont"_s, u"SOCIEDAD"_s}});
            b.seleccionar(seleccionado);
        }
        b.boton(boton)->trigger();
        EXPECT_MESSAGE(b.messages, u"No Existen Agentes Cargados"_s, u"Atención"_s,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(b.messages);
        QVERIFY(b.abiertas.isEmpty());
        QVERIFY(w.editoresAbiertos().isEmpty());
        QVERIFY(w.barraDeHerramientas()->isEnabled());
    }

    void boton10Cierra() {
        Banco b;
        MDIForm1 &w = b.arrancado();
        w.show();
        b.boton(10)->trigger();
        QVERIFY(!w.isVisible());
        EXPECT_NO_MESSAGE(b.messages);
        QVERIFY(!b.ctx.baseDatos);
    }

    void botonesAbrenEditores_data() {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("pantalla");
        const QStringList porBoton{u"FrmContri"_s,
                                   u"domiciliofiscal"_s,
                                   u"domicilioEspecial"_s,
                                   QString(),
                                   u"Actividad_Secundaria"_s,
                                   u"Actividad_agente"_s,
                                   u"FrmIntegrantes"_s,
                                   u"AnexoI"_s,
                                   u"firmante"_s};
        for (int n = 1; n <= 9; ++n)
            if (n != 4)
                QTest::addRow("boton %d", n) << n << u"SOCIEDAD"_s << porBoton[n - 1];
        QTest::newRow("boton 4 sociedad") << 4 << u"SOCIEDAD"_s << u"PERJURID"_s;
        QTest::newRow("boton 4 persona") << 4 << u"PERSONA FISICA"_s << u"PERFISICA"_s;
        QTest::newRow("boton 4 sin tipo") << 4 << QString() << u"PERFISICA"_s;
        QTest::newRow("norma vacia") << 1 << u"INDIVIDUAL"_s << u"FrmContri"_s;
    }

    void botonesAbrenEditores() {
        QFETCH(int, boton);
        QFETCH(QString, tipo);
        QFETCH(QString, pantalla);
        Banco b;
        MDIForm1 &w = b.arrancado();
        // A non-exempt agent stores an empty norm: that is a value, not null.
        QVariantMap campos{{u"norma"_s, QTest::currentDataTag() == QByteArray("norma vacia")
                                            ? u""_s
                                            : u"RG 1234"_s}};
        if (!tipo.isEmpty())
            campos.insert(u"tipo_cont"_s, tipo);
        test::insertAgent(b.ctx.db(), u"011116"_s, campos);
        b.seleccionar(u"011116"_s);

        b.boton(boton)->trigger();
        EXPECT_NO_MESSAGE(b.messages);
        QCOMPARE(b.abiertas, QStringList{pantalla});
        QCOMPARE(b.agentes, QStringList{u"011116"_s});
        QCOMPARE(w.editoresAbiertos().size(), 1);
        QVERIFY(!w.browser()->isVisibleTo(&w));
        QVERIFY(!w.barraDeHerramientas()->isEnabled());
        QVERIFY(w.mdiArea()->subWindowList().contains(
            qobject_cast<QMdiSubWindow *>(b.ultimoEditor->parentWidget())));

        // The editor closes through its own logic: the shell comes back.
        b.clock.set(QDateTime(QDate(2026, 3, 5), QTime(12, 34, 56)));
        QVERIFY(b.ultimoEditor->close());
        // The editor, then its child window, are deleted on return to the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!b.ultimoEditor);
        QVERIFY(w.editoresAbiertos().isEmpty());
        QVERIFY(w.barraDeHerramientas()->isEnabled());
        QVERIFY(w.browser()->isVisibleTo(&w));
        QCOMPARE(b.refrescos, 1);
        QCOMPARE(b.panel(2), u"12:34:56"_s);
        QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
    }

    void nuevoAgente() {
        Banco b;
        MDIForm1 &w = b.arrancado();
        b.seleccionar(u"011116"_s);
        find<QAction>(&w, "mnuNuevoAgente")->trigger();
        QCOMPARE(b.abiertas, QStringList{u"FrmContri"_s});
        QCOMPARE(b.agentes, QStringList{QString()});
        EXPECT_NO_MESSAGE(b.messages);
    }

    void nuevoAgenteConDatosPrincipalesAbiertos() {
        Banco b;
        MDIForm1 &w = b.arrancado();
        test::insertAgent(b.ctx.db(), u"011116"_s, {{u"norma"_s, u"RG 1234"_s}});
        b.seleccionar(u"011116"_s);
        b.boton(1)->trigger();
        QCOMPARE(b.agentes, QStringList{u"011116"_s});
        // The editor being modified comes to the front; it keeps its agent.
        find<QAction>(&w, "mnuNuevoAgente")->trigger();
        QCOMPARE(b.abiertas, QStringList{u"FrmContri"_s});
        QCOMPARE(w.editoresAbiertos().size(), 1);
        QCOMPARE(b.ultimoEditor->agentNumber(), u"011116"_s);
        EXPECT_NO_MESSAGE(b.messages);
    }

    void fallasDeLaBaseSeInforman_data() {
        QTest::addColumn<QString>("donde");
        QTest::newRow("al abrir un editor") << u"fabrica"_s;
    }

    void fallasDeLaBaseSeInforman() {
        QFETCH(QString, donde);
        Banco b;
        const Error bloqueo(ErrorNumber::RecordLockedBusy, u"database is locked"_s);
        if (donde == u"fabrica"_s)
            b.ctx.editors.insert(u"FrmContri"_s,
                                 [&bloqueo](const EditorServices &,
                                            const QString &) -> SectionEditor * { throw bloqueo; });
        MDIForm1 &w = b.arrancado();
        find<QAction>(&w, "mnuNuevoAgente")->trigger();
        if (b.ultimoEditor) {
            QVERIFY(b.ultimoEditor->close());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_MESSAGE(b.messages, u"3260  : El registro está bloqueado por otro usuario"_s,
                       u"ERROR"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(b.messages);
        QVERIFY(w.editoresAbiertos().isEmpty());
        QVERIFY(w.barraDeHerramientas()->isEnabled());
        QVERIFY(w.browser()->isVisibleTo(&w));
    }

    void pantallaNoRegistrada() {
        Banco b;
        b.ctx.editors.remove(u"FrmContri"_s);
        MDIForm1 &w = b.arrancado();
        find<QAction>(&w, "mnuNuevoAgente")->trigger();
        QVERIFY(w.editoresAbiertos().isEmpty());
        QVERIFY(w.barraDeHerramientas()->isEnabled());
        QVERIFY(!w.abrirPantalla(u"Inexistente"_s, QString()));
    }

    void procesos_data() {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QString>("modo");
        QTest::addColumn<bool>("falla");
        QTest::newRow("imprimir") << u"mnuImprimir"_s << u"LISTODDJJ"_s << false;
        QTest::newRow("enviar") << u"mnuEnviar"_s << u"ARMODKT"_s << false;
        QTest::newRow("falla de la base") << u"mnuEnviar"_s << u"ARMODKT"_s << true;
    }

    void procesos() {
        QFETCH(QString, accion);
        QFETCH(QString, modo);
        QFETCH(bool, falla);
        Banco b;
        MDIForm1 &w = b.arrancado();
        QStringList vistos;
        w.verificoCarga = [&](const QString &modoPedido) {
            vistos.append(modoPedido);
            if (falla)
                throw Error(ErrorNumber::RecordLocked, u"database table is locked"_s);
        };
        find<QAction>(&w, accion)->trigger();
        QCOMPARE(vistos, QStringList{modo});
        if (falla)
            EXPECT_MESSAGE(b.messages, u"3186  : El registro está bloqueado por otro usuario"_s,
                           u"ERROR"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(b.messages);
    }

    void cierreConEditorAbierto() {
        Banco b;
        MDIForm1 &w = b.arrancado();
        w.show();
        find<QAction>(&w, "mnuNuevoAgente")->trigger();
        QPointer<EditorDePrueba> editor = b.ultimoEditor;
        QVERIFY(editor);
        editor->rehusarCierre = true;
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QVERIFY(b.ctx.baseDatos);
        QCOMPARE(b.cierres, QList<bool>{true});

        editor->rehusarCierre = false;
        QVERIFY(w.close());
        QVERIFY(!editor);                               // closed and gone
        QCOMPARE(b.cierres, (QList<bool>{true, true})); // closed before the database
        QVERIFY(!b.ctx.baseDatos);
        QCOMPARE(b.refrescos, 0); // no recomputation on the way out
    }

    void ayudaF1() {
        Banco b;
        MDIForm1 &w = b.arrancado();
        QAction *ayuda = find<QAction>(&w, "Ayuda");
        QCOMPARE(ayuda->shortcut(), QKeySequence(Qt::Key_F1));
        ayuda->trigger(); // no help page installed: nothing opens
        QVERIFY(b.ayuda.abiertos.isEmpty());

        QFile pagina(b.dir.filePath(MDIForm1::NombreAyuda));
        QVERIFY(pagina.open(QIODevice::WriteOnly));
        pagina.write("<html></html>");
        pagina.close();
        ayuda->trigger();
        QCOMPARE(b.ayuda.abiertos, QStringList{b.dir.filePath(u"ayuda en linea.html"_s)});
    }
};

QTEST_MAIN(TestMDIForm1)
#include "tst_mdiform.moc"
