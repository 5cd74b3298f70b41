/*
 * Gives access to one agent's loaded data by table and by column name. The four fixed tables live
 * in members and the others in a hash, and memberFor() decides between them for both forms of
 * rowsOf().
 */
#include "Declaration.h"

#include "Fields.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace reten {

QVector<Record> Declaration::anexo1ByYearAndCuota() const {
    QVector<Record> sorted = anexo1;
    // Sorts a copy, so anexo1 keeps its stored order; being stable, it leaves lines of equal year
    // and cuota in that order too.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Record &a, const Record &b) {
        // Both keys compare as text, so "02" comes before "10".
        const QString already = a.text(schema::anexo1::Anio), yb = b.text(schema::anexo1::Anio);
        if (already != yb)
            return already < yb;
        return a.text(schema::anexo1::Cuota) < b.text(schema::anexo1::Cuota);
    });
    return sorted;
}

namespace {

using Rows = QVector<Record> Declaration::*;

// The member that holds the rows of `table` when it is one of the four
// tables every declaration has; table names compare without regard to case,
// as the engine compares them.
Rows memberFor(const TableDefinition &table) {
    const std::pair<const TableDefinition *, Rows> members[] = {
        {&tables::rubroII(), &Declaration::rubroII},
        {&tables::rubroIII(), &Declaration::rubroIII},
        {&tables::rubroIV(), &Declaration::rubroIV},
        {&tables::anexo1(), &Declaration::anexo1},
    };
    // The address settles the usual case; the name also recognises another TableDefinition object
    // for the same table.
    for (const auto &[known, rows] : members)
        if (&table == known || table.name.compare(known->name, Qt::CaseInsensitive) == 0)
            return rows;
    return nullptr;
}

} // namespace

QVector<Record> &Declaration::rowsOf(const TableDefinition &table) {
    if (const Rows rows = memberFor(table))
        return this->*rows;
    // Adds an empty list when the table has none yet. Keys must be lower case here and in the
    // const form, and a reference kept from here can dangle once another table is added.
    return otherChildRows[table.name.toLower()];
}

const QVector<Record> &Declaration::rowsOf(const TableDefinition &table) const {
    // Static, so the reference returned for a table without rows outlives the call.
    static const QVector<Record> none;
    if (const Rows rows = memberFor(table))
        return this->*rows;
    const auto it = otherChildRows.constFind(table.name.toLower());
    return it == otherChildRows.cend() ? none : *it;
}

QVariant Declaration::column(const QString &name) const {
    // Fixed fields match in any case and win over otherColumns, whose names must match exactly; an
    // unknown name gives a null QVariant.
    const qsizetype ordinal = schema::contriFields().indexOf(name, Qt::CaseInsensitive);
    if (ordinal >= 0)
        return contri.value(int(ordinal));
    return otherColumns.value(name);
}

} // namespace reten
