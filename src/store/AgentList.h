#pragma once

#include "Database.h"

#include <QByteArray>

#include <vector>

namespace reten {

// Every agent number in agent-number order, held compactly (one buffer of
// UTF-8 texts), so that the position of any agent is a binary search.
class AgentKeys {
  public:
    int count() const { return int(ends_.size()); }
    QString at(int position) const;
    // The first position whose number is not less than `key`, in the
    // engine's order for the field (byte order of the UTF-8 text); count() when none.
    int lowerBound(const QString &key) const;
    // The position of `key`, or -1.
    int indexOf(const QString &key) const;

    void append(QByteArrayView utf8);

  private:
    QByteArrayView view(int position) const;

    QByteArray bytes_;
    std::vector<quint32> ends_; // end of each number in bytes_
};

// Reads of the list of every agent in agent-number order, for the browser's
// grid: the numbers are read once through their index alone, whole rows in
// windows by key, so no read depends on how far down an agent is.
class AgentList {
  public:
    // The fields a search can look at.
    enum class SearchField { Number, Name, Cuit };

    explicit AgentList(Database &db) : db_(db) {}

    // Every agent number in agent-number order (one scan of the number's index).
    AgentKeys keys() const;
    // The statement `keys` runs, for plan checks.
    static QString keysSql();

    // Whole rows (fields in table order), `limit` of them from `key` on.
    QVector<Row> rowsFrom(const QString &key, int limit) const;

    // The lowest agent number whose field begins with `prefix` (matched
    // literally; the name without regard to case, small accented letters and
    // ñ finding the capitals names are stored in), or nullopt. A rare prefix
    // is looked up in the field's index alone; one with `indexMatches`
    // matches or more is met early among the agents in key order.
    std::optional<QString> firstWithPrefix(SearchField field, const QString &prefix,
                                           int indexMatches) const;
    // The statement the index look-up of a name or CUIT prefix runs, for plan checks.
    static QString prefixLookupSql(SearchField field, Database::Kind kind = Database::Kind::File);

  private:
    std::optional<QString> firstWithExactPrefix(SearchField field, const QString &prefix,
                                                int indexMatches) const;
    Database &db_;
};

} // namespace reten
