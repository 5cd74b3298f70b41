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
const QString &usoImprimir = UsoImprimir;

int argumentosInvalidos(Contexto &ctx) {
    ctx.err << u"Uso: ddjj "_s << usoImprimir << Qt::endl;
    return Salida::ArgumentosInvalidos;
}
} // namespace

int imprimir(const QStringList &args, Contexto &ctx) {
    const auto opciones = Opciones::leer(args, {u"--agente"_s, u"--pdf"_s, u"--base"_s}, {}, ctx);
    if (!opciones)
        return argumentosInvalidos(ctx);
    const auto agente = numeroAgente(*opciones, ctx);
    if (!agente)
        return argumentosInvalidos(ctx);
    if (opciones->valor(u"--pdf"_s).isEmpty()) {
        ctx.err << u"Falta --pdf"_s << Qt::endl;
        return argumentosInvalidos(ctx);
    }
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        ctx.err << u"La impresión necesita una aplicación gráfica"_s << Qt::endl;
        return Salida::Falla;
    }
    int salida = Salida::Ok;
    const auto db = abrirBase(*opciones, ctx, salida);
    if (!db)
        return salida;
    const auto declaracion =
        declaracionLista(*db, *agente, ModoProcesoValor::ListoDdjj, ctx, salida);
    if (!declaracion)
        return salida;
    // A declaration the check refuses leaves no PDF, with export's message.
    if (const auto rechazo = reviewDeclaration(*declaracion)) {
        ctx.err << rechazo->title << u": "_s << rechazo->text << Qt::endl;
        return Salida::Falla;
    }
    // What the form has no room for is said, and the PDF is written all the same.
    for (const QString &linea : printOverflowLines(*declaracion))
        ctx.err << linea << Qt::endl;
    try {
        PdfPrinter pdf(opciones->valor(u"--pdf"_s));
        ImprimirDDJJ(pdf, *declaracion);
        pdf.finish();
        return Salida::Ok;
    } catch (const Error &e) {
        ctx.err << mensajeDeError(e.number(), e.description()).text << Qt::endl;
        return Salida::Falla;
    }
}

void registrarComandoImpresion(Programa &programa) {
    programa.registerCommand(u"imprimir"_s, usoImprimir, imprimir, ResumenImprimir);
}

} // namespace reten::cli
