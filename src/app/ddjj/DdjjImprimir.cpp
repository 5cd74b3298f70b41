/*
 * Carries out `imprimir` as a row of gates: arguments, graphical application, database, readiness,
 * the declaration check and last the drawing. A gate that fails writes its message and returns its
 * own exit code, so no PdfPrinter exists until all of them have passed. registerPrintCommand()
 * ties runPrint() to the command name.
 */
#include "DdjjImprimir.h"

#include "declaration/DeclarationCheck.h"
#include "platform/ErrorReport.h"
#include "print/ImprimirDDJJ.h"
#include "print/PainterPrinter.h"
#include "shell/Readiness.h"
#include "store/Declaration.h"

#include <QCoreApplication>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace reten::cli {

namespace {
const QString &printUsageLine = PrintUsage;

int invalidArguments(Context &ctx) {
    ctx.err << u"Uso: ddjj "_s << printUsageLine << Qt::endl;
    return ExitCode::InvalidArguments;
}
} // namespace

int runPrint(const QStringList &args, Context &ctx) {
    const auto options = Options::read(args, {u"--agente"_s, u"--pdf"_s, u"--base"_s}, {}, ctx);
    if (!options)
        return invalidArguments(ctx);
    const auto agent = agentNumberText(*options, ctx);
    if (!agent)
        return invalidArguments(ctx);
    if (options->value(u"--pdf"_s).isEmpty()) {
        ctx.err << u"Falta --pdf"_s << Qt::endl;
        return invalidArguments(ctx);
    }
    // The cast gives null both without an application object and for a plain QCoreApplication, so
    // either case ends here before any text is laid out.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        ctx.err << u"La impresión necesita una aplicación gráfica"_s << Qt::endl;
        return ExitCode::Failure;
    }
    // openDatabase() and readyDeclaration() return null on failure and leave the exit code in
    // `output`, which is why the null tests below return it.
    int output = ExitCode::Ok;
    const auto db = openDatabase(*options, ctx, output);
    if (!db)
        return output;
    const auto declaration =
        readyDeclaration(*db, *agent, ModoProcesoValor::ListoDdjj, ctx, output);
    if (!declaration)
        return output;
    // A declaration the check refuses leaves no PDF, with export's message.
    if (const auto refusal = reviewDeclaration(*declaration)) {
        ctx.err << refusal->title << u": "_s << refusal->text << Qt::endl;
        return ExitCode::Failure;
    }
    // finish() stays inside the try so that an Error raised while the PDF is completed is reported
    // like one raised while drawing.
    try {
        PdfPrinter pdf(options->value(u"--pdf"_s));
        ImprimirDDJJ(pdf, *declaration);
        pdf.finish();
        return ExitCode::Ok;
    } catch (const Error &e) {
        ctx.err << errorMessage(e.number(), e.description()).text << Qt::endl;
        return ExitCode::Failure;
    }
}

void registerPrintCommand(Program &program) {
    program.registerCommand(u"imprimir"_s, printUsageLine, runPrint, PrintSummary);
}

} // namespace reten::cli
