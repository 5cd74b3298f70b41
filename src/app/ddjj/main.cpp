// `ddjj`: the declaration's products from the command line.
#include "app/ddjj/DdjjCli.h"
#include "app/ddjj/DdjjImprimir.h"

#include <QGuiApplication>

#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[]) {
    // Printing lays out text with real fonts, which needs a graphical
    // application (off screen without a display); the other commands do not.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && std::strcmp(argv[1], "imprimir") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
            qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    reten::cli::Contexto ctx{out, err, QCoreApplication::applicationDirPath()};

    reten::cli::Programa ddjj;
    reten::cli::registrarComandosExportacion(ddjj);
    reten::cli::registrarComandoImpresion(ddjj);
    return ddjj.run(QCoreApplication::arguments().mid(1), ctx);
}
