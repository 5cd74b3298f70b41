/*
 * Loads the reference tables from semicolon-separated files and builds new database files around
 * them. loadReferenceData only inserts; replaceReferenceData empties the tables before calling it,
 * and createDatabase calls it on a fresh schema. A new database is filled under a temporary name
 * and renamed onto its path as the last step, after isProgramDatabase has accepted any file
 * already there.
 */
#include "ReferenceData.h"

#include "Database.h"
#include "Schema.h"
#include "core/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

constexpr int FileError = DriveError::PathFileAccess;

// Splits a file into rows of fields. There is no quoting, so a semicolon inside a text starts
// another field; minFields is a lower bound and extra fields are kept.
QList<QStringList> readRows(const QString &path, bool hasHeader, int minFields) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(FileError, u"No se puede leer "_s + path);
    const QString content = QString::fromUtf8(file.readAll());
    QList<QStringList> rows;
    bool first = true;
    for (QString line : content.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // The line end that closes a file leaves an empty last piece, which would otherwise fail
        // the field count. Blank lines before a header are passed over too.
        if (line.isEmpty())
            continue;
        if (first && hasHeader) {
            first = false;
            continue;
        }
        first = false;
        QStringList fields = line.split(u';');
        if (fields.size() < minFields)
            throw Error(FileError, u"Línea mal formada en "_s + path + u": "_s + line);
        rows.append(fields);
    }
    return rows;
}

QVariant textOrNull(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }

} // namespace

// The inserts name no columns, so the order of the values must follow the order of each table's
// columns. Existing rows are not removed, and an error in a later file also undoes the tables
// filled before it.
void loadReferenceData(Database &db, const QString &dataDir) {
    const QDir dir(dataDir);
    Transaction tx(db);

    Statement sociedades = db.prepare(u"INSERT INTO Sociedades VALUES (?1, ?2)"_s);
    for (const QStringList &f : readRows(dir.filePath(u"sociedades.csv"_s), true, 2)) {
        sociedades.reset();
        sociedades.bindAll({f[0], f[1]}).run();
    }

    Statement normas = db.prepare(u"INSERT INTO Normas VALUES (?1, ?2, ?3)"_s);
    for (const QStringList &f : readRows(dir.filePath(u"normas.csv"_s), true, 3)) {
        normas.reset();
        normas.bindAll({f[0], f[1], f[2]}).run();
    }

    // group;sub;short description;long description;  (code = group + sub)
    Statement actividades = db.prepare(u"INSERT INTO Actividades VALUES (?1, ?2)"_s);
    for (const QStringList &f :
         readRows(dir.filePath(u"actividades_f883_fuente.csv"_s), false, 3)) {
        actividades.reset();
        // Group and sub are trimmed before they are joined, so "12 " and "34" make "1234". A
        // fourth field, the long description, is not stored.
        actividades.bindAll({QString(f[0].trimmed() + f[1].trimmed()), f[2].trimmed()}).run();
    }

    Statement facultades = db.prepare(u"INSERT INTO facultades VALUES (?1, ?2)"_s);
    for (const QStringList &f : readRows(dir.filePath(u"facultades.csv"_s), true, 2)) {
        facultades.reset();
        facultades.bindAll({f[0], f[1]}).run();
    }

    Statement nomcal = db.prepare(u"INSERT INTO NOMCAL VALUES (?1, ?2, ?3, ?4, ?5)"_s);
    for (const QStringList &f : readRows(dir.filePath(u"nomcal.csv"_s), true, 5)) {
        nomcal.reset();
        // An empty third field is stored as NULL rather than as an empty text. The last two are
        // stored as integers, and a text that is no number becomes 0.
        nomcal.bindAll({f[0], f[1], textOrNull(f[2]), f[3].toLongLong(), f[4].toLongLong()}).run();
    }
    tx.commit();
}

void replaceReferenceData(Database &db, const QString &dataDir) {
    // Covers both the deletion and the reload, so a bad data file brings the old rows back.
    // loadReferenceData opens a Transaction of its own inside this one, so the class has to allow
    // nesting.
    Transaction tx(db);
    db.execScript(u"DELETE FROM Sociedades; DELETE FROM Normas; DELETE FROM Actividades;"
                  " DELETE FROM facultades; DELETE FROM NOMCAL;"_s);
    loadReferenceData(db, dataDir);
    schema::ensureIndexes(db);
    tx.commit();
}

namespace {

// Whether the file, opened read-only with the key (under the previous
// format's encryption settings when `previousFormat`), has the program's
// tables. Read-only, so that not even a stray journal beside the file is
// rolled into it.
bool hasProgramTables(const QString &path, const QByteArray &key, bool previousFormat) {
    sqlite3 *raw = nullptr;
    const int rc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Takes ownership before the result is checked, because SQLite usually hands out a handle even
    // when opening fails, and that handle must be closed too.
    const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> db(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK)
        return false;
    // A wrong key is an ordinary answer here, so SQLCipher's messages about it are silenced.
    sqlite3_exec(raw, "PRAGMA cipher_log_source = NONE; PRAGMA cipher_log_level = NONE;", nullptr,
                 nullptr, nullptr);
    // Setting the key does not test it; a wrong one shows only when the first page is read, at the
    // prepare below.
    if (sqlite3_key(raw, key.constData(), int(key.size())) != SQLITE_OK)
        return false;
    // Has to come after the key and before the first read, since it changes how the pages are
    // decrypted.
    if (previousFormat && sqlite3_exec(raw, "PRAGMA cipher_compatibility = 3;", nullptr, nullptr,
                                       nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt *stmt = nullptr;
    const char *sql = "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN"
                      " ('contri', 'rubroII', 'rubroIII', 'rubroIV', 'anexo1', 'Sociedades',"
                      " 'Normas', 'Actividades', 'facultades', 'NOMCAL')";
    if (sqlite3_prepare_v2(raw, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return false; // not a database, or another key
    // The 10 is the number of names in the list above; a table added there needs this number
    // raised.
    const bool all = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 10;
    sqlite3_finalize(stmt);
    return all;
}

} // namespace

bool isProgramDatabase(const QString &path, const QString &key) {
    if (!QFileInfo(path).isFile())
        return false;
    const QByteArray keyBytes = key.toUtf8();
    // Each format is tried on a handle of its own, the current one first.
    return hasProgramTables(path, keyBytes, false) || hasProgramTables(path, keyBytes, true);
}

void createDatabase(const QString &path, const QString &key, const QString &dataDir) {
    const QFileInfo target(path);
    // exists() is false for a link that points nowhere, so links are asked about separately; such
    // a link is refused instead of being replaced.
    if ((target.exists() || target.isSymLink()) && !isProgramDatabase(path, key))
        throw Error(FileError, u"El archivo "_s + QDir::toNativeSeparators(path) +
                                   u" no es una base de datos de este programa (o tiene otra "
                                   "clave); no se reemplaza"_s);

    // A name of its own in the same folder, so that the rename replaces at once.
    QByteArray partial = QFile::encodeName(path) + ".XXXXXX";
    // Fills in the X's in place and creates the file, which reserves the name. The descriptor is
    // closed again because the database is opened by path.
    const int fd = ::mkostemp(partial.data(), O_CLOEXEC);
    if (fd < 0)
        throw Error(FileError,
                    u"No se puede crear "_s + QDir::toNativeSeparators(path) + u" en su carpeta"_s);
    ::fchmod(fd, 0644);
    ::close(fd);
    const QString partialPath = QFile::decodeName(partial);
    const auto discard = [&partialPath] {
        for (const QString &suffix : {QString(), u"-journal"_s, u"-wal"_s, u"-shm"_s})
            QFile::remove(partialPath + suffix);
    };
    try {
        {
            // The enclosing block closes the connection before the rename, so no open handle or
            // side file still depends on the temporary name.
            auto db = Database::open(partialPath, key, /*create=*/true);
            schema::createSchema(*db);
            loadReferenceData(*db, dataDir);
        }
        // Within one folder the rename swaps the file in a single step: a reader finds the old
        // database or the complete new one. If the path is a link, the link itself is replaced.
        if (::rename(partial.constData(), QFile::encodeName(path).constData()) != 0)
            throw Error(FileError, u"No se puede crear "_s + QDir::toNativeSeparators(path));
    } catch (...) {
        // Also reached when the rename fails. The connection is already closed by then, so the
        // file and its side files can go.
        discard();
        throw;
    }
}

} // namespace reten
