// The printing part of `ddjj`, a module the program loads only for
// `imprimir`: it alone brings in the painting library (Qt Gui), so `listar`
// and `exportar` start without it. It needs no widgets.
#include "app/ddjj/DdjjCli.h"
#include "app/ddjj/DdjjCopia.h"
#include "app/ddjj/DdjjImprimir.h"
#include "platform/Clock.h"

#include <QGuiApplication>

extern "C" Q_DECL_EXPORT int reten_ddjj_imprimir(int argc, char *argv[]) {
    // Printing lays out text with real fonts, which needs a graphical
    // application (off screen without a display).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    reten::cli::Console console;
    reten::cli::Context ctx{console.out, console.err, QCoreApplication::applicationDirPath()};

    // Every command, so that the usage and the help are the program's.
    reten::cli::Program ddjj;
    const reten::SystemClock clock;
    reten::cli::registerCommands(ddjj, clock);
    reten::cli::registerPrintCommand(ddjj);
    return console.finish(ddjj.run(reten::cli::argumentsOf(argc, argv), ctx));
}
