#pragma once

#include "Declaration.h"
#include "Tables.h"

#include <optional>

namespace reten {

class Database;

// The agent's own row in contri, by agent number. Every statement binds its
// values; none of them opens a transaction unless it says so.
class AgentRepository {
  public:
    explicit AgentRepository(Database &db) : db_(db) {}

    // The whole row, fields in table order; nullopt when no row has that number.
    std::optional<Record> load(const QString &agent) const;
    // Only the columns `names` (fixed fields or any other column of the
    // table), in that order; nullopt when there is no such agent.
    std::optional<Record> loadColumns(const QString &agent, const QStringList &names) const;
    // The statement `loadColumns` runs, with the agent number as ?1 (for plan checks).
    static QString loadColumnsSql(const QStringList &names);

    bool exists(const QString &agent) const;
    bool existsWithCuit(const QString &cuit) const;
    bool existsWithGrossIncomeNumber(const QString &nroIbCm) const;

    // The stored tipo_cont ("" when null or no such agent).
    QString agentType(const QString &agent) const;
    // Whether the agent exists and its norma is not null (an empty norm counts).
    bool hasNorm(const QString &agent) const;

    // Adds a row with these fields; every other field is null.
    void insert(const ColumnValues &values);
    // Writes these fields of the agent's row. Throws Error 3021 when no row
    // has that number.
    void update(const QString &agent, const ColumnValues &values);
    // Sets these fields of the agent's row to null.
    void clear(const QString &agent, const QVector<int> &ordinals);
    // Sets these columns (by name) of the agent's row to null.
    void clearColumns(const QString &agent, const QStringList &names);
    // Carries the agent's child rows to a new number (the contri row's own
    // number is one of the fields its editor updates).
    void renumberChildren(const QString &from, const QString &to);
    // Deletes the agent's rows of `children`, then its row, in one transaction.
    void remove(const QString &agent, const QVector<const TableDefinition *> &children);

  private:
    // The UPDATE of these fields of the agent's row, whether or not it exists.
    void write(const QString &agent, const ColumnValues &values);

    Database &db_;
};

} // namespace reten
