#include "DdjjCli.h"

#include "export/Grabar.h"
#include "export/VerificarArchivo.h"

#include "platform/Drives.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "platform/NetworkFolders.h"
#include "platform/Settings.h"
#include "shell/Readiness.h"
#include "store/Database.h"
#include "store/DatabaseFile.h"
#include "store/Declaration.h"
#include "store/Schema.h"
#include "validation/NumericPatterns.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace reten::cli {

namespace {

// Message boxes become lines: the success text on the results stream, the
// rest on the messages stream. A question is answered by `--reemplazar`.
class MensajesConsola : public Messages {
  public:
    MensajesConsola(Contexto &ctx, bool reemplazar) : ctx_(ctx), reemplazar_(reemplazar) {}

    MessageAnswer show(const Message &message, MessageButtons buttons) override {
        const QString &title = message.title;
        QString line = message.text;
        line.replace(u"\n\r"_s, u"\n"_s).replace(u"\r\n"_s, u"\n"_s);
        if (buttons == MessageButtons::YesNo) {
            if (reemplazar_)
                return MessageAnswer::Yes;
            ctx_.err << line << Qt::endl;
            return MessageAnswer::No;
        }
        if (title == GrabarTexto::TituloExito)
            ctx_.out << line << Qt::endl;
        else
            ctx_.err << title << u": "_s << line << Qt::endl;
        return MessageAnswer::Ok;
    }

  private:
    Contexto &ctx_;
    bool reemplazar_;
};

QString baseJuntoAlPrograma(const QString &carpeta) {
    const QString encontrada = ubicarArchivoBase(carpeta);
    return encontrada.isEmpty() ? QDir(carpeta).filePath(NombreArchivoBase) : encontrada;
}

} // namespace

QString sinControles(const QString &value) {
    qsizetype i = 0;
    while (i < value.size() && value[i] != u'\\' && value[i].category() != QChar::Other_Control)
        ++i;
    if (i == value.size())
        return value;
    QString escaped = value.left(i);
    for (; i < value.size(); ++i) {
        const QChar ch = value[i];
        switch (ch.unicode()) {
        case u'\\':
            escaped += u"\\\\"_s;
            break;
        case u'\t':
            escaped += u"\\t"_s;
            break;
        case u'\n':
            escaped += u"\\n"_s;
            break;
        case u'\r':
            escaped += u"\\r"_s;
            break;
        default:
            if (ch.category() == QChar::Other_Control)
                escaped += u"\\x"_s + QString::number(ch.unicode(), 16).rightJustified(2, u'0');
            else
                escaped += ch;
        }
    }
    return escaped;
}

std::optional<Opciones> Opciones::leer(const QStringList &args, const QStringList &conValor,
                                       const QStringList &banderas, Contexto &ctx) {
    Opciones o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (o.valores_.contains(a)) {
            ctx.err << u"Opción repetida: "_s << a << Qt::endl;
            return std::nullopt;
        }
        if (banderas.contains(a)) {
            o.valores_.insert(a, QString());
        } else if (conValor.contains(a)) {
            if (i + 1 >= args.size()) {
                ctx.err << u"Falta el valor de "_s << a << Qt::endl;
                return std::nullopt;
            }
            o.valores_.insert(a, args[++i]);
        } else {
            ctx.err << u"Opción desconocida: "_s << a << Qt::endl;
            return std::nullopt;
        }
    }
    return o;
}

QString rutaBase(const Opciones &opciones, const Contexto &ctx) {
    return opciones.tiene(u"--base"_s) ? opciones.valor(u"--base"_s)
                                       : baseJuntoAlPrograma(ctx.carpetaPrograma);
}

std::optional<QString> baseEnRed(const QString &ruta, const Contexto &ctx) {
    const SystemNetworkFolders real;
    return (ctx.carpetasDeRed ? *ctx.carpetasDeRed : static_cast<const NetworkFolders &>(real))
        .networkFileSystemOf(ruta);
}

std::unique_ptr<Database> abrirBase(const Opciones &opciones, Contexto &ctx, int &salida) {
    const QString ruta = rutaBase(opciones, ctx);
    if (!QFileInfo(ruta).isFile()) {
        ctx.err << u"No existe la base de datos "_s << QDir::toNativeSeparators(ruta) << Qt::endl;
        salida = Salida::ArgumentosInvalidos;
        return nullptr;
    }
    try {
        // Reading and copying work on a network folder; changing the file's
        // format there does not.
        const auto formatUpdate = baseEnRed(ruta, ctx) ? Database::FormatUpdate::Refused
                                                       : Database::FormatUpdate::Allowed;
        auto db = Database::open(ruta, claveBase(), false, formatUpdate);
        if (const QString aviso = db->formatUpdateNotice(); !aviso.isEmpty())
            ctx.err << aviso << Qt::endl;
        return db;
    } catch (const Error &e) {
        const Message m = mensajeDeError(e.number(), e.description());
        ctx.err << m.text << Qt::endl;
        salida = Salida::Falla;
        return nullptr;
    }
}

std::optional<QString> numeroAgente(const Opciones &opciones, Contexto &ctx) {
    if (!opciones.tiene(u"--agente"_s)) {
        ctx.err << u"Falta --agente"_s << Qt::endl;
        return std::nullopt;
    }
    QString numero = opciones.valor(u"--agente"_s);
    if (numero.size() == 7 && numero[5] == u'-')
        numero.remove(5, 1);
    if (numero.size() != 6 || !soloDigitos(numero)) {
        ctx.err << u"Número de agente inválido: "_s << opciones.valor(u"--agente"_s) << Qt::endl;
        return std::nullopt;
    }
    return numero;
}

std::optional<Declaration> declaracionLista(Database &db, const QString &agente,
                                            const QString &modoProceso, Contexto &ctx,
                                            int &salida) {
    Readiness r = checkReadiness(db, agente);
    if (!r.agentFound) {
        ctx.err << u"No existe el agente "_s << agente << Qt::endl;
        salida = Salida::ArgumentosInvalidos;
        return std::nullopt;
    }
    if (!r.ready) {
        ctx.err << readinessRefusalText(modoProceso) << Qt::endl;
        salida = Salida::AgenteIncompleto;
        return std::nullopt;
    }
    return std::move(r.declaration);
}

void Programa::registerCommand(const QString &name, const QString &usage, Subcomando run) {
    comandos_.insert(name, {usage, std::move(run)});
}

void Programa::printUsage(QTextStream &stream) const {
    stream << u"Uso:"_s << Qt::endl;
    for (const Entrada &e : comandos_)
        stream << u"  ddjj "_s << e.usage << Qt::endl;
}

int Programa::run(const QStringList &args, Contexto &ctx) const {
    if (args.isEmpty() || !comandos_.contains(args.first())) {
        if (!args.isEmpty())
            ctx.err << u"Comando desconocido: "_s << args.first() << Qt::endl;
        printUsage(ctx.err);
        return Salida::ArgumentosInvalidos;
    }
    try {
        return comandos_.value(args.first()).run(args.mid(1), ctx);
    } catch (const Error &e) {
        ctx.err << mensajeDeError(e.number(), e.description()).text << Qt::endl;
        return Salida::Falla;
    }
}

int exportar(const QStringList &args, Contexto &ctx) {
    const auto opciones = Opciones::leer(args, {u"--agente"_s, u"--destino"_s, u"--base"_s},
                                         {u"--reemplazar"_s}, ctx);
    if (!opciones)
        return Salida::ArgumentosInvalidos;
    const auto agente = numeroAgente(*opciones, ctx);
    if (!agente)
        return Salida::ArgumentosInvalidos;
    if (!opciones->tiene(u"--destino"_s) || opciones->valor(u"--destino"_s).isEmpty()) {
        ctx.err << u"Falta --destino"_s << Qt::endl;
        return Salida::ArgumentosInvalidos;
    }
    int salida = Salida::Ok;
    const auto db = abrirBase(*opciones, ctx, salida);
    if (!db)
        return salida;
    const auto declaracion = declaracionLista(*db, *agente, ModoProcesoValor::ArmoDkt, ctx, salida);
    if (!declaracion)
        return salida;

    SystemDrives sistema;
    Drives &drives = ctx.drives ? *ctx.drives : sistema;
    MensajesConsola mensajes(ctx, opciones->tiene(u"--reemplazar"_s));
    const QString destino = QDir::cleanPath(opciones->valor(u"--destino"_s));
    switch (Grabar(*declaracion, drives, destino, mensajes).tipo) {
    case ResultadoGrabar::Tipo::Grabado:
        return Salida::Ok;
    case ResultadoGrabar::Tipo::Declinado:
        return Salida::DestinoConDatos;
    case ResultadoGrabar::Tipo::UnidadIlegible:
        return Salida::UnidadIlegible;
    case ResultadoGrabar::Tipo::Fallido:
        break;
    }
    return Salida::Falla;
}

int listar(const QStringList &args, Contexto &ctx) {
    const auto opciones = Opciones::leer(args, {u"--base"_s}, {}, ctx);
    if (!opciones)
        return Salida::ArgumentosInvalidos;
    int salida = Salida::Ok;
    const auto db = abrirBase(*opciones, ctx, salida);
    if (!db)
        return salida;
    // One pass over every agent; each line is written as it is read.
    namespace c = schema::contri;
    forEachAgentReadiness(*db, {c::nro_agente, c::razon_social, c::cuit},
                          [&ctx](const Record &contri, bool listo) {
                              ctx.out << sinControles(contri.text(c::nro_agente)) << u'\t'
                                      << sinControles(contri.text(c::razon_social)) << u'\t'
                                      << sinControles(contri.text(c::cuit)) << u'\t'
                                      << (listo ? u"listo"_s : u"incompleto"_s) << u'\n';
                          });
    ctx.out.flush();
    return Salida::Ok;
}

int verificar(const QStringList &args, Contexto &ctx) {
    const QString uso = u"Uso: ddjj verificar ARCHIVO"_s;
    if (args.size() != 1 || args.first().startsWith(u"--"_s)) {
        ctx.err << uso << Qt::endl;
        return Salida::ArgumentosInvalidos;
    }
    ddjj::Verificacion verificacion;
    try {
        verificacion = ddjj::verificarArchivo(args.first(), ddjj::ProblemasListados);
    } catch (const Error &e) {
        // Missing, not a file, too large or unreadable: nothing was checked.
        ctx.err << e.description() << Qt::endl;
        return Salida::ArgumentosInvalidos;
    }
    for (const QString &problema : ddjj::enLineas(verificacion))
        ctx.out << problema << u'\n';
    ctx.out.flush();
    return verificacion.total == 0 ? Salida::Ok : Salida::ArchivoConProblemas;
}

void registrarComandosExportacion(Programa &programa) {
    programa.registerCommand(
        u"exportar"_s, u"exportar --agente NNNNNN --destino CARPETA [--base RUTA] [--reemplazar]"_s,
        exportar);
    programa.registerCommand(u"listar"_s, u"listar [--base RUTA]"_s, listar);
    programa.registerCommand(u"verificar"_s, u"verificar ARCHIVO"_s, verificar);
}

} // namespace reten::cli
