/*
 * Prepares one insert statement when constructed and runs it again for each row.
 */
#include "RowInserter.h"

#include "Schema.h"

using namespace Qt::StringLiterals;

namespace reten {

namespace {

QString insertSql(const TableDefinition &table, const QStringList &columns) {
    QStringList marks;
    for (int i = 1; i <= columns.size(); ++i)
        marks << u'?' + QString::number(i);
    return u"INSERT INTO "_s + table.name + u" ("_s + schema::columnList(columns) +
           u") VALUES ("_s + marks.join(u", "_s) + u")"_s;
}

} // namespace

RowInserter::RowInserter(Database &db, const TableDefinition &table, const QStringList &columns)
    : statement_(db.prepare(insertSql(table, columns.isEmpty() ? table.columns : columns))) {}

// Values go by position, in the order of the columns chosen at construction. The reset readies the
// statement for new values after the previous run.
void RowInserter::insert(const QVector<QVariant> &values) {
    statement_.reset();
    statement_.bindAll(values);
    statement_.run();
}

} // namespace reten
