// `ddjj`: the declaration's products from the command line.
#include "app/ddjj/DdjjCli.h"
#include "app/ddjj/DdjjCopia.h"
#include "app/ddjj/DdjjMigrar.h"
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
        reten::cli::Consola consola;
        consola.err << u"No se pudo cargar la impresión: "_s << modulo.errorString() << Qt::endl;
        return consola.terminar(reten::cli::Salida::Falla);
    }
    return entrada(argc, argv);
}

// Whether the command is `imprimir`: the first argument that is no option of
// the program's own (they take no value), up to "--" included.
bool esImprimir(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return i + 1 < argc && std::strcmp(argv[i + 1], "imprimir") == 0;
        if (argv[i][0] != '-')
            return std::strcmp(argv[i], "imprimir") == 0;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[]) {
    if (esImprimir(argc, argv))
        return imprimirConModulo(argc, argv);
    QCoreApplication app(argc, argv);
    reten::cli::Consola consola;
    reten::cli::Contexto ctx{consola.out, consola.err, QCoreApplication::applicationDirPath()};

    reten::cli::Programa ddjj;
    reten::cli::registrarComandosExportacion(ddjj);
    const reten::SystemClock reloj;
    reten::cli::registrarComandosCopia(ddjj, reloj);
    reten::cli::registerMigrationCommand(ddjj);
    // `imprimir` is listed in the usage and the help; the module runs it.
    ddjj.registerCommand(u"imprimir"_s, reten::cli::UsoImprimir, {}, reten::cli::ResumenImprimir);
    // The arguments as the system gave them: a file name that is not UTF-8
    // keeps its bytes (QCoreApplication::arguments() would not).
    return consola.terminar(ddjj.run(reten::cli::argumentosDe(argc, argv), ctx));
}
