/*
 * Builds and runs the SQL that reads, adds, changes and deletes an agent's row in contri. Reads
 * and the delete share one FROM and WHERE tail, while the writes assemble their column lists and
 * numbered parameters from ordinals or names. Column names go into the SQL text and values are
 * bound, so names must come from the program's own table definitions. Work on child tables is
 * handed to a ChildRowRepository made for each table.
 */
#include "AgentRepository.h"

#include "ChildRowRepository.h"
#include "Database.h"
#include "Schema.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

// Starts with a space so that it can follow a select list or a bare DELETE. Statements ending in
// it take the agent number as ?1.
const QString byNumber = u" FROM contri WHERE [nro_agente] = ?1"_s;

QString columnName(int ordinal) { return schema::quoted(tables::contri().columns.at(ordinal)); }

} // namespace

QString AgentRepository::loadColumnsSql(const QStringList &names) {
    return u"SELECT "_s + schema::columnList(names) + byNumber;
}

std::optional<Record> AgentRepository::load(const QString &agent) const {
    // Asks for the columns in table order, so a field's ordinal is also its position in the
    // record.
    return loadColumns(agent, tables::contri().columns);
}

std::optional<Record> AgentRepository::loadColumns(const QString &agent,
                                                   const QStringList &names) const {
    if (auto row = db_.queryOne(loadColumnsSql(names), {agent}))
        return Record(std::move(*row));
    return std::nullopt;
}

bool AgentRepository::exists(const QString &agent) const {
    return db_.exists(u"SELECT 1"_s + byNumber, {agent});
}

bool AgentRepository::existsWithCuit(const QString &cuit) const {
    return db_.exists(u"SELECT 1 FROM contri WHERE [cuit] = ?1"_s, {cuit});
}

bool AgentRepository::existsWithGrossIncomeNumber(const QString &nroIbCm) const {
    return db_.exists(u"SELECT 1 FROM contri WHERE [nro_ib_cm] = ?1"_s, {nroIbCm});
}

QString AgentRepository::agentType(const QString &agent) const {
    const std::optional<Row> row = db_.queryOne(u"SELECT [tipo_cont]"_s + byNumber, {agent});
    return row ? row->value(0).toString() : QString();
}

bool AgentRepository::hasNorm(const QString &agent) const {
    const std::optional<Row> row = db_.queryOne(u"SELECT [norma]"_s + byNumber, {agent});
    return row && !row->value(0).isNull();
}

void AgentRepository::insert(const ColumnValues &values) {
    QStringList names, marks;
    QVector<QVariant> params;
    for (const auto &[ordinal, value] : values) {
        names << columnName(ordinal);
        params << value;
        // The size is read after the append, so numbering starts at ?1 and each mark matches its
        // value's place in params.
        marks << u'?' + QString::number(params.size());
    }
    db_.prepare(u"INSERT INTO contri ("_s + names.join(u", "_s) + u") VALUES ("_s +
                marks.join(u", "_s) + u")"_s)
        .bindAll(params)
        .run();
}

void AgentRepository::update(const QString &agent, const ColumnValues &values) {
    // An UPDATE that matches no row is not an SQL error, so the missing agent has to be detected
    // first. This also throws when values is empty.
    if (!exists(agent))
        throw Error(ErrorNumber::NoCurrentRecord,
                    u"No hay un registro activo para el agente "_s + agent);
    write(agent, values);
}

void AgentRepository::write(const QString &agent, const ColumnValues &values) {
    if (values.isEmpty())
        return;
    QStringList assignments;
    QVector<QVariant> params;
    for (const auto &[ordinal, value] : values) {
        params << value;
        assignments << columnName(ordinal) + u" = ?"_s + QString::number(params.size());
    }
    // The number goes last, after the new values: with two fields they are ?1 and ?2 and the WHERE
    // uses ?3. Since it is bound apart from them, values may itself change nro_agente while the
    // row is still found by its old number.
    params << agent;
    db_.prepare(u"UPDATE contri SET "_s + assignments.join(u", "_s) + u" WHERE [nro_agente] = ?"_s +
                QString::number(params.size()))
        .bindAll(params)
        .run();
}

void AgentRepository::clear(const QString &agent, const QVector<int> &ordinals) {
    QStringList names;
    for (int ordinal : ordinals)
        names << tables::contri().columns.at(ordinal);
    clearColumns(agent, names);
}

void AgentRepository::clearColumns(const QString &agent, const QStringList &names) {
    // No row, nothing to clear: the UPDATE simply touches no row.
    if (names.isEmpty())
        return;
    QStringList assignments;
    for (const QString &name : names)
        assignments << schema::quoted(name) + u" = NULL"_s;
    // NULL is written into the text, so the agent number is the only parameter and stays ?1
    // however many columns are cleared.
    db_.execute(u"UPDATE contri SET "_s + assignments.join(u", "_s) + u" WHERE [nro_agente] = ?1"_s,
                {agent});
}

void AgentRepository::renumberChildren(const QString &from, const QString &to) {
    // No transaction spans this loop; a caller that needs all the tables renumbered or none must
    // hold one.
    for (const TableDefinition *child : tables::children())
        ChildRowRepository(db_, *child).renumber(from, to);
}

void AgentRepository::remove(const QString &agent,
                             const QVector<const TableDefinition *> &children) {
    // The commit comes after the last delete, so a failure in any table leaves the removal
    // uncommitted. Only the tables passed in children are emptied for the agent.
    Transaction unit(db_);
    for (const TableDefinition *child : children)
        ChildRowRepository(db_, *child).removeAllFor(agent);
    db_.execute(u"DELETE"_s + byNumber, {agent});
    unit.commit();
}

} // namespace reten
