/*
 * Lookups and duplicate checks over the rubro tables and the reference rows they point to. The
 * checks build their SQL from the schema's field lists and can leave out one row, so that a stored
 * row is not taken for a duplicate of itself. The regime queries share one select that adds the
 * Norma text to each rubroIII row.
 */
#include "RubroQueries.h"

#include "Schema.h"
#include "Tables.h"

using namespace Qt::StringLiterals;

namespace reten::rubros {

namespace {

QString column(const QStringList &fields, int ordinal) {
    return schema::quoted(fields.at(ordinal));
}

// "AND rowid <> ?n" when a row is left out, with its parameter appended.
QString except(std::optional<qint64> id, int marker, Row &params) {
    // With no row to leave out, the SQL gains nothing and the parameters stay as they are.
    if (!id)
        return {};
    // The marker must be one more than the number of parameters already there: after agent and
    // code, the id is ?3.
    params << qlonglong(*id);
    return u" AND rowid <> ?"_s + QString::number(marker);
}

// EXISTS gives one row holding 0 or 1, and the engine can stop at the first match.
bool exists(Database &db, const QString &sql, const Row &params) {
    Statement statement = db.prepare(u"SELECT EXISTS ("_s + sql + u")"_s);
    statement.bindAll(params);
    return statement.step() && statement.value(0).toInt() != 0;
}

} // namespace

std::optional<Row> actividad(Database &db, const QString &code) {
    // When several rows share a code, the one stored first is returned.
    return db.queryOne(u"SELECT [Codigo], [Descripcion] FROM Actividades WHERE [Codigo] = ?1 "
                       u"ORDER BY rowid LIMIT 1"_s,
                       {code});
}

std::optional<Row> norma(Database &db, const QString &code) {
    return db.queryOne(u"SELECT [Codigo], [Norma], [descripcion_norma] FROM Normas "
                       u"WHERE [Codigo] = ?1 ORDER BY rowid LIMIT 1"_s,
                       {code});
}

bool hasActivity(Database &db, const QString &agent, const QString &code,
                 std::optional<qint64> exceptRow) {
    namespace f = schema::rubroII;
    const QStringList &fields = schema::rubroIIFields();
    Row params{agent, code};
    // Building this text may also append to params, so it has to be finished before the values are
    // bound.
    const QString sql = u"SELECT 1 FROM "_s + tables::rubroII().name + u" WHERE "_s +
                        column(fields, f::NroAgente) + u" = ?1 AND "_s +
                        column(fields, f::CodigoActividad) + u" = ?2"_s +
                        except(exceptRow, 3, params);
    return exists(db, sql, params);
}

// The regime and the disposition must both match; the same regime under another disposition is no
// duplicate.
bool hasRegime(Database &db, const QString &agent, const QString &regimen,
               const QString &disposicion, std::optional<qint64> exceptRow) {
    namespace f = schema::rubroIII;
    const QStringList &fields = schema::rubroIIIFields();
    Row params{agent, regimen, disposicion};
    const QString sql = u"SELECT 1 FROM "_s + tables::rubroIII().name + u" WHERE "_s +
                        column(fields, f::NroAgente) + u" = ?1 AND "_s +
                        column(fields, f::Regimen) + u" = ?2 AND "_s +
                        column(fields, f::Disposicion) + u" = ?3"_s + except(exceptRow, 4, params);
    return exists(db, sql, params);
}

std::optional<qint64> memberWithDocument(Database &db, const QString &agent, qint64 nrodoc,
                                         std::optional<qint64> exceptRow) {
    namespace f = schema::rubroIV;
    const QStringList &fields = schema::rubroIVFields();
    // The agent's number is matched against nro_exento, which is this table's agent column.
    Row params{agent, nrodoc};
    // Compared as numbers, whatever storage class another program gave the value.
    const QString sql = u"SELECT rowid FROM "_s + tables::rubroIV().name + u" WHERE "_s +
                        column(fields, f::nro_exento) + u" = ?1 AND CAST("_s +
                        column(fields, f::nrodoc) + u" AS INTEGER) = ?2"_s +
                        except(exceptRow, 3, params) + u" ORDER BY rowid LIMIT 1"_s;
    // Gives the id of the first match instead of a yes or no, so the caller can find the row
    // concerned. In SQLite the cast turns a stored text "00123" into 123, while a NULL stays NULL
    // and never matches.
    Statement statement = db.prepare(sql);
    statement.bindAll(params);
    if (!statement.step())
        return std::nullopt;
    return statement.value(0).toLongLong();
}

namespace {

// The rubroIII rows that `where` (on r) selects whose Disposicion is a Normas
// code, ordered by Regimen (then stored order), each with the Norma added.
QVector<StoredRow> regimesWithNormaWhere(Database &db, const QString &where, Params params) {
    namespace f = schema::rubroIII;
    // The Norma is selected right after the table's own fields, so its position must equal their
    // count; a field added without moving it stops the build.
    static_assert(normaOfRegime == f::FieldCount);
    const QStringList &fields = schema::rubroIIIFields();
    // Fields are taken in schema order, so their ordinals serve as positions in the record. The
    // Norma comes from a subselect because a join would repeat a regime for every Normas row with
    // its code.
    QStringList selected;
    for (const QString &field : fields)
        selected << u"r."_s + schema::quoted(field);
    // A disposition held by several Normas rows shows the first one's Norma.
    const QString sql = u"SELECT r.rowid, "_s + selected.join(u", "_s) +
                        u", (SELECT n.[Norma] FROM Normas n WHERE n.[Codigo] = r."_s +
                        column(fields, f::Disposicion) + u" ORDER BY n.rowid LIMIT 1) FROM "_s +
                        tables::rubroIII().name + u" r WHERE "_s + where +
                        u" AND EXISTS (SELECT 1 FROM Normas n WHERE n.[Codigo] = r."_s +
                        column(fields, f::Disposicion) + u") ORDER BY r."_s +
                        column(fields, f::Regimen) + u", r.rowid"_s;
    QVector<StoredRow> rows;
    for (Row &row : db.query(sql, params)) {
        // Taking the row id off the front shifts the rest into place: a row of 7, field 0, field 1
        // and so on becomes id 7 with field 0 at position 0.
        const qint64 id = row.takeFirst().toLongLong();
        rows.append({id, Record(std::move(row))});
    }
    return rows;
}

} // namespace

QVector<StoredRow> regimesWithNorma(Database &db, const QString &agent) {
    // The condition must name its columns through r, and its parameter numbers must match the list
    // passed beside it.
    return regimesWithNormaWhere(
        db, u"r."_s + column(schema::rubroIIIFields(), schema::rubroIII::NroAgente) + u" = ?1"_s,
        {agent});
}

std::optional<StoredRow> regimeWithNorma(Database &db, qint64 id) {
    // A row id is unique, so there is one row at most. None comes back when the id is unknown, and
    // also when the row exists but its Disposicion is not in Normas.
    const QVector<StoredRow> rows = regimesWithNormaWhere(db, u"r.rowid = ?1"_s, {qlonglong(id)});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

} // namespace reten::rubros
