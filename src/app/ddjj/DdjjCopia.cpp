#include "DdjjCopia.h"

#include "core/Message.h"
#include "files/OwnFiles.h"
#include "platform/Clock.h"
#include "platform/DatabaseLock.h"
#include "platform/ErrorReport.h"
#include "platform/NetworkFolders.h"
#include "platform/Settings.h"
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
const QString UsoRestaurar = u"restaurar ARCHIVO [--base RUTA]"_s;

int uso(Contexto &ctx, const QString &linea) {
    ctx.err << u"Uso: ddjj "_s << linea << Qt::endl;
    return Salida::ArgumentosInvalidos;
}

int falla(Contexto &ctx, const Error &e) {
    ctx.err << mensajeDeError(e.number(), e.description()).text << Qt::endl;
    return Salida::Falla;
}

} // namespace

int copia(const QStringList &args, Contexto &ctx, const Clock &reloj) {
    const auto opciones = Opciones::leer(args, {u"--destino"_s, u"--base"_s}, {}, ctx);
    if (!opciones)
        return uso(ctx, UsoCopia);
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
    if (QFileInfo(ruta).isFile()) {
        switch (candado.reservar(ruta)) {
        case DatabaseLock::Estado::Tomado:
            break;
        case DatabaseLock::Estado::EnUso:
            ctx.err << u"La base de datos "_s << QDir::toNativeSeparators(ruta)
                    << u" está abierta en el programa o se está restaurando otra copia;"
                       " ciérrelo y vuelva a intentar."_s
                    << Qt::endl;
            return Salida::Falla;
        case DatabaseLock::Estado::SinCandado:
            ctx.err << u"No se puede reservar la base de datos "_s << QDir::toNativeSeparators(ruta)
                    << u" para restaurarla: "_s << candado.motivo() << Qt::endl;
            return Salida::Falla;
        }
    }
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

void registrarComandosCopia(Programa &programa, const Clock &reloj) {
    programa.registerCommand(
        u"copia"_s, UsoCopia,
        [&reloj](const QStringList &a, Contexto &c) { return copia(a, c, reloj); },
        u"graba en CARPETA una copia de la base y escribe su ruta"_s);
    programa.registerCommand(u"restaurar"_s, UsoRestaurar, restaurar,
                             u"reemplaza los agentes de la base por los de la copia ARCHIVO"_s);
}

} // namespace reten::cli
