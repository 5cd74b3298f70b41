#include "DdjjCopia.h"

#include "core/Message.h"
#include "platform/Clock.h"
#include "platform/ErrorReport.h"
#include "platform/Settings.h"
#include "store/Backup.h"
#include "store/Database.h"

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
    if (!QFileInfo(carpeta).isDir()) {
        ctx.err << u"No existe la carpeta "_s << QDir::toNativeSeparators(carpeta) << Qt::endl;
        return Salida::ArgumentosInvalidos;
    }
    int salida = Salida::Ok;
    const auto db = abrirBase(*opciones, ctx, salida);
    if (!db)
        return salida;
    const QString destino = QDir(carpeta).filePath(nombreDeCopia(reloj.now().date()));
    try {
        copiarBase(*db, destino, claveBase());
    } catch (const Error &e) {
        return falla(ctx, e);
    }
    ctx.out << QDir::toNativeSeparators(destino) << Qt::endl;
    return Salida::Ok;
}

int restaurar(const QStringList &args, Contexto &ctx) {
    if (args.isEmpty() || args.first().startsWith(u"--"_s)) {
        ctx.err << u"Falta el archivo de la copia"_s << Qt::endl;
        return uso(ctx, UsoRestaurar);
    }
    const QString archivo = args.first();
    const auto opciones = Opciones::leer(args.mid(1), {u"--base"_s}, {}, ctx);
    if (!opciones)
        return uso(ctx, UsoRestaurar);
    if (!QFileInfo(archivo).isFile()) {
        ctx.err << u"No existe el archivo "_s << QDir::toNativeSeparators(archivo) << Qt::endl;
        return Salida::ArgumentosInvalidos;
    }
    int salida = Salida::Ok;
    const auto db = abrirBase(*opciones, ctx, salida);
    if (!db)
        return salida;
    const QString base = db->path();
    try {
        restaurarBase(*db, archivo, claveBase());
    } catch (const Error &e) {
        return falla(ctx, e);
    }
    ctx.out << u"Base restaurada; la anterior quedó en "_s
            << QDir::toNativeSeparators(archivoAnterior(base)) << Qt::endl;
    return Salida::Ok;
}

void registrarComandosCopia(Programa &programa, const Clock &reloj) {
    programa.registerCommand(u"copia"_s, UsoCopia, [&reloj](const QStringList &a, Contexto &c) {
        return copia(a, c, reloj);
    });
    programa.registerCommand(u"restaurar"_s, UsoRestaurar, restaurar);
}

} // namespace reten::cli
