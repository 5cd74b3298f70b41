#include "ReferenceData.h"

#include "Database.h"
#include "core/Error.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

constexpr int FileError = 75; // path/file access failure

QList<QStringList> readRows(const QString& path, bool hasHeader, int minFields)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(FileError, u"No se puede leer "_s + path);
    const QString content = QString::fromUtf8(file.readAll());
    QList<QStringList> rows;
    bool first = true;
    for (QString line : content.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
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

QVariant textOrNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

} // namespace

void loadReferenceData(Database& db, const QString& dataDir)
{
    const QDir dir(dataDir);
    Transaction tx(db);

    Statement sociedades = db.prepare(u"INSERT INTO Sociedades VALUES (?1, ?2)"_s);
    for (const QStringList& f : readRows(dir.filePath(u"sociedades.csv"_s), true, 2)) {
        sociedades.reset();
        sociedades.bindAll({f[0], f[1]}).run();
    }

    Statement normas = db.prepare(u"INSERT INTO Normas VALUES (?1, ?2, ?3)"_s);
    for (const QStringList& f : readRows(dir.filePath(u"normas.csv"_s), true, 3)) {
        normas.reset();
        normas.bindAll({f[0], f[1], f[2]}).run();
    }

    // group;sub;short description;long description;  (code = group + sub)
    Statement actividades = db.prepare(u"INSERT INTO Actividades VALUES (?1, ?2)"_s);
    for (const QStringList& f :
         readRows(dir.filePath(u"actividades_f883_fuente.csv"_s), false, 3)) {
        actividades.reset();
        actividades.bindAll({QString(f[0].trimmed() + f[1].trimmed()), f[2].trimmed()}).run();
    }

    Statement facultades = db.prepare(u"INSERT INTO facultades VALUES (?1, ?2)"_s);
    for (const QStringList& f : readRows(dir.filePath(u"facultades.csv"_s), true, 2)) {
        facultades.reset();
        facultades.bindAll({f[0], f[1]}).run();
    }

    Statement nomcal = db.prepare(u"INSERT INTO NOMCAL VALUES (?1, ?2, ?3, ?4, ?5)"_s);
    for (const QStringList& f : readRows(dir.filePath(u"nomcal.csv"_s), true, 5)) {
        nomcal.reset();
        nomcal.bindAll({f[0], f[1], textOrNull(f[2]), f[3].toLongLong(), f[4].toLongLong()})
            .run();
    }
    tx.commit();
}

void replaceReferenceData(Database& db, const QString& dataDir)
{
    Transaction tx(db);
    db.execScript(u"DELETE FROM Sociedades; DELETE FROM Normas; DELETE FROM Actividades;"
                  " DELETE FROM facultades; DELETE FROM NOMCAL;"_s);
    loadReferenceData(db, dataDir);
    tx.commit();
}

void createDatabase(const QString& path, const QString& key, const QString& dataDir)
{
    const QString partial = path + u".nuevo"_s;
    QFile::remove(partial);
    {
        auto db = Database::open(partial, key, /*create=*/true);
        schema::createSchema(*db);
        loadReferenceData(*db, dataDir);
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path))
        throw Error(FileError, u"No se puede crear "_s + path);
}

} // namespace reten
