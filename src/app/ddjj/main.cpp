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
int printWithModule(int argc, char *argv[]) {
    const QString folder = QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).absolutePath();
    QLibrary modulo(QDir(folder).filePath(u"modulos/ddjj_imprimir"_s));
    const auto entry =
        reinterpret_cast<int (*)(int, char *[])>(modulo.resolve("reten_ddjj_imprimir"));
    if (!entry) {
        reten::cli::Console console;
        console.err << u"No se pudo cargar la impresión: "_s << modulo.errorString() << Qt::endl;
        return console.finish(reten::cli::ExitCode::Failure);
    }
    return entry(argc, argv);
}

// Whether the command is `imprimir`: the first argument that is no option of
// the program's own (they take no value), up to "--" included.
bool isPrint(int argc, char *argv[]) {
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
    if (isPrint(argc, argv))
        return printWithModule(argc, argv);
    QCoreApplication app(argc, argv);
    reten::cli::Console console;
    reten::cli::Context ctx{console.out, console.err, QCoreApplication::applicationDirPath()};

    reten::cli::Program ddjj;
    const reten::SystemClock clock;
    reten::cli::registerCommands(ddjj, clock);
    // `imprimir` is listed in the usage and the help; the module runs it.
    ddjj.registerCommand(u"imprimir"_s, reten::cli::PrintUsage, {}, reten::cli::PrintSummary);
    // The arguments as the system gave them: a file name that is not UTF-8
    // keeps its bytes (QCoreApplication::arguments() would not).
    return console.finish(ddjj.run(reten::cli::argumentsOf(argc, argv), ctx));
}
