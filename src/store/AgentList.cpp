#include "AgentList.h"

#include "Schema.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

QString selectRows() {
    return u"SELECT "_s + schema::columnList(schema::contriFields()) + u" FROM contri "_s;
}

// An upper bound for every text that begins with `prefix`, in binary order.
QString prefixUpperBound(const QString &prefix) {
    const char32_t last = 0x10FFFF;
    return prefix + QString::fromUcs4(&last, 1);
}

QString fieldOf(AgentList::SearchField field) {
    return field == AgentList::SearchField::Name ? u"[razon_social]"_s : u"[cuit]"_s;
}

QString collationOf(AgentList::SearchField field) {
    return field == AgentList::SearchField::Name ? u" COLLATE NOCASE"_s : QString();
}

QString prefixMatch(AgentList::SearchField field) {
    return u"substr("_s + fieldOf(field) + u", 1, ?3) = ?1"_s + collationOf(field);
}

} // namespace

int AgentList::count() const {
    const std::optional<Row> row = db_.queryOne(u"SELECT count(*) FROM contri"_s);
    return row ? row->value(0).toInt() : 0;
}

int AgentList::countBefore(const QString &key) const {
    const std::optional<Row> row =
        db_.queryOne(u"SELECT count(*) FROM contri WHERE [nro_agente] < ?1"_s, {key});
    return row ? row->value(0).toInt() : -1;
}

bool AgentList::contains(const QString &agent) const {
    return db_.exists(u"SELECT 1 FROM contri WHERE [nro_agente] = ?1"_s, {agent});
}

QVector<Row> AgentList::summaries() const {
    return db_.query(
        u"SELECT [nro_agente], [razon_social], [cuit] FROM contri ORDER BY [nro_agente]"_s);
}

QVector<Row> AgentList::rowsAfter(const QVariant &key, int limit) const {
    return db_.query(selectRows() + u"WHERE [nro_agente] > ?1 ORDER BY [nro_agente] LIMIT ?2"_s,
                     {key, qlonglong(limit)});
}

QVector<Row> AgentList::rowsBefore(const QVariant &key, int limit) const {
    QVector<Row> rows =
        db_.query(selectRows() + u"WHERE [nro_agente] < ?1 ORDER BY [nro_agente] DESC LIMIT ?2"_s,
                  {key, qlonglong(limit)});
    std::reverse(rows.begin(), rows.end());
    return rows;
}

QVector<Row> AgentList::rowsFrom(int offset, int limit) const {
    // The first key is found through the key index alone.
    return db_.query(selectRows() + u"WHERE [nro_agente] >= (SELECT [nro_agente] FROM contri "
                                    "ORDER BY [nro_agente] LIMIT 1 OFFSET ?1) "
                                    "ORDER BY [nro_agente] LIMIT ?2"_s,
                     {qlonglong(offset), qlonglong(limit)});
}

QString AgentList::prefixLookupSql(SearchField field) {
    const QString f = fieldOf(field);
    const QString collate = collationOf(field);
    return u"SELECT min([nro_agente]) FROM contri WHERE "_s + f + collate + u" >= ?1 AND "_s + f +
           collate + u" < ?2 AND "_s + prefixMatch(field);
}

std::optional<QString> AgentList::firstWithPrefix(SearchField field, const QString &prefix,
                                                  int scanFirst) const {
    std::optional<Row> found;
    if (field == SearchField::Number) {
        // Texts that begin with the prefix follow it directly in key order.
        found = db_.queryOne(u"SELECT [nro_agente] FROM contri WHERE [nro_agente] >= ?1 "
                             "ORDER BY [nro_agente] LIMIT 1"_s,
                             {prefix});
        if (found && !found->value(0).toString().startsWith(prefix))
            return std::nullopt;
    } else {
        found = db_.queryOne(u"SELECT [nro_agente] FROM (SELECT [nro_agente], "_s + fieldOf(field) +
                                 u" FROM contri ORDER BY [nro_agente] LIMIT ?2) WHERE "_s +
                                 prefixMatch(field) + u" LIMIT 1"_s,
                             {prefix, qlonglong(scanFirst), qlonglong(prefix.size())});
        if (!found)
            found = db_.queryOne(prefixLookupSql(field),
                                 {prefix, prefixUpperBound(prefix), qlonglong(prefix.size())});
    }
    if (!found || found->value(0).isNull())
        return std::nullopt;
    return found->value(0).toString();
}

} // namespace reten
