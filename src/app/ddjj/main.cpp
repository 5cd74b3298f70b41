// `ddjj`: the declaration's products from the command line.
#include "app/ddjj/DdjjCli.h"
#include "app/ddjj/DdjjCopia.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// `imprimir` runs in the module modulos/ddjj_imprimir beside the program,
// loaded only now: the painting libraries it needs stay out of the other
// commands. (A folder of its own: a shared object right in the programs'
// folder under /usr/lib would make the package run ldconfig for nothing.)
int imprimirConModulo(int argc, char *argv[]) {
    const QString carpeta = QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).absolutePath();
    QLibrary modulo(QDir(carpeta).filePath(u"modulos/ddjj_imprimir"_s));
    const auto entrada =
        reinterpret_cast<int (*)(int, char *[])>(modulo.resolve("reten_ddjj_imprimir"));
    if (!entrada) {
        QTextStream(stderr) << u"No se pudo cargar la impresión: "_s << modulo.errorString()
                            << Qt::endl;
        return reten::cli::Salida::Falla;
    }
    return entrada(argc, argv);
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "imprimir") == 0)
        return imprimirConModulo(argc, argv);
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    reten::cli::Contexto ctx{out, err, QCoreApplication::applicationDirPath()};

    reten::cli::Programa ddjj;
    reten::cli::registrarComandosExportacion(ddjj);
    const reten::SystemClock reloj;
    reten::cli::registrarComandosCopia(ddjj, reloj);
    // `imprimir` is listed in the usage; the module runs it.
    ddjj.registerCommand(u"imprimir"_s, reten::cli::UsoImprimir, {});
    return ddjj.run(QCoreApplication::arguments().mid(1), ctx);
}
