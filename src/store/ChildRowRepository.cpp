/*
 * Builds and runs the SQL for one child table, limited to one agent's rows or to one row by its
 * rowid. Table and column names go into the statement text from the TableDefinition, while agents,
 * ids and cell values are bound as parameters. Rows come back as a rowid plus a Record in table
 * column order, and that rowid is what row(), contains(), update() and remove() take.
 * listedBefore() repeats in memory the ordering list() asks of the engine, so the two must change
 * together. No method here opens a transaction; a caller that needs several of them to succeed or
 * fail as one must hold it.
 */
#include "ChildRowRepository.h"

#include "Database.h"
#include "RowInserter.h"
#include "Schema.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace reten {

QVector<StoredRow> ChildRowRepository::list(const QString &agent,
                                            const QVector<int> &orderBy) const {
    QStringList order;
    for (int ordinal : orderBy)
        order << schema::quoted(table_.columns.at(ordinal));
    // The rowid as last key settles ties, so rows equal in every `orderBy` column still have one
    // fixed order; ordinals {2, 0} sort by column 2, then column 0, then rowid.
    order << u"rowid"_s;
    const QString sql = u"SELECT rowid, "_s + schema::columnList(table_.columns) + u" FROM "_s +
                        table_.name + u" WHERE "_s + schema::quoted(table_.agentColumn) +
                        u" = ?1 ORDER BY "_s + order.join(u", "_s);
    QVector<StoredRow> rows;
    for (Row &row : db_.query(sql, {agent})) {
        // The rowid was selected ahead of the columns; taking it off the front makes position 0 of
        // the Record the table's column 0 again.
        const qint64 id = row.takeFirst().toLongLong();
        rows.append({id, Record(std::move(row))});
    }
    return rows;
}

// Looks the row up by rowid alone, whoever owns it; contains() is the check that ties an id to an
// agent.
std::optional<StoredRow> ChildRowRepository::row(qint64 id) const {
    std::optional<Row> values = db_.queryOne(u"SELECT "_s + schema::columnList(table_.columns) +
                                                 u" FROM "_s + table_.name + u" WHERE rowid = ?1"_s,
                                             {qlonglong(id)});
    if (!values)
        return std::nullopt;
    return StoredRow{id, Record(std::move(*values))};
}

bool ChildRowRepository::contains(const QString &agent, qint64 id) const {
    const std::optional<Row> found = db_.queryOne(
        u"SELECT EXISTS (SELECT 1 FROM "_s + table_.name + u" WHERE rowid = ?1 AND "_s +
            schema::quoted(table_.agentColumn) + u" = ?2)"_s,
        {qlonglong(id), agent});
    return found && found->value(0).toInt() != 0;
}

namespace {

// The engine's classes of values in its order: null, number, text.
int storageClass(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return 0;
    // Only the types a statement returns for numbers count as numbers: a QVariant holding a plain
    // int would be classed as text.
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
        return 1;
    default:
        return 2;
    }
}

// UTF-16 code units compared as code points: a surrogate (a character past
// U+FFFF) comes after every unit from U+E000 up.
int compareCodePoints(QStringView a, QStringView b) {
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y)
            continue;
        // Below U+D800 unit order is already code point order, so only two units from there up are
        // remapped: U+E000..U+FFFF drop to D800..F7FF and surrogates rise to F800..FFFF. For
        // U+FF5E against U+1F600 (first unit D83D), FF5E becomes F75E and D83D becomes F83D, so
        // U+FF5E comes first.
        if (x >= 0xD800 && y >= 0xD800) {
            x = x >= 0xE000 ? char16_t(x - 0x800) : char16_t(x + 0x2000);
            y = y >= 0xE000 ? char16_t(y - 0x800) : char16_t(y + 0x2000);
        }
        return x < y ? -1 : 1;
    }
    // With one text a prefix of the other, the shorter comes first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compareStored(const QVariant &a, const QVariant &b) {
    const int classA = storageClass(a);
    const int classB = storageClass(b);
    if (classA != classB)
        return classA < classB ? -1 : 1;
    if (classA == 0)
        return 0;
    if (classA == 1) {
        // Two integers are compared as integers because a double cannot tell 9007199254740992 from
        // 9007199254740993.
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) {
            const qlonglong x = a.toLongLong(), y = b.toLongLong();
            return x == y ? 0 : (x < y ? -1 : 1);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x == y ? 0 : (x < y ? -1 : 1);
    }
    return compareCodePoints(a.toString(), b.toString());
}

} // namespace

bool ChildRowRepository::listedBefore(const StoredRow &a, const StoredRow &b,
                                      const QVector<int> &orderBy) {
    for (int ordinal : orderBy) {
        if (const int order = compareStored(a.record.value(ordinal), b.record.value(ordinal)))
            return order < 0;
    }
    // A row is never before itself, which keeps this a strict ordering, as std::sort requires.
    return a.id < b.id;
}

QString ChildRowRepository::anySql(const TableDefinition &table) {
    return u"SELECT EXISTS (SELECT 1 FROM "_s + table.name + u" WHERE "_s +
           schema::quoted(table.agentColumn) + u" = ?1)"_s;
}

bool ChildRowRepository::anyFor(const QString &agent) const {
    const std::optional<Row> row = db_.queryOne(anySql(table_), {agent});
    return row && row->value(0).toInt() != 0;
}

// Parameter numbers follow the position in `ordinals`, not the ordinal itself: {3, 5} compares
// column 3 with ?2 and column 5 with ?3.
QString ChildRowRepository::anyMatchingSql(const TableDefinition &table,
                                           const QVector<int> &ordinals) {
    QString sql = u"SELECT EXISTS (SELECT 1 FROM "_s + table.name + u" WHERE "_s +
                  schema::quoted(table.agentColumn) + u" = ?1"_s;
    for (int i = 0; i < ordinals.size(); ++i)
        sql += u" AND "_s + schema::quoted(table.columns.at(ordinals.at(i))) + u" = ?"_s +
               QString::number(i + 2);
    return sql + u")"_s;
}

// Ordinals and parameters are filled in the same pass so that they stay paired. A null among the
// values makes the answer false, since SQL equality with null is not true for any row.
bool ChildRowRepository::anyMatching(const QString &agent, const ColumnValues &equal) const {
    QVector<int> ordinals;
    Row params{agent};
    for (const auto &[ordinal, value] : equal) {
        ordinals << ordinal;
        params << value;
    }
    Statement statement = db_.prepare(anyMatchingSql(table_, ordinals));
    statement.bindAll(params);
    return statement.step() && statement.value(0).toInt() != 0;
}

// The result row holds the row count at 0, the sums from 1 on and, for a file, the number of rows
// with a value that is not whole after them. With two ordinals that is count, sum, sum, bad rows
// at positions 0 to 3.
std::optional<QVector<qint64>> ChildRowRepository::sums(const QString &agent,
                                                        const QVector<int> &ordinals) const {
    QStringList columns{u"COUNT(*)"_s};
    QStringList notWhole;
    for (int ordinal : ordinals) {
        const QString column = schema::quoted(table_.columns.at(ordinal));
        columns << u"SUM("_s + column + u")"_s;
        // A server's integer columns hold nothing else.
        if (db_.kind() == Database::Kind::File)
            notWhole << u"typeof("_s + column + u") NOT IN ('integer', 'null')"_s;
    }
    if (!notWhole.isEmpty())
        columns << u"SUM("_s + notWhole.join(u" OR "_s) + u")"_s;
    std::optional<Row> row;
    try {
        row = db_.queryOne(u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s + table_.name +
                               u" WHERE "_s + schema::quoted(table_.agentColumn) + u" = ?1"_s,
                           {agent});
    } catch (const Error &error) {
        // The engine stops an integer sum that leaves 64 bits with this text.
        if (error.detail() != u"integer overflow"_s)
            throw;
        throw Error(ErrorNumber::Overflow,
                    u"Un total de "_s + table_.name + u" es demasiado grande"_s, error.detail());
    }
    // An aggregate without GROUP BY answers one row even when nothing matches, so the count is
    // what tells an agent without rows from one whose sums are 0.
    if (!row || row->value(0).toLongLong() == 0)
        return std::nullopt;
    // Must come before the totals are read: a fractional or text value turns the engine's sum into
    // a double, which the loop below would report as an overflow.
    if (!notWhole.isEmpty() && row->value(int(ordinals.size()) + 1).toLongLong() != 0)
        throw Error(ErrorNumber::TypeMismatch,
                    u"Un valor que se suma en "_s + table_.name + u" no es un número entero"_s);
    QVector<qint64> totals;
    for (int i = 1; i <= ordinals.size(); ++i) {
        // A server sums integers without bound; one beyond 64 bits comes back inexact.
        if (row->value(i).typeId() == QMetaType::Double)
            throw Error(ErrorNumber::Overflow,
                        u"Un total de "_s + table_.name + u" es demasiado grande"_s);
        totals << row->value(i).toLongLong(); // a null sum (only nulls) is 0
    }
    return totals;
}

// The new rowid is read from the connection, so no other insert may run on it in between.
qint64 ChildRowRepository::insert(const Row &values) {
    RowInserter(db_, table_).insert(values);
    return db_.lastInsertRowId();
}

// `values` must hold exactly one value per column, because the id's parameter number is taken from
// the list's size: with 5 columns they are ?1 to ?5 and the id is ?6. The agent column is written
// too, so another number there moves the row to that agent.
void ChildRowRepository::update(qint64 id, const Row &values) {
    QStringList assignments;
    for (int i = 0; i < table_.columns.size(); ++i)
        assignments << schema::quoted(table_.columns.at(i)) + u" = ?"_s + QString::number(i + 1);
    Row params = values;
    params << qlonglong(id);
    db_.prepare(u"UPDATE "_s + table_.name + u" SET "_s + assignments.join(u", "_s) +
                u" WHERE rowid = ?"_s + QString::number(params.size()))
        .bindAll(params)
        .run();
    if (db_.changes() == 0)
        throw Error(ErrorNumber::NoCurrentRecord, u"No hay un registro activo en "_s + table_.name);
}

// Unlike update(), an id that is no longer stored is not an error here.
void ChildRowRepository::remove(qint64 id) {
    db_.execute(u"DELETE FROM "_s + table_.name + u" WHERE rowid = ?1"_s, {qlonglong(id)});
}

void ChildRowRepository::removeAllFor(const QString &agent) {
    db_.execute(u"DELETE FROM "_s + table_.name + u" WHERE "_s +
                    schema::quoted(table_.agentColumn) + u" = ?1"_s,
                {agent});
}

// Changes only the agent column, for all the rows of `from` in one statement; having none is not
// an error. It does not check whether `to` already has rows.
void ChildRowRepository::renumber(const QString &from, const QString &to) {
    const QString column = schema::quoted(table_.agentColumn);
    db_.execute(u"UPDATE "_s + table_.name + u" SET "_s + column + u" = ?1 WHERE "_s + column +
                    u" = ?2"_s,
                {to, from});
}

} // namespace reten
