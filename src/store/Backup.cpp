#include "Backup.h"

#include "Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

constexpr int ErrorDeCopia = 3049;

[[noreturn]] void fallaDeArchivo(const QString &archivo, const QString &causa) {
    throw Error(ErrorDeCopia,
                u"No se puede escribir "_s + QDir::toNativeSeparators(archivo) + u": "_s + causa);
}

// A name beside `archivo` that no file has.
QString temporalJunto(const QString &archivo) {
    for (int i = 0;; ++i) {
        const QString candidato = archivo + u".tmp"_s + QString::number(i);
        if (!QFileInfo::exists(candidato))
            return candidato;
    }
}

void renombrar(const QString &desde, const QString &hacia) {
    if (::rename(QFile::encodeName(desde).constData(), QFile::encodeName(hacia).constData()) != 0)
        fallaDeArchivo(hacia, QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

QString nombreDeCopia(const QDate &dia) {
    return u"RETEN-"_s + dia.toString(u"yyyy-MM-dd"_s) + u".MDB"_s;
}

QString archivoAnterior(const QString &base) { return base + u".anterior"_s; }

namespace {

// Copies every page of `origen` into `destino` in one step of the engine's
// online backup, waiting while another connection holds a lock.
void volcar(Database &origen, Database &destino) {
    sqlite3_backup *backup = sqlite3_backup_init(destino.handle(), "main", origen.handle(), "main");
    if (!backup)
        destino.fail(sqlite3_extended_errcode(destino.handle()));
    // Page by page; a writer holding the file makes the step wait and retry,
    // a write in between restarts the copy from the new state.
    int rc = SQLITE_OK;
    int esperas = 0;
    do {
        rc = sqlite3_backup_step(backup, 256);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (++esperas * 10 > Database::defaultBusyTimeoutMs)
                break;
            QThread::msleep(10);
        }
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        destino.fail(rc);
}

} // namespace

void copiarBase(Database &origen, const QString &destino, const QString &clave) {
    const QString temporal = temporalJunto(destino);
    try {
        volcar(origen, *Database::open(temporal, clave, true));
        renombrar(temporal, destino);
    } catch (...) {
        QFile::remove(temporal);
        QFile::remove(temporal + u"-journal"_s);
        throw;
    }
}

void restaurarBase(Database &base, const QString &copia, const QString &clave) {
    if (!QFileInfo(copia).isFile())
        throw Error(ErrorDeCopia, u"No existe el archivo "_s + QDir::toNativeSeparators(copia));
    // Opens with the key (Error 3029 or 3049 otherwise) and is whole.
    const auto origen = Database::open(copia, clave);
    const bool delPrograma =
        origen->exists(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1"_s,
                       {u"contri"_s}) &&
        origen->queryOne(u"PRAGMA quick_check"_s).value_or(Row{}).value(0).toString() == u"ok"_s;
    if (!delPrograma)
        throw Error(ErrorDeCopia, u"El archivo "_s + QDir::toNativeSeparators(copia) +
                                      u" no es una copia de la base de datos del programa"_s);
    copiarBase(base, archivoAnterior(base.path()), clave);
    volcar(*origen, base);
}

} // namespace reten
