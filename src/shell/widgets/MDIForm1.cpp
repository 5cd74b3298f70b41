/*
 * Runs the main window: it opens the database, holds the agent browser and the section editors as
 * MDI children, and carries out the menu and tool bar commands. load() comes first and opens the
 * database; the first activation then checks the regional settings and shows the browser. Browser
 * and editors take turns: an open editor hides the browser and disables the tool bar, and the last
 * one to close brings both back and emits editorsClosed. Closing the window takes down the
 * editors, the browser, the database and its lock, in that order.
 */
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

const QString MDIForm1::Title = u"Agentes de Retención y/o Percepción   Versión 2.0"_s;
// load() joins this name to the application folder.
const QString MDIForm1::HelpFileName = u"ayuda en linea.html"_s;

// Only builds the window; the database stays closed until load(). The last call paints the first
// background, and later ones come from the event filter.
MDIForm1::MDIForm1(AppContext &ctx, Startup startup, QWidget *parent)
    : QMainWindow(parent), ctx_(ctx), startup_(std::move(startup)), mdi_(new QMdiArea(this)) {
    setObjectName(u"MDIForm1"_s);
    setWindowTitle(Title);
    setWindowIcon(applicationIcon());
    // The tool bar cannot be hidden from a context menu.
    setContextMenuPolicy(Qt::NoContextMenu);
    mdi_->setObjectName(u"MDIArea"_s);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Editors open at their own size even though the browser is maximised.
    mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // The background is made to the viewport's size, so the viewport's resize events are the ones
    // to watch.
    mdi_->viewport()->installEventFilter(this);
    setCentralWidget(mdi_);
    buildMenus();
    buildToolBar();
    buildStatusBar();
    paintBackground();
}

MDIForm1::~MDIForm1() {
    // Children are deleted after this body: nothing may call back into us.
    for (const QMetaObject::Connection &c : std::as_const(connections_))
        disconnect(c);
}

// Printing, preview, PDF and sending all go through processMenu(). They differ in the mode passed
// and in the function that ctx_.printDeclaration holds during the call.
void MDIForm1::buildMenus() {
    QMenu *agents = menuBar()->addMenu(u"Agentes de Retención                "_s);
    agents->setObjectName(u"mnuAgentes"_s);
    QAction *newAgent = agents->addAction(u"&Nuevo Agente            "_s);
    newAgent->setObjectName(u"mnuNuevoAgente"_s);
    newAgent->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(newAgent, &QAction::triggered, this, [this] {
        // An open main-data editor keeps the agent it is editing: it comes
        // to the front instead of a second copy.
        const QString &screen = ctx_.catalogue.newAgentScreen();
        if (activateOpenEditor(screen))
            return;
        // The empty agent number asks for a new agent.
        openScreen(screen, QString());
    });
    QAction *copy = agents->addAction(u"&Copia de seguridad…"_s);
    copy->setObjectName(u"mnuCopia"_s);
    connect(copy, &QAction::triggered, this, &MDIForm1::backUp);
    QAction *restore = agents->addAction(u"&Restaurar copia…"_s);
    restore->setObjectName(u"mnuRestaurar"_s);
    connect(restore, &QAction::triggered, this, &MDIForm1::restoreCopy);
    QAction *list = agents->addAction(u"&Exportar lista de agentes…"_s);
    list->setObjectName(u"mnuExportarLista"_s);
    connect(list, &QAction::triggered, this, &MDIForm1::exportAgentList);
    QAction *sendAgent = agents->addAction(u"En&viar agente a un archivo…"_s);
    sendAgent->setObjectName(u"mnuEnviarAgente"_s);
    connect(sendAgent, &QAction::triggered, this, &MDIForm1::sendAgentToFile);
    QAction *incorporar = agents->addAction(u"&Incorporar agente desde un archivo…"_s);
    incorporar->setObjectName(u"mnuIncorporarAgente"_s);
    connect(incorporar, &QAction::triggered, this, &MDIForm1::incorporateAgentFromFile);
    QAction *quit = agents->addAction(u"&Salir"_s);
    quit->setObjectName(u"mnuSalir"_s);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu *processes = menuBar()->addMenu(u"Procesos                      "_s);
    processes->setObjectName(u"mnuProcesos"_s);
    QAction *print = processes->addAction(u"&Imprimir DD.JJ."_s);
    print->setObjectName(u"mnuImprimir"_s);
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(print, &QAction::triggered, this, [this] { processMenu(ModoProcesoValor::ListoDdjj); });
    // The preview and the PDF go through the print entry's readiness check,
    // with the printed product replaced for that one run.
    const auto otherOutput = [this](std::function<void(const Declaration &)> AppContext::*output) {
        // `output` is a pointer to a member of AppContext, so one lambda serves both entries. An
        // output that was never set makes its entry do nothing.
        if (!(ctx_.*output))
            return;
        // Both rollbacks put the old values back when the lambda ends, also after an exception.
        // The replacement therefore reaches only the work done inside the processMenu() call
        // below, and later printing uses the normal output again.
        const QScopedValueRollback before(ctx_.printDeclaration, ctx_.*output);
        const QScopedValueRollback noBanner(ctx_.printingBanner, false);
        processMenu(ModoProcesoValor::ListoDdjj);
    };
    QAction *preview = processes->addAction(u"&Vista previa de la Declaración…"_s);
    preview->setObjectName(u"mnuVistaPrevia"_s);
    connect(preview, &QAction::triggered, this,
            [otherOutput] { otherOutput(&AppContext::previewDeclaration); });
    QAction *pdf = processes->addAction(u"&Guardar la Declaración como PDF…"_s);
    pdf->setObjectName(u"mnuGuardarPdf"_s);
    connect(pdf, &QAction::triggered, this,
            [otherOutput] { otherOutput(&AppContext::saveDeclarationPdf); });
    QAction *enviar = processes->addAction(u"&Enviar Datos           "_s);
    enviar->setObjectName(u"mnuEnviar"_s);
    enviar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(enviar, &QAction::triggered, this, [this] { processMenu(ModoProcesoValor::ArmoDkt); });
    QAction *check = processes->addAction(u"&Verificar un archivo DDJJ.TXT…"_s);
    check->setObjectName(u"mnuVerificar"_s);
    connect(check, &QAction::triggered, this, &MDIForm1::checkDdjjFile);

    // The help key opens the help page from anywhere in the window.
    QAction *help = new QAction(this);
    help->setObjectName(u"Ayuda"_s);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, &MDIForm1::openHelp);
    // The action sits in no menu, so it must be added to the window itself for its shortcut to
    // work.
    addAction(help);
}

void MDIForm1::buildToolBar() {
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
        QAction *action = toolbar_->addAction(toolBarIcon(entry.button.icon), tip);
        action->setObjectName(u"Toolbar1_"_s + QString::number(entry.number));
        action->setToolTip(tip);
        // The button widget takes the name of its action, so entry number 3 has both called
        // Toolbar1_3.
        toolbar_->widgetForAction(action)->setObjectName(action->objectName());
        // Copied so that the slot can hold it by value: `entry` is a loop reference and ends with
        // its iteration.
        const int number = entry.number;
        connect(action, &QAction::triggered, this, [this, number] { toolBarButton(number); });
    }
}

void MDIForm1::buildStatusBar() {
    QStatusBar *bar = statusBar();
    bar->setObjectName(u"StatusBar1"_s);
    bar->setSizeGripEnabled(false);
    auto panel = [bar](const QString &name, int stretch) {
        auto *label = new QLabel(bar);
        label->setObjectName(name);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        // Permanent widgets are not covered when the status bar shows a temporary message.
        bar->addPermanentWidget(label, stretch);
        return label;
    };
    // Only this panel stretches; the time and date panels keep the width their text needs.
    panel1_ = panel(u"Panel1"_s, 1);
    panel2_ = panel(u"Panel2"_s, 0);
    panel3_ = panel(u"Panel3"_s, 0);
}

void MDIForm1::paintBackground() {
    // A pixmap brush repeats to fill its area, so the picture must be as large as the viewport.
    // That is why it is made again after each resize instead of being kept.
    mdi_->setBackground(QBrush(mdiBackground(mdi_->viewport()->size())));
}

bool MDIForm1::eventFilter(QObject *watched, QEvent *e) {
    if (watched == mdi_->viewport() && e->type() == QEvent::Resize)
        paintBackground();
    // The resize is only observed; the base class still decides whether the event goes on to the
    // viewport.
    return QMainWindow::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------
// Load, activation and unload

bool MDIForm1::load() {
    // Makes the first activation run the regional check and show the browser; activate() clears it
    // afterwards.
    firstTime_ = true;
    // VERIFICO() can fail in two ways: it throws an Error, which the reporter receives, or it
    // shows its own message and sets finished_. Both end in finished_, so a false result means the
    // program must not go on.
    if (!attempt(errorReporter(ctx_.messages), [this] { VERIFICO(); }))
        finished_ = true;
    if (finished_)
        return false;
    helpFile_ = QDir(applicationFolder_).filePath(HelpFileName);
    return true;
}

// Finds the database file, checks that it may be used here and opens it. Each refusal shows a
// message, sets finished_ and returns before the open. The shared lock has to be taken before
// Database::open, or a restore could begin replacing the file between the two steps. The network
// check and the lock are skipped when startup_ carries no object for them.
void MDIForm1::VERIFICO() {
    applicationFolder_ = QDir::cleanPath(startup_.applicationFolder);
    // The file name is compared without regard to case (reten.mdb counts).
    const QString file = locateDatabaseFile(applicationFolder_);
    if (file.isEmpty()) {
        ctx_.messages.inform(u"BASE DE DATOS INEXISTENTE, REINSTALE EL SISTEMA"_s, u"ATENCION"_s,
                             MessageIcon::Critical);
        finished_ = true;
        return;
    }
    if (startup_.networkFolders)
        if (const auto red = startup_.networkFolders->networkFileSystemOf(file)) {
            ctx_.messages.inform(networkFolderMessage(file, *red), u"ATENCION"_s,
                                 MessageIcon::Critical);
            finished_ = true;
            return;
        }
    // While the base is open here, a restore from the command line must not
    // replace it; while one runs, the program waits for it to end.
    if (startup_.databaseLock && startup_.databaseLock->share(file) == DatabaseLock::State::InUse) {
        ctx_.messages.inform(u"La base de datos se está restaurando desde una copia. Vuelva a "
                             "abrir el programa cuando termine."_s,
                             u"ATENCION"_s, MessageIcon::Exclamation);
        finished_ = true;
        return;
    }
    const QString password = startup_.databasePassword ? startup_.databasePassword() : QString();
    // Kept only once it is open: unload closes what was really opened.
    ctx_.database = Database::open(file, password);
    if (const QString notice = ctx_.database->formatUpdateNotice(); !notice.isEmpty())
        ctx_.messages.inform(notice, u"Base de Datos"_s, MessageIcon::Information);
    // The contents a restore replaced, when it was interrupted before they
    // got their name, take it now.
    attempt([](const Error &) {}, [&] { recoverPrevious(file, password); });
    // A database made before the search indexes gets them, once; one that
    // cannot take them (read-only) is searched without them.
    attempt([](const Error &) {}, [this] { schema::ensureIndexes(*ctx_.database); });
}

// The window can be activated many times in one run, so activate() has to cope with repeated
// calls.
bool MDIForm1::event(QEvent *e) {
    if (e->type() == QEvent::WindowActivate)
        activate();
    return QMainWindow::event(e);
}

bool MDIForm1::activate() {
    // A message box shown here activates the window again when it closes.
    if (finished_ || activating_ || unloading_)
        return !finished_;
    // Taken back at every return below, so the next real activation is handled again.
    const QScopedValueRollback activating(activating_, true);

    // Asked at each activation, not just the first, so this test stands before the firstTime_ one.
    if (startup_.instance.otherCopyRunning()) {
        ctx_.messages.inform(u"Aplicación en Uso"_s, u"Sistema Agente de Retención"_s,
                             MessageIcon::Information);
        finish();
        return false;
    }
    // Refreshed at each activation too, which brings the date and time up to date when the user
    // comes back to the window.
    refreshStatusBar();
    if (!firstTime_)
        return true;

    // From here on the work belongs to the first activation only. The sample is built from today's
    // date, and refused settings end the program before the browser is shown.
    const RegionalSample sample = regionalSample(startup_.regional, ctx_.clock.now().date());
    if (!regionalSettingsAccepted(sample)) {
        ctx_.messages.inform(regionalSettingsMessage(), u"Atención"_s, MessageIcon::Exclamation);
        finish();
        return false;
    }
    showBrowser();
    // Once this is false, setBrowser() shows a new browser straight away instead of leaving it
    // hidden for activate().
    firstTime_ = false;
    return true;
}

// finished_ is set before close(), so an activation that arrives while the window is closing
// returns at once.
void MDIForm1::finish() {
    finished_ = true;
    close();
    emit applicationEnded();
}

void MDIForm1::closeEvent(QCloseEvent *e) {
    // While this is set, activate() does nothing and editorClosed() only updates its list. Without
    // it, the browser would be shown again as soon as the last editor was destroyed.
    const QScopedValueRollback unloading(unloading_, true);
    // Every other screen closes through its own closing logic first; one
    // that refuses keeps the application running.
    const QList<QMdiSubWindow *> windows = mdi_->subWindowList();
    // Guarded pointers, because closing one window may destroy others; an entry that has become
    // null is skipped below.
    QList<QPointer<QMdiSubWindow>> order;
    for (QMdiSubWindow *v : windows)
        if (v != browserSub_)
            order.append(v);
    // The browser goes last, so an editor that refuses to close leaves it in place to return to.
    order.append(browserSub_);
    for (const QPointer<QMdiSubWindow> &v : order) {
        if (!v)
            continue;
        if (!v->close()) {
            // A refusal cancels the whole closing, but the editors closed before it stay closed.
            // If none is left, editorClosed(nullptr) catches up on what was held back: it enables
            // the tool bar, shows the browser and emits the signal. unloading_ must be cleared by
            // hand before that call, since editorClosed() returns early while it is set and the
            // rollback acts only on leaving this method.
            e->ignore();
            unloading_ = false;
            if (editors_.isEmpty())
                editorClosed(nullptr);
            return;
        }
        // Deleted now and not by deleteLater: the editor's destroyed signal runs at once and takes
        // it off editors_, and no child window is left when the database closes.
        delete v.data();
    }
    // The base is closed before the lock is released, so a restore waiting for the lock does not
    // find the file still open here.
    ctx_.database.reset();
    if (startup_.databaseLock)
        startup_.databaseLock->release();
    e->accept();
}

// ---------------------------------------------------------------------------
// Browser and editors

void MDIForm1::setBrowser(QWidget *browser) {
    // A second call replaces the browser. Deleting the MDI window also deletes the widget inside
    // it, so earlier pointers from browser() become invalid.
    if (browserSub_) {
        delete browserSub_.data();
    }
    browserSub_ = mdi_->addSubWindow(browser, Qt::FramelessWindowHint);
    browserSub_->setObjectName(u"ContribuyVentana"_s);
    browserSub_->setOption(QMdiSubWindow::RubberBandResize, false);
    browserSub_->hide();
    // Before the first activation the browser stays hidden until activate() shows it; with an
    // editor open, until the last editor closes.
    if (!firstTime_ && editors_.isEmpty())
        showBrowser();
}

QWidget *MDIForm1::browser() const { return browserSub_ ? browserSub_->widget() : nullptr; }

// Does nothing without a browser or while an editor is open, so callers need not test for either.
void MDIForm1::showBrowser() {
    if (browserSub_ && editors_.isEmpty()) {
        browserSub_->showMaximized();
        mdi_->setActiveSubWindow(browserSub_);
    }
}

// Takes over the editor, which becomes the content of a new MDI window and is destroyed when it
// closes. A null editor, or one already in the list, is ignored.
void MDIForm1::openEditor(SectionEditor *editor) {
    if (!editor)
        return;
    for (const QPointer<QWidget> &open : std::as_const(editors_))
        if (open == editor)
            return;
    // Closing has to destroy the editor, because its destroyed signal is what leads to
    // editorClosed().
    editor->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *window = mdi_->addSubWindow(editor);
    window->setObjectName(editor->objectName() + u"Ventana"_s);
    window->setWindowIcon(windowIcon());
    editors_.append(editor);
    connect(editor, &SectionEditor::agentSaved, this, &MDIForm1::agentSaved);
    connect(editor, &SectionEditor::closedEmpty, this, &MDIForm1::sectionClosedEmpty);
    // Held as a QObject: while the child window is being destroyed (which
    // destroys the editor) it is no longer a QMdiSubWindow.
    QPointer<QObject> watched(window);
    // The connection is stored so that the destructor can cut it. `editor` serves here only as an
    // address to compare, since the object is already being destroyed. When the editor goes first,
    // its MDI window would stay behind as an empty frame, so it is deleted too.
    connections_.append(connect(editor, &QObject::destroyed, this, [this, editor, watched] {
        if (watched)
            watched->deleteLater();
        editorClosed(editor);
    }));
    if (browserSub_)
        browserSub_->hide();
    // With the tool bar off, no second section can be started from it; editorClosed() turns it on
    // again.
    toolbar_->setEnabled(false);
    window->move(0, 0);
    window->showNormal();
    mdi_->setActiveSubWindow(window);
}

QList<QWidget *> MDIForm1::openEditors() const {
    QList<QWidget *> list;
    for (const QPointer<QWidget> &e : editors_)
        if (e)
            list.append(e);
    return list;
}

void MDIForm1::editorClosed(QWidget *editor) {
    // Drops pointers that have become null along with the given editor, so a call with nullptr
    // just tidies the list.
    editors_.removeIf([editor](const QPointer<QWidget> &e) { return !e || e == editor; });
    // What follows is for the last editor only: while another is open, or the window is closing,
    // the browser must stay hidden.
    if (unloading_ || !editors_.isEmpty())
        return;
    toolbar_->setEnabled(true);
    showBrowser();
    emit editorsClosed();
    refreshStatusBar();
}

// Looks for an open editor by its object name, so an editor is found only if it carries the screen
// name asked for. True means it is open, and the caller must not create another.
bool MDIForm1::activateOpenEditor(const QString &name) {
    for (const QPointer<QWidget> &open : std::as_const(editors_)) {
        if (!open || open->objectName() != name)
            continue;
        // The parent is the MDI window that addSubWindow() put around the editor.
        if (auto *window = qobject_cast<QMdiSubWindow *>(open->parentWidget()))
            mdi_->setActiveSubWindow(window);
        return true;
    }
    return false;
}

// Creates the editor through the factory registered under `name` and shows it. Returns false
// without a database, without a factory, or when the factory throws or gives no editor.
bool MDIForm1::openScreen(const QString &name, const QString &agent) {
    if (!ctx_.database)
        return false;
    const EditorFactory factory = ctx_.editors.value(name);
    if (!factory) {
        // A section whose screen nobody registered is a fault of the
        // program, said out loud rather than a button that does nothing.
        ctx_.messages.inform(u"La pantalla "_s + name + u" no está registrada"_s, u"ATENCION"_s,
                             MessageIcon::Critical);
        return false;
    }
    // Two results stop here: an empty optional when the factory threw, and a null pointer when it
    // made no editor. Neither may reach openEditor() as if it were a screen.
    const std::optional<SectionEditor *> editor = attemptValue(
        errorReporter(ctx_.messages), [&] { return factory(ctx_.editorServices(), agent); });
    if (!editor || !*editor)
        return false;
    openEditor(*editor);
    return true;
}

// ---------------------------------------------------------------------------
// Menus and tool bar

void MDIForm1::processMenu(const QString &mode) {
    // The check is a function set from outside; until it is set, the process entries do nothing.
    // `mode` tells it whether to print (ListoDdjj) or to write the diskette (ArmoDkt).
    if (readinessCheck)
        attempt(errorReporter(ctx_.messages), [&] { readinessCheck(mode); });
}

void MDIForm1::backUp() {
    if (!ctx_.database || !ctx_.dialogs)
        return;
    const QString title = u"Copia de seguridad"_s;
    const QString folder = ctx_.dialogs->folder(title, QDir::homePath());
    if (folder.isEmpty())
        return;
    const QString target = QDir(folder).filePath(copyName(ctx_.clock.now().date()));
    // Holds the path that copyDatabase() returns, and the message shows that one rather than
    // `target`.
    QString written;
    if (attempt(errorReporter(ctx_.messages),
                [&] { written = copyDatabase(ctx_.db(), target, password()); }))
        ctx_.messages.inform(u"La copia de seguridad quedó en "_s +
                                 QDir::toNativeSeparators(written),
                             title, MessageIcon::Information);
}

// Asks the startup function at each use, so no member here keeps the password itself.
QString MDIForm1::password() const {
    return startup_.databasePassword ? startup_.databasePassword() : QString();
}

void MDIForm1::restoreCopy() {
    if (!ctx_.database || !ctx_.dialogs)
        return;
    const QString title = u"Restaurar copia"_s;
    // An editor holds an agent's data as it was read: it must not outlive it.
    if (!openEditors().isEmpty()) {
        ctx_.messages.inform(u"Cierre las pantallas de carga antes de restaurar una copia"_s, title,
                             MessageIcon::Exclamation);
        return;
    }
    const QString copy =
        ctx_.dialogs->fileToOpen(title, QDir::homePath(), u"Copias de la base (*.MDB *.mdb)"_s);
    if (copy.isEmpty())
        return;
    // Needed before the question, which tells the user under what name the present base will be
    // kept.
    const QString base = ctx_.db().path();
    if (!ctx_.messages.ask(
            u"Los agentes de la base se reemplazarán por los de la copia "_s +
                QDir::toNativeSeparators(copy) + u".\nLa base actual quedará como "_s +
                QDir::toNativeSeparators(previousFile(base)) + u".\n¿Desea continuar?"_s,
            title, MessageIcon::Question))
        return;
    RestoreReport report;
    // The reten:: prefix is required: inside the class, plain restoreCopy means this method, which
    // takes no arguments. After a failure the method ends here, and the browser is not told to
    // read again.
    if (!attempt(errorReporter(ctx_.messages),
                 [&] { report = reten::restoreCopy(ctx_.db(), copy, password()); }))
        return;
    // The browser reads the agents again, as after its editors closed.
    emit editorsClosed();
    ctx_.messages.inform(u"Se restauró la copia "_s + QDir::toNativeSeparators(copy) + u".\n"_s +
                             restoreLines(report).join(u'\n'),
                         title, MessageIcon::Information);
}

void MDIForm1::exportAgentList() {
    if (!ctx_.database || !ctx_.dialogs)
        return;
    const QString title = u"Exportar lista de agentes"_s;
    // The date goes year first, so exported lists sort by age in a folder listing.
    const QString proposed =
        QDir(QDir::homePath())
            .filePath(u"agentes-"_s + ctx_.clock.now().date().toString(u"yyyy-MM-dd"_s) +
                      u".csv"_s);
    QString file = ctx_.dialogs->fileToSave(title, proposed, u"Planillas CSV (*.csv)"_s);
    if (file.isEmpty())
        return;
    // A name without an extension gets one: lista becomes lista.csv, while lista.txt is left as
    // typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += u".csv"_s;
    // The columns the grid shows, as the user left them.
    if (attempt(errorReporter(ctx_.messages),
                [&] { saveAgentListCsv(ctx_.db(), browserColumns(), file); }))
        ctx_.messages.inform(u"La lista de agentes quedó en "_s + QDir::toNativeSeparators(file),
                             title, MessageIcon::Information);
}

void MDIForm1::sendAgentToFile() {
    if (!ctx_.database || !ctx_.dialogs)
        return;
    const QString title = u"Enviar agente a un archivo"_s;
    // selectedAgent may be unset; that gives an empty number and is treated like a grid with no
    // current agent.
    const QString agent = selectedAgent ? selectedAgent() : QString();
    if (agent.isEmpty()) {
        ctx_.messages.inform(u"No Existen Agentes Cargados"_s, u"Atención"_s,
                             MessageIcon::Exclamation);
        return;
    }
    const QString folder = ctx_.dialogs->folder(title, QDir::homePath());
    if (folder.isEmpty())
        return;
    const QString target = QDir(folder).filePath(sentAgentFileName(agent, ctx_.clock.now().date()));
    QString written;
    if (attempt(errorReporter(ctx_.messages),
                [&] { written = sendAgent(ctx_.db(), agent, target, password()); }))
        ctx_.messages.inform(u"El agente "_s + AgentGridModel::formatAgentNumber(agent) +
                                 u" quedó en "_s + QDir::toNativeSeparators(written) +
                                 u".\nEn la otra computadora, incorpórelo con \"Incorporar "
                                 "agente desde un archivo…\"."_s,
                             title, MessageIcon::Information);
}

void MDIForm1::incorporateAgentFromFile() {
    if (!ctx_.database || !ctx_.dialogs)
        return;
    const QString title = u"Incorporar agente"_s;
    // An editor holds an agent's data as it was read: it must not outlive it.
    if (!openEditors().isEmpty()) {
        ctx_.messages.inform(u"Cierre las pantallas de carga antes de incorporar un agente"_s,
                             title, MessageIcon::Exclamation);
        return;
    }
    const QString file = ctx_.dialogs->fileToOpen(
        title, QDir::homePath(), u"Archivos de un agente (AGENTE-*.MDB *.MDB *.mdb)"_s);
    if (file.isEmpty())
        return;
    // Passed on as a callback because this method does not know the agent's number before the file
    // is read; it arrives as the argument.
    const auto replace = [&](const QString &agent) {
        return ctx_.messages.ask(
            u"El agente "_s + AgentGridModel::formatAgentNumber(agent) +
                u" ya está en la base.\n¿Desea reemplazar todas sus secciones por las del "
                "archivo? El agente como está ahora quedará guardado en un archivo junto a la "
                "base."_s,
            title, MessageIcon::Question);
    };
    IncorporationReport report;
    if (!attempt(errorReporter(ctx_.messages), [&] {
            report =
                incorporateAgentFile(ctx_.db(), file, password(), replace, ctx_.clock.now().date());
        }))
        return;
    // Declining the replacement is no error: the attempt succeeds, and this flag alone tells that
    // nothing needs to be shown or read again.
    if (report.declined)
        return;
    // The browser reads the agents again and shows the one incorporated.
    emit editorsClosed();
    // Sent after editorsClosed, so that showing the incorporated agent comes after the re-read,
    // which keeps the current one.
    emit agentSaved(report.agent);
    QString text = u"Se incorporó el agente "_s + AgentGridModel::formatAgentNumber(report.agent) +
                   u" desde "_s + QDir::toNativeSeparators(file) + u'.';
    // The kept file is named only when an existing agent was replaced; a new agent has no earlier
    // state to save.
    if (report.replaced)
        text +=
            u"\nEl agente como estaba quedó en "_s + QDir::toNativeSeparators(report.kept) + u'.';
    ctx_.messages.inform(text, title, MessageIcon::Information);
}

void MDIForm1::checkDdjjFile() {
    // This command works on a text file alone, so it needs the dialogs but no open database.
    if (!ctx_.dialogs)
        return;
    const QString title = u"Verificar DDJJ.TXT"_s;
    const QString path = ctx_.dialogs->fileToOpen(
        title, QDir::homePath(), u"Archivos de la declaración (DDJJ.TXT *.TXT *.txt)"_s);
    if (path.isEmpty())
        return;
    const QString name = QDir::toNativeSeparators(path);
    // A message box taller than the screen helps no one: the first lines say
    // what to fix, `ddjj verificar` lists more.
    constexpr qsizetype shown = 15;
    ddjj::FileCheck check;
    // The Error is caught here and not left to errorReporter, so that the message carries this
    // command's title and icon.
    try {
        check = ddjj::checkFile(path, shown);
    } catch (const Error &e) {
        ctx_.messages.inform(e.description(), title, MessageIcon::Exclamation);
        return;
    }
    if (check.total == 0) {
        ctx_.messages.inform(u"El archivo "_s + name +
                                 u" no tiene problemas: la agencia puede leerlo."_s,
                             title, MessageIcon::Information);
        return;
    }
    // The total counts every problem, while `shown` limits the ones listed. With 40 problems the
    // text gives the total of 40, lists 15 and ends by saying that 25 more remain.
    QString text = u"El archivo "_s + name + u" no pasaría la verificación ("_s +
                   withThousandDots(check.total) +
                   (check.total == 1 ? u" problema):\n"_s : u" problemas):\n"_s) +
                   ddjj::asLines(check.problems).join(u'\n');
    if (check.unlisted() > 0)
        text += u"\n… y "_s + withThousandDots(check.unlisted()) + u" más."_s;
    ctx_.messages.inform(text, title, MessageIcon::Exclamation);
}

// Opens the section that belongs to the button, or closes the window when the catalogue has no
// section for the number.
void MDIForm1::toolBarButton(int number) {
    const Section *section = ctx_.catalogue.sectionByToolButton(number);
    if (!section) {
        close();
        return;
    }
    if (!ctx_.database)
        return;
    attempt(errorReporter(ctx_.messages), [&] {
        const QString agent = selectedAgent ? selectedAgent() : QString();
        // The empty number is tested first, so the repository is asked only about a selected
        // agent. The return inside the lambda leaves just the lambda.
        AgentRepository agents(ctx_.db());
        // An empty norm (a non-exempt agent) is a value; only null refuses.
        if (agent.isEmpty() || !agents.hasNorm(agent)) {
            ctx_.messages.inform(u"No Existen Agentes Cargados"_s, u"Atención"_s,
                                 MessageIcon::Exclamation);
            return;
        }
        // The screen depends on the type of the agent, so the same button can open different
        // editors for different agents.
        openScreen(section->screenFor(agents.agentType(agent)), agent);
    });
}

// ---------------------------------------------------------------------------
// Status bar and help

void MDIForm1::refreshStatusBar() {
    // The clock is read once for both panels, so date and time cannot disagree around midnight.
    // The time shown is that of the last refresh, not a running clock.
    const QDateTime now = ctx_.clock.now();
    panel3_->setText(startup_.regional.longDate(now.date()));
    panel2_->setText(startup_.regional.time(now.time()));
    panel1_->setText(startup_.enquiriesLine);
}

void MDIForm1::openHelp() {
    // The path is empty until load() succeeds, so the help key does nothing before that, nor when
    // the page is not in the application folder.
    if (!helpFile_.isEmpty() && QFileInfo::exists(helpFile_))
        startup_.help.open(helpFile_);
}

} // namespace reten
