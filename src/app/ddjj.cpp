// `ddjj`: the declaration's products from the command line.
#include "export/DdjjCli.h"

#include <QCoreApplication>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    reten::cli::Contexto ctx{out, err, QCoreApplication::applicationDirPath()};

    reten::cli::Programa ddjj;
    reten::cli::registrarComandosExportacion(ddjj);
    return ddjj.run(app.arguments().mid(1), ctx);
}
