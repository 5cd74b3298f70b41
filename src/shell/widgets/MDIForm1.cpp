#include "MDIForm1.h"

#include "export/VerificarArchivo.h"
#include "platform/DatabaseLock.h"
#include "platform/ErrorReport.h"
#include "platform/HelpViewer.h"
#include "platform/InstanceLock.h"
#include "platform/NetworkFolders.h"
#include "platform/RegionalSettings.h"
#include "platform/Settings.h"
#include "shell/AgentGridModel.h"
#include "shell/AgentListing.h"
#include "shell/ConfiguracionRegional.h"
#include "shell/Readiness.h"
#include "shell/RestoreCheck.h"
#include "shell/widgets/IconosMDI.h"
#include "store/AgentRepository.h"
#include "store/Backup.h"
#include "store/DatabaseFile.h"
#include "store/Schema.h"
#include "validation/NumericPatterns.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace reten {

const QString MDIForm1::Titulo = u"Agentes de Retención y/o Percepción   Versión 2.0"_s;
const QString MDIForm1::NombreAyuda = u"ayuda en linea.html"_s;

MDIForm1::MDIForm1(AppContext &ctx, Arranque arranque, QWidget *parent)
    : QMainWindow(parent), ctx_(ctx), arranque_(std::move(arranque)), mdi_(new QMdiArea(this)) {
    setObjectName(u"MDIForm1"_s);
    setWindowTitle(Titulo);
    setWindowIcon(iconoAplicacion());
    // The tool bar cannot be hidden from a context menu.
    setContextMenuPolicy(Qt::NoContextMenu);
    mdi_->setObjectName(u"MDIArea"_s);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Editors open at their own size even though the browser is maximised.
    mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    mdi_->viewport()->installEventFilter(this);
    setCentralWidget(mdi_);
    construirMenus();
    construirBarra();
    construirBarraDeEstado();
    pintarFondo();
}

MDIForm1::~MDIForm1() {
    // Children are deleted after this body: nothing may call back into us.
    for (const QMetaObject::Connection &c : std::as_const(conexiones_))
        disconnect(c);
}

void MDIForm1::construirMenus() {
    QMenu *agentes = menuBar()->addMenu(u"Agentes de Retención                "_s);
    agentes->setObjectName(u"mnuAgentes"_s);
    QAction *nuevo = agentes->addAction(u"&Nuevo Agente            "_s);
    nuevo->setObjectName(u"mnuNuevoAgente"_s);
    nuevo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(nuevo, &QAction::triggered, this, [this] {
        // An open main-data editor keeps the agent it is editing: it comes
        // to the front instead of a second copy.
        const QString &pantalla = ctx_.catalogue.newAgentScreen();
        if (activarEditorAbierto(pantalla))
            return;
        abrirPantalla(pantalla, QString());
    });
    QAction *copia = agentes->addAction(u"&Copia de seguridad…"_s);
    copia->setObjectName(u"mnuCopia"_s);
    connect(copia, &QAction::triggered, this, &MDIForm1::copiaDeSeguridad);
    QAction *restaurar = agentes->addAction(u"&Restaurar copia…"_s);
    restaurar->setObjectName(u"mnuRestaurar"_s);
    connect(restaurar, &QAction::triggered, this, &MDIForm1::restaurarCopia);
    QAction *lista = agentes->addAction(u"&Exportar lista de agentes…"_s);
    lista->setObjectName(u"mnuExportarLista"_s);
    connect(lista, &QAction::triggered, this, &MDIForm1::exportarListaDeAgentes);
    QAction *enviarAgente = agentes->addAction(u"En&viar agente a un archivo…"_s);
    enviarAgente->setObjectName(u"mnuEnviarAgente"_s);
    connect(enviarAgente, &QAction::triggered, this, &MDIForm1::enviarAgenteAArchivo);
    QAction *incorporar = agentes->addAction(u"&Incorporar agente desde un archivo…"_s);
    incorporar->setObjectName(u"mnuIncorporarAgente"_s);
    connect(incorporar, &QAction::triggered, this, &MDIForm1::incorporarAgenteDeArchivo);
    QAction *salir = agentes->addAction(u"&Salir"_s);
    salir->setObjectName(u"mnuSalir"_s);
    salir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(salir, &QAction::triggered, this, &QWidget::close);

    QMenu *procesos = menuBar()->addMenu(u"Procesos                      "_s);
    procesos->setObjectName(u"mnuProcesos"_s);
    QAction *imprimir = procesos->addAction(u"&Imprimir DD.JJ."_s);
    imprimir->setObjectName(u"mnuImprimir"_s);
    imprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(imprimir, &QAction::triggered, this,
            [this] { procesoMenu(ModoProcesoValor::ListoDdjj); });
    // The preview and the PDF go through the print entry's readiness check,
    // with the printed product replaced for that one run.
    const auto otraSalida = [this](std::function<void(const Declaration &)> AppContext::*salida) {
        if (!(ctx_.*salida))
            return;
        const QScopedValueRollback antes(ctx_.imprimirDeclaracion, ctx_.*salida);
        const QScopedValueRollback sinAviso(ctx_.avisoDeImpresion, false);
        procesoMenu(ModoProcesoValor::ListoDdjj);
    };
    QAction *vistaPrevia = procesos->addAction(u"&Vista previa de la Declaración…"_s);
    vistaPrevia->setObjectName(u"mnuVistaPrevia"_s);
    connect(vistaPrevia, &QAction::triggered, this,
            [otraSalida] { otraSalida(&AppContext::vistaPreviaDeclaracion); });
    QAction *pdf = procesos->addAction(u"&Guardar la Declaración como PDF…"_s);
    pdf->setObjectName(u"mnuGuardarPdf"_s);
    connect(pdf, &QAction::triggered, this,
            [otraSalida] { otraSalida(&AppContext::guardarDeclaracionPdf); });
    QAction *enviar = procesos->addAction(u"&Enviar Datos           "_s);
    enviar->setObjectName(u"mnuEnviar"_s);
    enviar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(enviar, &QAction::triggered, this, [this] { procesoMenu(ModoProcesoValor::ArmoDkt); });
    QAction *verificar = procesos->addAction(u"&Verificar un archivo DDJJ.TXT…"_s);
    verificar->setObjectName(u"mnuVerificar"_s);
    connect(verificar, &QAction::triggered, this, &MDIForm1::verificarArchivoDdjj);

    // The help key opens the help page from anywhere in the window.
    QAction *ayuda = new QAction(this);
    ayuda->setObjectName(u"Ayuda"_s);
    ayuda->setShortcut(QKeySequence(Qt::Key_F1));
    ayuda->setShortcutContext(Qt::WindowShortcut);
    connect(ayuda, &QAction::triggered, this, &MDIForm1::abrirAyuda);
    addAction(ayuda);
}

void MDIForm1::construirBarra() {
    toolbar_ = addToolBar(u"Toolbar1"_s);
    toolbar_->setObjectName(u"Toolbar1"_s);
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setIconSize(QSize(32, 32));
    toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    // The sections' buttons open their editors; the last one closes the window.
    for (const ToolBarEntry &entry : ctx_.catalogue.toolBar()) {
        if (entry.separatorBefore)
            toolbar_->addSeparator();
        const QString &tip = entry.button.toolTip;
        QAction *accion = toolbar_->addAction(toolBarIcon(entry.button.icon), tip);
        accion->setObjectName(u"Toolbar1_"_s + QString::number(entry.number));
        accion->setToolTip(tip);
        toolbar_->widgetForAction(accion)->setObjectName(accion->objectName());
        const int numero = entry.number;
        connect(accion, &QAction::triggered, this, [this, numero] { botonBarra(numero); });
    }
}

void MDIForm1::construirBarraDeEstado() {
    QStatusBar *barra = statusBar();
    barra->setObjectName(u"StatusBar1"_s);
    barra->setSizeGripEnabled(false);
    auto panel = [barra](const QString &nombre, int estirar) {
        auto *etiqueta = new QLabel(barra);
        etiqueta->setObjectName(nombre);
        etiqueta->setFrameShape(QFrame::Panel);
        etiqueta->setFrameShadow(QFrame::Sunken);
        etiqueta->setContentsMargins(4, 0, 4, 0);
        barra->addPermanentWidget(etiqueta, estirar);
        return etiqueta;
    };
    panel1_ = panel(u"Panel1"_s, 1);
    panel2_ = panel(u"Panel2"_s, 0);
    panel3_ = panel(u"Panel3"_s, 0);
}

void MDIForm1::pintarFondo() { mdi_->setBackground(QBrush(fondoMDI(mdi_->viewport()->size()))); }

bool MDIForm1::eventFilter(QObject *watched, QEvent *e) {
    if (watched == mdi_->viewport() && e->type() == QEvent::Resize)
        pintarFondo();
    return QMainWindow::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------
// Load, activation and unload

bool MDIForm1::cargar() {
    primeraVez_ = true;
    if (!attempt(errorReporter(ctx_.messages), [this] { VERIFICO(); }))
        terminado_ = true;
    if (terminado_)
        return false;
    archivoAyuda_ = QDir(rutaAplicacion_).filePath(NombreAyuda);
    return true;
}

void MDIForm1::VERIFICO() {
    rutaAplicacion_ = QDir::cleanPath(arranque_.directorioAplicacion);
    // The file name is compared without regard to case (reten.mdb counts).
    const QString archivo = ubicarArchivoBase(rutaAplicacion_);
    if (archivo.isEmpty()) {
        ctx_.messages.inform(u"BASE DE DATOS INEXISTENTE, REINSTALE EL SISTEMA"_s, u"ATENCION"_s,
                             MessageIcon::Critical);
        terminado_ = true;
        return;
    }
    if (arranque_.carpetasDeRed)
        if (const auto red = arranque_.carpetasDeRed->networkFileSystemOf(archivo)) {
            ctx_.messages.inform(networkFolderMessage(archivo, *red), u"ATENCION"_s,
                                 MessageIcon::Critical);
            terminado_ = true;
            return;
        }
    // While the base is open here, a restore from the command line must not
    // replace it; while one runs, the program waits for it to end.
    if (arranque_.candadoBase &&
        arranque_.candadoBase->compartir(archivo) == DatabaseLock::Estado::EnUso) {
        ctx_.messages.inform(u"La base de datos se está restaurando desde una copia. Vuelva a "
                             "abrir el programa cuando termine."_s,
                             u"ATENCION"_s, MessageIcon::Exclamation);
        terminado_ = true;
        return;
    }
    const QString clave = arranque_.claveBase ? arranque_.claveBase() : QString();
    // Kept only once it is open: unload closes what was really opened.
    ctx_.baseDatos = Database::open(archivo, clave);
    if (const QString aviso = ctx_.baseDatos->formatUpdateNotice(); !aviso.isEmpty())
        ctx_.messages.inform(aviso, u"Base de Datos"_s, MessageIcon::Information);
    // The contents a restore replaced, when it was interrupted before they
    // got their name, take it now.
    attempt([](const Error &) {}, [&] { recuperarAnterior(archivo, clave); });
    // A database made before the search indexes gets them, once; one that
    // cannot take them (read-only) is searched without them.
    attempt([](const Error &) {}, [this] { schema::ensureIndexes(*ctx_.baseDatos); });
}

bool MDIForm1::event(QEvent *e) {
    if (e->type() == QEvent::WindowActivate)
        activar();
    return QMainWindow::event(e);
}

bool MDIForm1::activar() {
    // A message box shown here activates the window again when it closes.
    if (terminado_ || activando_ || descargando_)
        return !terminado_;
    const QScopedValueRollback enActivacion(activando_, true);

    if (arranque_.instancia.otraCopiaEnEjecucion()) {
        ctx_.messages.inform(u"Aplicación en Uso"_s, u"Sistema Agente de Retención"_s,
                             MessageIcon::Information);
        terminar();
        return false;
    }
    refrescarBarraDeEstado();
    if (!primeraVez_)
        return true;

    const MuestraRegional muestra = muestraRegional(arranque_.regional, ctx_.clock.now().date());
    if (!configuracionRegionalAceptada(muestra)) {
        ctx_.messages.inform(mensajeConfiguracionRegional(), u"Atención"_s,
                             MessageIcon::Exclamation);
        terminar();
        return false;
    }
    mostrarBrowser();
    primeraVez_ = false;
    return true;
}

void MDIForm1::terminar() {
    terminado_ = true;
    close();
    emit aplicacionTerminada();
}

void MDIForm1::closeEvent(QCloseEvent *e) {
    const QScopedValueRollback enDescarga(descargando_, true);
    // Every other screen closes through its own closing logic first; one
    // that refuses keeps the application running.
    const QList<QMdiSubWindow *> ventanas = mdi_->subWindowList();
    QList<QPointer<QMdiSubWindow>> orden;
    for (QMdiSubWindow *v : ventanas)
        if (v != browserSub_)
            orden.append(v);
    orden.append(browserSub_);
    for (const QPointer<QMdiSubWindow> &v : orden) {
        if (!v)
            continue;
        if (!v->close()) {
            e->ignore();
            descargando_ = false;
            if (editores_.isEmpty())
                editorCerrado(nullptr);
            return;
        }
        delete v.data();
    }
    ctx_.baseDatos.reset();
    if (arranque_.candadoBase)
        arranque_.candadoBase->liberar();
    e->accept();
}

// ---------------------------------------------------------------------------
// Browser and editors

void MDIForm1::setBrowser(QWidget *browser) {
    if (browserSub_) {
        delete browserSub_.data();
    }
    browserSub_ = mdi_->addSubWindow(browser, Qt::FramelessWindowHint);
    browserSub_->setObjectName(u"ContribuyVentana"_s);
    browserSub_->setOption(QMdiSubWindow::RubberBandResize, false);
    browserSub_->hide();
    if (!primeraVez_ && editores_.isEmpty())
        mostrarBrowser();
}

QWidget *MDIForm1::browser() const { return browserSub_ ? browserSub_->widget() : nullptr; }

void MDIForm1::mostrarBrowser() {
    if (browserSub_ && editores_.isEmpty()) {
        browserSub_->showMaximized();
        mdi_->setActiveSubWindow(browserSub_);
    }
}

void MDIForm1::openEditor(SectionEditor *editor) {
    if (!editor)
        return;
    for (const QPointer<QWidget> &abierto : std::as_const(editores_))
        if (abierto == editor)
            return;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *ventana = mdi_->addSubWindow(editor);
    ventana->setObjectName(editor->objectName() + u"Ventana"_s);
    ventana->setWindowIcon(windowIcon());
    editores_.append(editor);
    connect(editor, &SectionEditor::agentSaved, this, &MDIForm1::agenteGrabado);
    connect(editor, &SectionEditor::closedEmpty, this, &MDIForm1::seccionCerradaVacia);
    // Held as a QObject: while the child window is being destroyed (which
    // destroys the editor) it is no longer a QMdiSubWindow.
    QPointer<QObject> vigilada(ventana);
    conexiones_.append(connect(editor, &QObject::destroyed, this, [this, editor, vigilada] {
        if (vigilada)
            vigilada->deleteLater();
        editorCerrado(editor);
    }));
    if (browserSub_)
        browserSub_->hide();
    toolbar_->setEnabled(false);
    ventana->move(0, 0);
    ventana->showNormal();
    mdi_->setActiveSubWindow(ventana);
}

QList<QWidget *> MDIForm1::editoresAbiertos() const {
    QList<QWidget *> lista;
    for (const QPointer<QWidget> &e : editores_)
        if (e)
            lista.append(e);
    return lista;
}

void MDIForm1::editorCerrado(QWidget *editor) {
    editores_.removeIf([editor](const QPointer<QWidget> &e) { return !e || e == editor; });
    if (descargando_ || !editores_.isEmpty())
        return;
    toolbar_->setEnabled(true);
    mostrarBrowser();
    emit editoresCerrados();
    refrescarBarraDeEstado();
}

bool MDIForm1::activarEditorAbierto(const QString &nombre) {
    for (const QPointer<QWidget> &abierto : std::as_const(editores_)) {
        if (!abierto || abierto->objectName() != nombre)
            continue;
        if (auto *ventana = qobject_cast<QMdiSubWindow *>(abierto->parentWidget()))
            mdi_->setActiveSubWindow(ventana);
        return true;
    }
    return false;
}

bool MDIForm1::abrirPantalla(const QString &nombre, const QString &agente) {
    if (!ctx_.baseDatos)
        return false;
    const EditorFactory fabrica = ctx_.editors.value(nombre);
    if (!fabrica) {
        // A section whose screen nobody registered is a fault of the
        // program, said out loud rather than a button that does nothing.
        ctx_.messages.inform(u"La pantalla "_s + nombre + u" no está registrada"_s, u"ATENCION"_s,
                             MessageIcon::Critical);
        return false;
    }
    const std::optional<SectionEditor *> editor = attemptValue(
        errorReporter(ctx_.messages), [&] { return fabrica(ctx_.editorServices(), agente); });
    if (!editor || !*editor)
        return false;
    openEditor(*editor);
    return true;
}

// ---------------------------------------------------------------------------
// Menus and tool bar

void MDIForm1::procesoMenu(const QString &modo) {
    if (verificoCarga)
        attempt(errorReporter(ctx_.messages), [&] { verificoCarga(modo); });
}

void MDIForm1::copiaDeSeguridad() {
    if (!ctx_.baseDatos || !ctx_.dialogos)
        return;
    const auto clave = [this] { return arranque_.claveBase ? arranque_.claveBase() : QString(); };
    const QString titulo = u"Copia de seguridad"_s;
    const QString carpeta = ctx_.dialogos->carpeta(titulo, QDir::homePath());
    if (carpeta.isEmpty())
        return;
    const QString destino = QDir(carpeta).filePath(nombreDeCopia(ctx_.clock.now().date()));
    QString escrita;
    if (attempt(errorReporter(ctx_.messages),
                [&] { escrita = copiarBase(ctx_.db(), destino, clave()); }))
        ctx_.messages.inform(u"La copia de seguridad quedó en "_s +
                                 QDir::toNativeSeparators(escrita),
                             titulo, MessageIcon::Information);
}

void MDIForm1::restaurarCopia() {
    if (!ctx_.baseDatos || !ctx_.dialogos)
        return;
    const QString titulo = u"Restaurar copia"_s;
    const auto clave = [this] { return arranque_.claveBase ? arranque_.claveBase() : QString(); };
    // An editor holds an agent's data as it was read: it must not outlive it.
    if (!editoresAbiertos().isEmpty()) {
        ctx_.messages.inform(u"Cierre las pantallas de carga antes de restaurar una copia"_s,
                             titulo, MessageIcon::Exclamation);
        return;
    }
    const QString copia = ctx_.dialogos->archivoParaAbrir(titulo, QDir::homePath(),
                                                          u"Copias de la base (*.MDB *.mdb)"_s);
    if (copia.isEmpty())
        return;
    const QString base = ctx_.db().path();
    if (!ctx_.messages.ask(
            u"Los agentes de la base se reemplazarán por los de la copia "_s +
                QDir::toNativeSeparators(copia) + u".\nLa base actual quedará como "_s +
                QDir::toNativeSeparators(archivoAnterior(base)) + u".\n¿Desea continuar?"_s,
            titulo, MessageIcon::Question))
        return;
    RestoreReport informe;
    if (!attempt(errorReporter(ctx_.messages),
                 [&] { informe = reten::restaurarCopia(ctx_.db(), copia, clave()); }))
        return;
    // The browser reads the agents again, as after its editors closed.
    emit editoresCerrados();
    ctx_.messages.inform(u"Se restauró la copia "_s + QDir::toNativeSeparators(copia) + u".\n"_s +
                             lineasDeRestauracion(informe).join(u'\n'),
                         titulo, MessageIcon::Information);
}

void MDIForm1::exportarListaDeAgentes() {
    if (!ctx_.baseDatos || !ctx_.dialogos)
        return;
    const QString titulo = u"Exportar lista de agentes"_s;
    const QString propuesto =
        QDir(QDir::homePath())
            .filePath(u"agentes-"_s + ctx_.clock.now().date().toString(u"yyyy-MM-dd"_s) +
                      u".csv"_s);
    QString archivo =
        ctx_.dialogos->archivoParaGuardar(titulo, propuesto, u"Planillas CSV (*.csv)"_s);
    if (archivo.isEmpty())
        return;
    if (QFileInfo(archivo).suffix().isEmpty())
        archivo += u".csv"_s;
    // The columns the grid shows, as the user left them.
    if (attempt(errorReporter(ctx_.messages),
                [&] { saveAgentListCsv(ctx_.db(), columnasExplorador(), archivo); }))
        ctx_.messages.inform(u"La lista de agentes quedó en "_s + QDir::toNativeSeparators(archivo),
                             titulo, MessageIcon::Information);
}

void MDIForm1::enviarAgenteAArchivo() {
    if (!ctx_.baseDatos || !ctx_.dialogos)
        return;
    const QString titulo = u"Enviar agente a un archivo"_s;
    const QString agente = agenteSeleccionado ? agenteSeleccionado() : QString();
    if (agente.isEmpty()) {
        ctx_.messages.inform(u"No Existen Agentes Cargados"_s, u"Atención"_s,
                             MessageIcon::Exclamation);
        return;
    }
    const auto clave = [this] { return arranque_.claveBase ? arranque_.claveBase() : QString(); };
    const QString carpeta = ctx_.dialogos->carpeta(titulo, QDir::homePath());
    if (carpeta.isEmpty())
        return;
    const QString destino =
        QDir(carpeta).filePath(nombreDeEnvioDeAgente(agente, ctx_.clock.now().date()));
    QString escrito;
    if (attempt(errorReporter(ctx_.messages),
                [&] { escrito = enviarAgente(ctx_.db(), agente, destino, clave()); }))
        ctx_.messages.inform(u"El agente "_s + AgentGridModel::formatAgentNumber(agente) +
                                 u" quedó en "_s + QDir::toNativeSeparators(escrito) +
                                 u".\nEn la otra computadora, incorpórelo con \"Incorporar "
                                 "agente desde un archivo…\"."_s,
                             titulo, MessageIcon::Information);
}

void MDIForm1::incorporarAgenteDeArchivo() {
    if (!ctx_.baseDatos || !ctx_.dialogos)
        return;
    const QString titulo = u"Incorporar agente"_s;
    const auto clave = [this] { return arranque_.claveBase ? arranque_.claveBase() : QString(); };
    // An editor holds an agent's data as it was read: it must not outlive it.
    if (!editoresAbiertos().isEmpty()) {
        ctx_.messages.inform(u"Cierre las pantallas de carga antes de incorporar un agente"_s,
                             titulo, MessageIcon::Exclamation);
        return;
    }
    const QString archivo = ctx_.dialogos->archivoParaAbrir(
        titulo, QDir::homePath(), u"Archivos de un agente (AGENTE-*.MDB *.MDB *.mdb)"_s);
    if (archivo.isEmpty())
        return;
    const auto reemplazar = [&](const QString &agente) {
        return ctx_.messages.ask(
            u"El agente "_s + AgentGridModel::formatAgentNumber(agente) +
                u" ya está en la base.\n¿Desea reemplazar todas sus secciones por las del "
                "archivo? El agente como está ahora quedará guardado en un archivo junto a la "
                "base."_s,
            titulo, MessageIcon::Question);
    };
    IncorporationReport informe;
    if (!attempt(errorReporter(ctx_.messages), [&] {
            informe = incorporarArchivoDeAgente(ctx_.db(), archivo, clave(), reemplazar,
                                                ctx_.clock.now().date());
        }))
        return;
    if (informe.declined)
        return;
    // The browser reads the agents again and shows the one incorporated.
    emit editoresCerrados();
    emit agenteGrabado(informe.agent);
    QString texto = u"Se incorporó el agente "_s +
                    AgentGridModel::formatAgentNumber(informe.agent) + u" desde "_s +
                    QDir::toNativeSeparators(archivo) + u'.';
    if (informe.replaced)
        texto +=
            u"\nEl agente como estaba quedó en "_s + QDir::toNativeSeparators(informe.kept) + u'.';
    ctx_.messages.inform(texto, titulo, MessageIcon::Information);
}

void MDIForm1::verificarArchivoDdjj() {
    if (!ctx_.dialogos)
        return;
    const QString titulo = u"Verificar DDJJ.TXT"_s;
    const QString ruta = ctx_.dialogos->archivoParaAbrir(
        titulo, QDir::homePath(), u"Archivos de la declaración (DDJJ.TXT *.TXT *.txt)"_s);
    if (ruta.isEmpty())
        return;
    const QString nombre = QDir::toNativeSeparators(ruta);
    // A message box taller than the screen helps no one: the first lines say
    // what to fix, `ddjj verificar` lists more.
    constexpr qsizetype mostrados = 15;
    ddjj::Verificacion verificacion;
    try {
        verificacion = ddjj::verificarArchivo(ruta, mostrados);
    } catch (const Error &e) {
        ctx_.messages.inform(e.description(), titulo, MessageIcon::Exclamation);
        return;
    }
    if (verificacion.total == 0) {
        ctx_.messages.inform(u"El archivo "_s + nombre +
                                 u" no tiene problemas: la agencia puede leerlo."_s,
                             titulo, MessageIcon::Information);
        return;
    }
    QString texto = u"El archivo "_s + nombre + u" no pasaría la verificación ("_s +
                    conPuntosDeMiles(verificacion.total) +
                    (verificacion.total == 1 ? u" problema):\n"_s : u" problemas):\n"_s) +
                    ddjj::enLineas(verificacion.problemas).join(u'\n');
    if (verificacion.noListados() > 0)
        texto += u"\n… y "_s + conPuntosDeMiles(verificacion.noListados()) + u" más."_s;
    ctx_.messages.inform(texto, titulo, MessageIcon::Exclamation);
}

void MDIForm1::botonBarra(int numero) {
    const Section *seccion = ctx_.catalogue.sectionByToolButton(numero);
    if (!seccion) {
        close();
        return;
    }
    if (!ctx_.baseDatos)
        return;
    attempt(errorReporter(ctx_.messages), [&] {
        const QString agente = agenteSeleccionado ? agenteSeleccionado() : QString();
        AgentRepository agentes(ctx_.db());
        // An empty norm (a non-exempt agent) is a value; only null refuses.
        if (agente.isEmpty() || !agentes.hasNorm(agente)) {
            ctx_.messages.inform(u"No Existen Agentes Cargados"_s, u"Atención"_s,
                                 MessageIcon::Exclamation);
            return;
        }
        abrirPantalla(seccion->screenFor(agentes.agentType(agente)), agente);
    });
}

// ---------------------------------------------------------------------------
// Status bar and help

void MDIForm1::refrescarBarraDeEstado() {
    const QDateTime ahora = ctx_.clock.now();
    panel3_->setText(arranque_.regional.fechaLarga(ahora.date()));
    panel2_->setText(arranque_.regional.hora(ahora.time()));
    panel1_->setText(arranque_.lineaConsultas);
}

void MDIForm1::abrirAyuda() {
    if (!archivoAyuda_.isEmpty() && QFileInfo::exists(archivoAyuda_))
        arranque_.ayuda.abrir(archivoAyuda_);
}

} // namespace reten
