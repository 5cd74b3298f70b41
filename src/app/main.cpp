// The application: the main window with the agent browser and the section editors.
#include "export/widgets/GenerarTXT.h"
#include "platform/Clock.h"
#include "platform/DatabaseLock.h"
#include "platform/ErrorReport.h"
#include "platform/HelpWindow.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBoxMessages.h"
#include "platform/NetworkFolders.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtTranslations.h"
#include "platform/RegionalSettings.h"
#include "platform/Settings.h"
#include "print/widgets/SalidasDDJJ.h"
#include "screens/ProductEditors.h"
#include "shell/widgets/AgentFlow.h"
#include "shell/widgets/AppContext.h"
#include "shell/widgets/Contribuy.h"
#include "shell/widgets/IconosMDI.h"
#include "shell/widgets/MDIForm1.h"
#include "shell/widgets/WindowPlacement.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// For the start-up benchmark: with RETEN_MEDIR_ARRANQUE in the environment,
// the program writes the system's monotonic clock (nanoseconds) on its
// standard output once the agent grid has been painted the first time, and
// ends. Nothing is remembered of such a run.
class StartupProbe : public QObject {
  public:
    explicit StartupProbe(QWidget *grid) : QObject(grid) { grid->installEventFilter(this); }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Measured when the paint is done: the events queued behind it.
            QTimer::singleShot(0, watched, [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("%lld\n",
                            static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

  private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(u"AgentesRetencion"_s);
    QApplication::setApplicationName(u"reten"_s);
    // Every window (the help's too) carries the program's icon; docks and
    // window switchers match the windows to the menu entry.
    QApplication::setWindowIcon(reten::iconoAplicacion());
    QGuiApplication::setDesktopFileName(u"agentes-retencion"_s);
    // Qt's own texts (context menus, window menus, dialogs) in Spanish.
    reten::cargarTraduccionesDeQt(app);

    // Real seams over the operating system.
    reten::SystemRegionalSettings regional; // takes the process locale
    reten::LockFileInstanceLock instancia;
    reten::FileDatabaseLock candadoBase;
    reten::SystemNetworkFolders carpetasDeRed;
    reten::WindowHelpViewer ayuda;
    reten::MessageBoxMessages messages;
    reten::SystemClock clock;
    reten::QtFileDialogs dialogos;

    reten::AppContext ctx{messages, clock, &regional};
    ctx.dialogos = &dialogos;

    // ---- Section editors: one per screen the sections name -------------------
    reten::registerProductEditors(ctx.editors);

    // ---- Products of a ready declaration --------------------------------------
    // The default printer; with none installed, the PDF is offered instead.
    const reten::SalidasDDJJ salidas{
        messages, dialogos, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)};
    ctx.imprimirDeclaracion = [&salidas](const reten::Declaration &d) {
        reten::printDeclarationOnDefault(d, salidas);
    };
    ctx.vistaPreviaDeclaracion = [&ctx](const reten::Declaration &d) {
        reten::vistaPreviaDDJJ(d, ctx.messages, QApplication::activeWindow());
    };
    ctx.guardarDeclaracionPdf = [&salidas](const reten::Declaration &d) {
        reten::guardarDDJJComoPdf(d, salidas);
    };
    ctx.generarDiskette = [&ctx](const reten::Declaration &d) {
        reten::abrirGenerarTXT(d, ctx.messages, QApplication::activeWindow());
    };

    reten::MDIForm1 ventana(
        ctx, reten::Arranque{regional, instancia, ayuda, QCoreApplication::applicationDirPath(),
                             [] { return reten::claveBase(); }, reten::lineaConsultas(),
                             &candadoBase, &carpetasDeRed});
    if (!ventana.cargar())
        return 1;
    messages.setParent(&ventana);

    // ---- Agent browser (Contribuy) ----------------------------------------------
    reten::Contribuy *browser = nullptr; // owned by the main window
    try {
        browser = new reten::Contribuy(ctx);
    } catch (const reten::Error &error) {
        // The agents cannot be read: reported, and the application ends.
        reten::ControlarError(messages, error);
        return 1;
    }
    // The agent travels from the browser to the editors and back by signals.
    reten::conectarExplorador(ventana, browser);
    if (qEnvironmentVariableIsSet("RETEN_MEDIR_ARRANQUE"))
        new StartupProbe(browser->findChild<QTableView *>(u"DBGrid1"_s)->viewport());

    QObject::connect(
        &ventana, &reten::MDIForm1::aplicacionTerminada, &app, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    // Where the user left it; maximised the first time.
    reten::showAsLeft(ventana);
    // The first activation runs the start-up checks even where the windowing
    // system does not report the window as activated.
    QTimer::singleShot(0, &ventana, [&ventana] { ventana.activar(); });
    const int salida = app.exec();
    // A window a start-up check closed was never the user's to place.
    if (!ventana.terminado())
        reten::rememberPlacement(ventana);
    return salida;
}
