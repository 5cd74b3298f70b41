#pragma once

#include "Database.h"

namespace reten {

// Reads of the list of every agent in agent-number order, for the browser's
// grid: rows are counted, placed and read in windows by key, so no read
// depends on holding every agent.
class AgentList {
  public:
    // The fields a search can look at.
    enum class SearchField { Number, Name, Cuit };

    explicit AgentList(Database &db) : db_(db) {}

    int count() const;
    // How many agents come before `key` in agent-number order.
    int countBefore(const QString &key) const;
    bool contains(const QString &agent) const;
    // Number, name and CUIT of every agent, in agent-number order.
    QVector<Row> summaries() const;

    // Whole rows (fields in table order), `limit` of them: after `key`,
    // before `key` (returned in ascending order), or from position `offset`.
    QVector<Row> rowsAfter(const QVariant &key, int limit) const;
    QVector<Row> rowsBefore(const QVariant &key, int limit) const;
    QVector<Row> rowsFrom(int offset, int limit) const;

    // The lowest agent number whose field begins with `prefix` (matched
    // literally; the name without regard to case), or nullopt. A common
    // prefix is met among the first `scanFirst` agents in key order, a rare
    // one through the field's index.
    std::optional<QString> firstWithPrefix(SearchField field, const QString &prefix,
                                           int scanFirst) const;
    // The statement the index look-up of a name or CUIT prefix runs, for plan checks.
    static QString prefixLookupSql(SearchField field);

  private:
    Database &db_;
};

} // namespace reten
