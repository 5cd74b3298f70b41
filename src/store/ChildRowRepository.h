#pragma once

#include "Declaration.h"
#include "Tables.h"

namespace reten {

class Database;

// One stored child row and its own identity, so that an editor modifies or
// deletes exactly the row the user chose.
struct StoredRow {
    qint64 id = 0;
    Record record;
};

// The rows of one child table (activities, regimes, members, Annex I) that
// belong to an agent.
class ChildRowRepository {
  public:
    ChildRowRepository(Database &db, const TableDefinition &table) : db_(db), table_(table) {}

    const TableDefinition &table() const { return table_; }

    // The agent's rows ordered by the columns `orderBy` (ordinals), then in
    // stored order; stored order alone when `orderBy` is empty.
    QVector<StoredRow> list(const QString &agent, const QVector<int> &orderBy = {}) const;
    // The row `id`; nullopt when there is none.
    std::optional<StoredRow> row(qint64 id) const;
    // Whether the row `id` is stored and belongs to the agent.
    bool contains(const QString &agent, qint64 id) const;
    // Whether `a` comes before `b` in the order list() gives them for
    // `orderBy`: column by column as the engine orders values (null first,
    // then numbers by value, then texts by their characters' code points,
    // which is the order of their UTF-8 bytes), then by identity. A blob
    // reads as text and is ordered as one.
    static bool listedBefore(const StoredRow &a, const StoredRow &b, const QVector<int> &orderBy);
    bool anyFor(const QString &agent) const;
    // Whether the agent has a row whose columns (ordinals) hold these values,
    // each compared by equality as stored (a text with a text).
    bool anyMatching(const QString &agent, const ColumnValues &equal) const;
    // The statement anyMatching() runs for the columns `ordinals` (agent ?1,
    // then the values ?2 on), for plan checks.
    static QString anyMatchingSql(const TableDefinition &table, const QVector<int> &ordinals);
    // The sums of the whole-number columns `ordinals` over the agent's rows,
    // in one statement; nullopt when the agent has no row. A null adds
    // nothing. Throws Error when a value is not a whole number, or when a sum
    // does not fit in 64 bits (the engine refuses it rather than wrap).
    std::optional<QVector<qint64>> sums(const QString &agent, const QVector<int> &ordinals) const;
    // Statement that tells whether the agent (?1) has rows in `table`, for plan checks.
    static QString anySql(const TableDefinition &table);

    // Inserts a whole row, values in table order (the agent's number included).
    qint64 insert(const Row &values);
    // Replaces the row `id` with these values (table order). Throws Error
    // 3021 when the row no longer exists.
    void update(qint64 id, const Row &values);
    void remove(qint64 id);
    void removeAllFor(const QString &agent);
    void renumber(const QString &from, const QString &to);

  private:
    Database &db_;
    const TableDefinition &table_;
};

} // namespace reten
