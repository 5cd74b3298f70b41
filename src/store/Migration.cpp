/*
 * Copies the program's tables from one database to another and proves the copy by counting.
 * migrateRows first makes or empties the destination tables, then has copyTable stream each one in
 * batches and compares the counts before going on to the next. All writes share one transaction on
 * the destination, and the source is only read.
 */
#include "Migration.h"

#include "Database.h"
#include "Schema.h"

using namespace Qt::StringLiterals;

namespace reten {

namespace {

// Rows sent in one statement to a server: fewer round trips, and far fewer
// than the 65535 values a statement may carry.
constexpr int rowsPerInsert = 200;

bool hasTable(Database &db, const QString &name) {
    // to_regclass yields NULL for an unknown name, so there is one row to read whether or not the
    // table exists.
    if (db.kind() == Database::Kind::Server)
        return db.queryOne(u"SELECT to_regclass(?1) IS NOT NULL"_s, {name.toLower()})
            ->value(0)
            .toBool();
    // SQLite keeps a table's name as it was written but matches it in any case, hence NOCASE.
    return db.exists(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 "
                     "COLLATE NOCASE"_s,
                     {name});
}

// Parameters are numbered straight through the tuples: two rows of three fields give (?1, ?2, ?3),
// (?4, ?5, ?6), which lets a flat list of values be bound in reading order.
QString insertSql(const schema::TableShape &table, int rows) {
    const int n = int(table.fields.size());
    QStringList tuples;
    for (int r = 0; r < rows; ++r) {
        QStringList marks;
        for (int i = 1; i <= n; ++i)
            marks << u'?' + QString::number(r * n + i);
        tuples << u'(' + marks.join(u", "_s) + u')';
    }
    return u"INSERT INTO "_s + table.name + u" ("_s + schema::columnList(table.fields) +
           u") VALUES "_s + tuples.join(u", "_s);
}

void copyTable(Database &from, Database &to, const schema::TableShape &table) {
    Statement read = from.prepare(u"SELECT "_s + schema::columnList(table.fields) + u" FROM "_s +
                                  table.name + u" ORDER BY rowid"_s);
    const int n = int(table.fields.size());
    QVector<QVariant> batch;
    batch.reserve(n * rowsPerInsert);
    // Prepared at the first full batch and reused after that; a table with fewer than 200 rows
    // never needs it.
    std::optional<Statement> full;
    const auto flush = [&] {
        // With 450 rows this runs for 200, 200 and 50, the last through a statement of its own
        // size. After exactly 400 rows the closing call finds nothing and returns.
        const int rows = int(batch.size()) / n;
        if (rows == 0)
            return;
        if (rows == rowsPerInsert) {
            if (!full)
                full.emplace(to.prepare(insertSql(table, rowsPerInsert)));
            full->reset();
            full->bindAll(batch).run();
        } else {
            to.prepare(insertSql(table, rows)).bindAll(batch).run();
        }
        batch.clear();
    };
    while (read.step()) {
        for (int i = 0; i < n; ++i)
            batch.append(read.value(i));
        if (batch.size() == n * rowsPerInsert)
            flush();
    }
    flush();
}

} // namespace

// The name goes into the SQL as it stands, so it must be a known table name, not typed text.
qint64 rowCount(Database &db, const QString &table) {
    return db.queryOne(u"SELECT count(*) FROM "_s + table)->value(0).toLongLong();
}

MigrationReport migrateRows(Database &from, Database &to, const std::function<void()> &check) {
    // Opened before the tables are made, so that their creation belongs to the same transaction as
    // the rows.
    Transaction tx(to);
    const QVector<schema::TableShape> &tables = schema::programTables();
    // The first table answers for the whole schema: its presence means no table is created, and
    // its rows mean the destination is in use.
    if (!hasTable(to, tables.front().name)) {
        schema::createSchema(to);
    } else {
        if (rowCount(to, tables.front().name) > 0)
            throw Error(ErrorNumber::DuplicateKey,
                        u"La base de destino ya tiene agentes; los agentes se pasan a una base "
                        "vacía"_s);
        // Tables made beforehand, empty of agents: the file's rows replace
        // whatever reference rows they have.
        for (const schema::TableShape &t : tables)
            to.execute(u"DELETE FROM "_s + t.name);
    }
    MigrationReport report;
    for (const schema::TableShape &t : tables) {
        copyTable(from, to, t);
        const qint64 there = rowCount(to, t.name);
        const qint64 here = rowCount(from, t.name);
        if (there != here)
            throw Error(ErrorNumber::GraveError,
                        u"La tabla "_s + t.name + u" quedó con "_s + QString::number(there) +
                            u" filas de "_s + QString::number(here) + u"; no se pasó nada"_s);
        report.rows.append({t.name, here});
    }
    // Runs while the transaction is still open, so it has to read the new rows through the
    // destination's own connection. An empty function is skipped, since calling it would throw.
    if (check)
        check();
    tx.commit();
    return report;
}

} // namespace reten
