/*
 * Prints one agent's declaration to a PDF from the command line and reports the outcome as an exit
 * code. Control runs through gates in a fixed order: options, kind of application, database file,
 * then the agent's readiness, and drawing starts only after the last of them. The readiness check
 * also hands over the declaration that is drawn, so the data is not looked up again here. Messages
 * go to `err`; `out` stays unused.
 */
#include "DdjjImprimir.h"

#include "ImprimirDDJJ.h"
#include "PainterPrinter.h"
#include "platform/Settings.h"
#include "shell/Readiness.h"
#include "store/Variables_Def.h"
#include "store/errores1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

const QString uso = u"Uso: ddjj imprimir --agente NNNNNN --pdf ARCHIVO [--base RUTA]"_s;

struct Opciones {
    QString agente;
    QString pdf;
    QString base;
};

// Reads the options; an empty error text means they are valid.
QString leerOpciones(const QStringList &args, Opciones &o) {
    // Options come in name and value pairs, so a turn consumes two arguments: the `++i` at the
    // store steps over the value. A repeated option overwrites the earlier one.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &nombre = args[i];
        QString *destino = nullptr;
        if (nombre == u"--agente"_s)
            destino = &o.agente;
        else if (nombre == u"--pdf"_s)
            destino = &o.pdf;
        else if (nombre == u"--base"_s)
            destino = &o.base;
        else
            return u"Opción desconocida: "_s + nombre;
        // An explicit empty value counts as missing. An empty member of `o` therefore means "not
        // given", which the checks below and the default for --base rely on.
        if (i + 1 >= args.size() || args[i + 1].isEmpty())
            return u"Falta el valor de "_s + nombre;
        *destino = args[++i];
    }
    if (o.agente.isEmpty())
        return u"Falta --agente"_s;
    if (o.pdf.isEmpty())
        return u"Falta --pdf"_s;
    // The number as stored (six digits) or as shown ("00000-0").
    static const QRegularExpression mostrado(u"^(\\d{5})-(\\d)$"_s);
    // Turns the shown form into the stored one before the format check: "01234-5" becomes
    // "012345".
    if (const auto m = mostrado.match(o.agente); m.hasMatch())
        o.agente = m.captured(1) + m.captured(2);
    static const QRegularExpression guardado(u"^\\d{6}$"_s);
    if (!guardado.match(o.agente).hasMatch())
        return u"Número de agente inválido: "_s + o.agente;
    return QString();
}

// RETEN.MDB in the folder, its name in any letter case.
QString baseJuntoAlPrograma(const QString &carpeta) {
    const QDir dir(carpeta);
    // Names are compared one by one because a case-sensitive file system would not find
    // "reten.mdb" under the upper-case name.
    for (const QString &nombre : dir.entryList(QDir::Files))
        if (nombre.compare(u"RETEN.MDB"_s, Qt::CaseInsensitive) == 0)
            return dir.filePath(nombre);
    // Without a match the usual name is still returned, so the caller's file check fails with a
    // message that says where the database was expected.
    return dir.filePath(u"RETEN.MDB"_s);
}

} // namespace

int ddjjImprimir(const QStringList &args, QTextStream &out, QTextStream &err,
                 const QString &carpetaPrograma) {
    Q_UNUSED(out);
    Opciones o;
    if (const QString problema = leerOpciones(args, o); !problema.isEmpty()) {
        err << problema << u'\n' << uso << u'\n';
        err.flush();
        return SalidaDdjj::ArgumentosInvalidos;
    }
    // The cast gives null for a plain QCoreApplication and also when no application object exists.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        err << u"La impresión necesita una aplicación gráfica"_s << u'\n';
        err.flush();
        return SalidaDdjj::Fallo;
    }
    if (o.base.isEmpty())
        o.base = baseJuntoAlPrograma(
            carpetaPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : carpetaPrograma);
    if (!QFileInfo(o.base).isFile()) {
        err << u"No existe la base de datos "_s << QDir::toNativeSeparators(o.base) << u'\n';
        err.flush();
        return SalidaDdjj::ArgumentosInvalidos;
    }

    // Opening, checking and drawing share one try block, so an Error from any of them ends as
    // Fallo with its message. Other exception types pass on to the caller.
    try {
        Variables vars;
        vars.ModoProceso = ModoProcesoValor::ListoDdjj;
        vars.BaseDatos = Database::open(o.base, claveBase());
        vars.BaseAbierta = u"SI"_s;
        const Readiness listo = verificarCarga(*vars.BaseDatos, o.agente);
        if (!listo.agentFound) {
            err << u"No existe el agente "_s << o.agente << u'\n';
            err.flush();
            return SalidaDdjj::ArgumentosInvalidos;
        }
        if (!listo.ready) {
            err << readinessRefusalText(vars.ModoProceso) << u'\n';
            err.flush();
            return SalidaDdjj::DatosIncompletos;
        }
        // The printer is created after both refusals above, so a refused agent never gets as far
        // as the PDF.
        PdfPrinter pdf(o.pdf);
        ImprimirDDJJ(pdf, *listo.declaration, vars);
        pdf.finish();
        return SalidaDdjj::Exito;
    } catch (const Error &e) {
        err << mensajeDeError(e.number(), e.description()).text << u'\n';
        err.flush();
        return SalidaDdjj::Fallo;
    }
}

} // namespace reten
