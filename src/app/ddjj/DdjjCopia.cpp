#include "DdjjCopia.h"

#include "core/Message.h"
#include "files/OwnFiles.h"
#include "platform/Clock.h"
#include "platform/DatabaseLock.h"
#include "platform/ErrorReport.h"
#include "platform/NetworkFolders.h"
#include "platform/Settings.h"
#include "shell/AgentGridModel.h"
#include "shell/RestoreCheck.h"
#include "store/Backup.h"
#include "store/Database.h"
#include "store/ServerDatabase.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace reten::cli {

namespace {

const QString UsoCopia = u"copia --destino CARPETA [--base RUTA]"_s;
const QString UsoCopiaAgente = u"copia --agente NNNNNN [--destino CARPETA] [--base RUTA]"_s;
const QString UsoRestaurar = u"restaurar ARCHIVO [--base RUTA]"_s;
const QString UsoIncorporar = u"incorporar ARCHIVO [--base RUTA] [--reemplazar]"_s;

int uso(Contexto &ctx, const QString &linea) {
    ctx.err << u"Uso: ddjj "_s << linea << Qt::endl;
    return Salida::ArgumentosInvalidos;
}

int falla(Contexto &ctx, const Error &e) {
    ctx.err << mensajeDeError(e.number(), e.description()).text << Qt::endl;
    return Salida::Falla;
}

// The base's lock for a command that writes it (`restaurar`, `incorporar`):
// refused (6, after a message) while the program or another such command
// holds it; nullopt once taken.
std::optional<int> reservar(DatabaseLock &candado, const QString &ruta, const QString &para,
                            Contexto &ctx) {
    if (!QFileInfo(ruta).isFile())
        return std::nullopt;
    switch (candado.reservar(ruta)) {
    case DatabaseLock::Estado::Tomado:
        return std::nullopt;
    case DatabaseLock::Estado::EnUso:
        ctx.err << u"La base de datos "_s << QDir::toNativeSeparators(ruta)
                << u" está abierta en el programa o se está restaurando otra copia;"
                   " ciérrelo y vuelva a intentar."_s
                << Qt::endl;
        return Salida::Falla;
    case DatabaseLock::Estado::SinCandado:
        ctx.err << u"No se puede reservar la base de datos "_s << QDir::toNativeSeparators(ruta)
                << u" para "_s << para << u": "_s << candado.motivo() << Qt::endl;
        return Salida::Falla;
    }
    return Salida::Falla;
}

// `copia --agente`: the agent's file in CARPETA (the current folder by default).
int copiaDeAgente(const Opciones &opciones, Contexto &ctx, const Clock &reloj) {
    const auto agente = numeroAgente(opciones, ctx);
    if (!agente)
        return uso(ctx, UsoCopiaAgente);
    const QString carpeta =
        opciones.tiene(u"--destino"_s) ? opciones.valor(u"--destino"_s) : u"."_s;
    if (carpeta.isEmpty()) {
        ctx.err << u"Falta el valor de --destino"_s << Qt::endl;
        return uso(ctx, UsoCopiaAgente);
    }
    if (const auto motivo = files::whyNotAFolder(carpeta)) {
        ctx.err << *motivo << Qt::endl;
        return Salida::ArgumentosInvalidos;
    }
    int salida = Salida::Ok;
    const auto db = abrirBase(opciones, ctx, salida);
    if (!db)
        return salida;
    QString escrita;
    try {
        escrita =
            enviarAgente(*db, *agente,
                         QDir(carpeta).filePath(nombreDeEnvioDeAgente(*agente, reloj.now().date())),
                         claveBase());
    } catch (const Error &e) {
        if (e.number() == ErrorNumber::NoCurrentRecord) {
            ctx.err << e.description() << Qt::endl;
            return Salida::ArgumentosInvalidos;
        }
        return falla(ctx, e);
    }
    ctx.out << QDir::toNativeSeparators(escrita) << Qt::endl;
    return Salida::Ok;
}

} // namespace

int copia(const QStringList &args, Contexto &ctx, const Clock &reloj) {
    const auto opciones =
        Opciones::leer(args, {u"--destino"_s, u"--base"_s, u"--agente"_s}, {}, ctx);
    if (!opciones)
        return uso(ctx, UsoCopia);
    if (opciones->tiene(u"--agente"_s))
        return copiaDeAgente(*opciones, ctx, reloj);
    const QString carpeta = opciones->valor(u"--destino"_s);
    if (carpeta.isEmpty()) {
        ctx.err << u"Falta --destino"_s << Qt::endl;
        return uso(ctx, UsoCopia);
    }
    if (const auto motivo = files::whyNotAFolder(carpeta)) {
        ctx.err << *motivo << Qt::endl;
        return Salida::ArgumentosInvalidos;
    }
    int salida = Salida::Ok;
    const auto db = abrirBase(*opciones, ctx, salida);
    if (!db)
        return salida;
    QString escrita;
    try {
        escrita =
            copiarBase(*db, QDir(carpeta).filePath(nombreDeCopia(reloj.now().date())), claveBase());
    } catch (const Error &e) {
        return falla(ctx, e);
    }
    ctx.out << QDir::toNativeSeparators(escrita) << Qt::endl;
    return Salida::Ok;
}

int restaurar(const QStringList &args, Contexto &ctx) {
    const auto opciones = Opciones::leer(args, {u"--base"_s}, {}, ctx, 1);
    if (!opciones)
        return uso(ctx, UsoRestaurar);
    if (opciones->operandos().isEmpty()) {
        ctx.err << u"Falta el archivo de la copia"_s << Qt::endl;
        return uso(ctx, UsoRestaurar);
    }
    const QString archivo = opciones->operandos().first();
    if (const auto motivo = files::whyNotReadable(archivo)) {
        ctx.err << *motivo << Qt::endl;
        return Salida::ArgumentosInvalidos;
    }
    const QString ruta = rutaBase(*opciones, ctx);
    // A server's data is its administrator's to restore, with the server's
    // own tools, while nobody works on it.
    if (isServerAddress(ruta)) {
        ctx.err << u"Los agentes de "_s << ruta
                << u" están en un servidor: una copia se restaura allí con las herramientas del "
                   "servidor, a cargo de su administrador. No se restauró la copia."_s
                << Qt::endl;
        return Salida::Falla;
    }
    // On a network folder the engine cannot keep another computer out.
    if (const auto red = baseEnRed(ruta, ctx)) {
        ctx.err << networkFolderMessage(ruta, *red) << u" No se restauró la copia."_s << Qt::endl;
        return Salida::Falla;
    }
    // Never under the program's feet: it holds the base's lock while it has
    // the base open, and so does another restore.
    FileDatabaseLock real;
    DatabaseLock &candado = ctx.candado ? *ctx.candado : real;
    if (const auto rechazo = reservar(candado, ruta, u"restaurarla"_s, ctx))
        return *rechazo;
    int salida = Salida::Ok;
    const auto db = abrirBase(*opciones, ctx, salida);
    if (!db)
        return salida;
    RestoreReport informe;
    try {
        informe = restaurarCopia(*db, archivo, claveBase());
    } catch (const Error &e) {
        return falla(ctx, e);
    }
    ctx.out << u"Base restaurada; la anterior quedó en "_s
            << QDir::toNativeSeparators(archivoAnterior(db->path())) << Qt::endl;
    for (const QString &linea : lineasDeRestauracion(informe))
        ctx.out << linea << Qt::endl;
    return Salida::Ok;
}

int incorporar(const QStringList &args, Contexto &ctx, const Clock &reloj) {
    const auto opciones = Opciones::leer(args, {u"--base"_s}, {u"--reemplazar"_s}, ctx, 1);
    if (!opciones)
        return uso(ctx, UsoIncorporar);
    if (opciones->operandos().isEmpty()) {
        ctx.err << u"Falta el archivo del agente"_s << Qt::endl;
        return uso(ctx, UsoIncorporar);
    }
    const QString archivo = opciones->operandos().first();
    if (const auto motivo = files::whyNotReadable(archivo)) {
        ctx.err << *motivo << Qt::endl;
        return Salida::ArgumentosInvalidos;
    }
    const QString ruta = rutaBase(*opciones, ctx);
    if (const auto red = baseEnRed(ruta, ctx)) {
        ctx.err << networkFolderMessage(ruta, *red) << u" No se incorporó el agente."_s << Qt::endl;
        return Salida::Falla;
    }
    // As a restore: an editor of the program must not hold the agent's data
    // as it was.
    FileDatabaseLock real;
    DatabaseLock &candado = ctx.candado ? *ctx.candado : real;
    if (const auto rechazo = reservar(candado, ruta, u"incorporar el agente"_s, ctx))
        return *rechazo;
    int salida = Salida::Ok;
    const auto db = abrirBase(*opciones, ctx, salida);
    if (!db)
        return salida;
    const bool reemplazar = opciones->tiene(u"--reemplazar"_s);
    IncorporationReport informe;
    try {
        informe = incorporarArchivoDeAgente(
            *db, archivo, claveBase(), [reemplazar](const QString &) { return reemplazar; },
            reloj.now().date());
    } catch (const Error &e) {
        return falla(ctx, e);
    }
    const QString agente = AgentGridModel::formatAgentNumber(informe.agent);
    if (informe.declined) {
        ctx.err << u"El agente "_s << agente
                << u" ya está en la base; con --reemplazar se reemplazan todas sus secciones por "
                   "las del archivo."_s
                << Qt::endl;
        return Salida::DestinoConDatos;
    }
    ctx.out << u"Agente "_s << agente << u" incorporado."_s << Qt::endl;
    if (informe.replaced)
        ctx.out << u"El agente como estaba quedó en "_s << QDir::toNativeSeparators(informe.kept)
                << Qt::endl;
    return Salida::Ok;
}

void registrarComandosCopia(Programa &programa, const Clock &reloj) {
    programa.registerCommand(
        u"incorporar"_s, UsoIncorporar,
        [&reloj](const QStringList &a, Contexto &c) { return incorporar(a, c, reloj); },
        u"agrega a la base el agente del archivo ARCHIVO que escribió copia --agente"_s);
    programa.registerCommand(
        u"copia"_s, UsoCopia + u"\n  ddjj "_s + UsoCopiaAgente,
        [&reloj](const QStringList &a, Contexto &c) { return copia(a, c, reloj); },
        u"graba en CARPETA una copia de la base (con --agente, solo la de ese agente) y "
        "escribe su ruta"_s);
    programa.registerCommand(u"restaurar"_s, UsoRestaurar, restaurar,
                             u"reemplaza los agentes de la base por los de la copia ARCHIVO"_s);
}

} // namespace reten::cli
