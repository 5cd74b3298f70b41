// The printing part of `ddjj`, a module the program loads only for
// `imprimir`: it alone brings in the painting libraries (Qt Gui and Print
// Support), so `listar` and `exportar` start without them.
#include "app/ddjj/DdjjCli.h"
#include "app/ddjj/DdjjImprimir.h"

#include <QGuiApplication>

extern "C" Q_DECL_EXPORT int reten_ddjj_imprimir(int argc, char *argv[]) {
    // Printing lays out text with real fonts, which needs a graphical
    // application (off screen without a display).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    reten::cli::Contexto ctx{out, err, QCoreApplication::applicationDirPath()};

    reten::cli::Programa ddjj;
    reten::cli::registrarComandosExportacion(ddjj);
    reten::cli::registrarComandoImpresion(ddjj);
    return ddjj.run(QCoreApplication::arguments().mid(1), ctx);
}
