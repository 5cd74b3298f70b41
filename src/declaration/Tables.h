#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <utility>

namespace reten {

// One table of an agent's declaration: its name, the column holding the
// owning agent's number and its columns in stored order. Deletion,
// renumbering, the declaration loader, the ticks and the editors all take
// their table knowledge from here.
struct TableDefinition {
    QString name;
    QString agentColumn;
    QStringList columns;

    int agentOrdinal() const { return int(columns.indexOf(agentColumn)); }
};

// Values for some columns of a row: (ordinal in table order, value). An
// invalid QVariant stores NULL.
using ColumnValues = QVector<std::pair<int, QVariant>>;

namespace tables {
const TableDefinition &contri();
const TableDefinition &rubroII();  // gross-income activities
const TableDefinition &rubroIII(); // collection regimes
const TableDefinition &rubroIV();  // company members
const TableDefinition &anexo1();   // Annex I instalments
// The four tables of child rows, in the order an agent's deletion empties them.
const QVector<const TableDefinition *> &children();
} // namespace tables

} // namespace reten
