/*
 * Puts one agent's declaration together in memory from several selects over one connection. The
 * loader reads the agent's own row first and stops there when it is missing; the child rows come
 * next, and the lookups last, since they take their codes from what was just read. The free
 * functions fetch single parts as bare records.
 */
#include "Declaration.h"

#include "AgentRepository.h"
#include "ChildRowRepository.h"
#include "Schema.h"
#include "declaration/SectionCatalogue.h"

using namespace Qt::StringLiterals;

namespace reten {

namespace {

QVector<Record> childRecords(Database &db, const TableDefinition &table,
                             const QString &agentNumber) {
    QVector<Record> records;
    // Only the record is moved out of each stored row; the row id is dropped, so these records
    // cannot be traced back to their rows.
    for (StoredRow &row : ChildRowRepository(db, table).list(agentNumber))
        records.append(std::move(row.record));
    return records;
}

} // namespace

std::optional<Record> loadContri(Database &db, const QString &agentNumber) {
    return AgentRepository(db).load(agentNumber);
}

QVector<Record> loadRubroII(Database &db, const QString &agentNumber) {
    return childRecords(db, tables::rubroII(), agentNumber);
}

QVector<Record> loadRubroIII(Database &db, const QString &agentNumber) {
    return childRecords(db, tables::rubroIII(), agentNumber);
}

QVector<Record> loadRubroIV(Database &db, const QString &agentNumber) {
    return childRecords(db, tables::rubroIV(), agentNumber);
}

QVector<Record> loadAnexo1(Database &db, const QString &agentNumber) {
    return childRecords(db, tables::anexo1(), agentNumber);
}

// The loader keeps only references to the connection and the catalogue, so both must outlive it.
SqlDeclarationLoader::SqlDeclarationLoader(Database &db)
    : SqlDeclarationLoader(db, productCatalogue()) {}

std::optional<Declaration> SqlDeclarationLoader::load(const QString &agentNumber) {
    // The fixed fields and any other column the sections name, in one row.
    const QStringList others = catalogue_.otherColumns();
    // The order of this list matters: the fixed fields take positions 0 to FieldCount - 1 and the
    // extra column i lands at FieldCount + i.
    std::optional<Record> row =
        AgentRepository(db_).loadColumns(agentNumber, schema::contriFields() + others);
    if (!row)
        return std::nullopt;
    Declaration d;
    d.agentNumber = agentNumber;
    Row values = row->values();
    for (qsizetype i = 0; i < others.size(); ++i)
        d.otherColumns.insert(others[i], values.value(schema::contri::FieldCount + i));
    // Cut back to the fixed fields only after the loop above has copied the values beyond them.
    values.resize(schema::contri::FieldCount);
    d.contri = Record(std::move(values));
    for (const TableDefinition *table : catalogue_.childTables())
        d.rowsOf(*table) = childRecords(db_, *table, agentNumber);

    Statement norma = db_.prepare(u"SELECT [Norma] FROM Normas WHERE [Codigo] = ?1"_s);
    for (const Record &regime : d.rubroIII) {
        norma.reset();
        norma.bind(1, regime.value(schema::rubroIII::Disposicion));
        // One entry is appended per rubroIII row, null when no Normas row has the code, so the
        // same index serves both lists.
        d.normaOfRegime.append(norma.step() ? norma.value(0) : QVariant());
    }
    // Without a legal form, or with a code Sociedades lacks, both legal form members keep their
    // initial values.
    if (d.contri.isPresent(schema::contri::natu_jurid)) {
        if (auto legalForm =
                db_.queryOne(u"SELECT [descripcion] FROM Sociedades WHERE [codigo] = ?1"_s,
                             {d.contri.value(schema::contri::natu_jurid)})) {
            d.legalFormKnown = true;
            d.legalFormDescription = legalForm->at(0);
        }
    }
    return d;
}

std::optional<Declaration> loadDeclaration(Database &db, const QString &agentNumber) {
    return SqlDeclarationLoader(db).load(agentNumber);
}

} // namespace reten
