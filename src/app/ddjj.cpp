// `ddjj`: the declaration's products from the command line.
#include "export/DdjjCli.h"
#include "print/DdjjImprimir.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[]) {
    // Printing lays out text with real fonts, which needs a graphical
    // application; without a display it runs off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    reten::cli::Contexto ctx{out, err, QCoreApplication::applicationDirPath()};

    reten::cli::Programa ddjj;
    reten::cli::registrarComandosExportacion(ddjj);
    ddjj.registerCommand(u"imprimir"_s, u"imprimir --agente NNNNNN --pdf ARCHIVO [--base RUTA]"_s,
                         [](const QStringList &args, reten::cli::Contexto &c) {
                             return reten::ddjjImprimir(args, c.out, c.err, c.carpetaPrograma);
                         });
    return ddjj.run(app.arguments().mid(1), ctx);
}
