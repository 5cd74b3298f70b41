#pragma once

#include "Record.h"
#include "Tables.h"

#include <QHash>

#include <optional>

namespace reten {

// All the stored data of one agent's declaration, as the print, the export
// and the readiness check read it. Child rows are in the order the store
// keeps them (insertion order).
struct Declaration {
    QString agentNumber;
    Record contri; // the fixed fields of contri, by ordinal
    QVector<Record> rubroII;
    QVector<Record> rubroIII;
    QVector<Record> rubroIV;
    QVector<Record> anexo1;
    // Rows of child tables beyond those four that a section owns, by table
    // name in lower case.
    QHash<QString, QVector<Record>> otherChildRows;
    // contri columns beyond the fixed field list that a section names, by name.
    QHash<QString, QVariant> otherColumns;
    // Normas.Norma of each rubroIII row's Disposicion (null when no Normas row).
    QVector<QVariant> normaOfRegime;
    // Whether Sociedades has a row whose codigo is the agent's natu_jurid,
    // and that row's descripcion.
    bool legalFormKnown = false;
    QVariant legalFormDescription;

    // Annex I lines ordered by Año, then Cuota (as the Rubro V pages list them).
    QVector<Record> anexo1ByYearAndCuota() const;
    // The agent's rows of `table` (each table its own rows; none: empty).
    const QVector<Record> &rowsOf(const TableDefinition &table) const;
    QVector<Record> &rowsOf(const TableDefinition &table);
    // A contri column by name: one of the fixed fields or of otherColumns;
    // null when the declaration holds no such column.
    QVariant column(const QString &name) const;
};

// Reads one agent's declaration from wherever the agents are kept. The
// program's implementation is the store's (SqlDeclarationLoader); nothing
// that uses a loader knows which engine is behind it.
class DeclarationLoader {
  public:
    virtual ~DeclarationLoader() = default;
    // The declaration of `agentNumber`, with the rows of every child table and
    // every contri column the loader's sections name; nullopt when there is
    // no such agent. Throws Error.
    virtual std::optional<Declaration> load(const QString &agentNumber) = 0;
};

} // namespace reten
