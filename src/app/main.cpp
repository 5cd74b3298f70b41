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
    QApplication::setWindowIcon(reten::applicationIcon());
    QGuiApplication::setDesktopFileName(u"agentes-retencion"_s);
    // Qt's own texts (context menus, window menus, dialogs) in Spanish.
    reten::loadQtTranslations(app);

    // Real seams over the operating system.
    reten::SystemRegionalSettings regional; // takes the process locale
    reten::LockFileInstanceLock instance;
    reten::FileDatabaseLock databaseLock;
    reten::SystemNetworkFolders networkFolders;
    reten::WindowHelpViewer help;
    reten::MessageBoxMessages messages;
    reten::SystemClock clock;
    reten::QtFileDialogs dialogs;

    reten::AppContext ctx{messages, clock, &regional};
    ctx.dialogs = &dialogs;

    // ---- Section editors: one per screen the sections name -------------------
    reten::registerProductEditors(ctx.editors);

    // ---- Products of a ready declaration --------------------------------------
    // The default printer; with none installed, the PDF is offered instead.
    const reten::DeclarationOutputs outputs{
        messages, dialogs, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)};
    ctx.printDeclaration = [&outputs](const reten::Declaration &d) {
        reten::printDeclarationOnDefault(d, outputs);
    };
    ctx.previewDeclaration = [&ctx](const reten::Declaration &d) {
        reten::previewDeclarationPrint(d, ctx.messages, QApplication::activeWindow());
    };
    ctx.saveDeclarationPdf = [&outputs](const reten::Declaration &d) {
        reten::saveDeclarationAsPdf(d, outputs);
    };
    ctx.writeDiskette = [&ctx](const reten::Declaration &d) {
        reten::openGenerarTXT(d, ctx.messages, QApplication::activeWindow());
    };

    reten::MDIForm1 window(
        ctx, reten::Startup{regional, instance, help, QCoreApplication::applicationDirPath(),
                            [] { return reten::databasePassword(); }, reten::enquiriesLine(),
                            &databaseLock, &networkFolders});
    if (!window.load())
        return 1;
    messages.setParent(&window);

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
    reten::connectBrowser(window, browser);
    if (qEnvironmentVariableIsSet("RETEN_MEDIR_ARRANQUE"))
        new StartupProbe(browser->findChild<QTableView *>(u"DBGrid1"_s)->viewport());

    QObject::connect(
        &window, &reten::MDIForm1::applicationEnded, &app, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    // Where the user left it; maximised the first time.
    reten::showAsLeft(window);
    // The first activation runs the start-up checks even where the windowing
    // system does not report the window as activated.
    QTimer::singleShot(0, &window, [&window] { window.activate(); });
    const int output = app.exec();
    // A window a start-up check closed was never the user's to place.
    if (!window.finished())
        reten::rememberPlacement(window);
    return output;
}
