#include "AgentList.h"

#include "Schema.h"

#include <algorithm>
#include <cstring>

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

// What a name or CUIT prefix is compared with: on a server the name's
// capitals (see schema::nameSearchExpression), in the file the name under
// NOCASE.
QString searchKey(AgentList::SearchField field, bool server) {
    if (field != AgentList::SearchField::Name)
        return fieldOf(field);
    return server ? u"(upper([razon_social] COLLATE reten_es) COLLATE ucs_basic)"_s
                  : u"[razon_social] COLLATE NOCASE"_s;
}

QString prefixMatch(AgentList::SearchField field, bool server) {
    if (field == AgentList::SearchField::Name && server)
        return u"substr(upper([razon_social] COLLATE reten_es), 1, ?3) = ?1"_s;
    return u"substr("_s + fieldOf(field) + u", 1, ?3) = ?1"_s +
           (field == AgentList::SearchField::Name ? u" COLLATE NOCASE"_s : QString());
}

QString prefixLookup(AgentList::SearchField field, bool server) {
    // How many of the first ?4 matches the index holds, and their lowest number.
    const QString key = searchKey(field, server);
    return u"SELECT count(*), min([nro_agente]) FROM (SELECT [nro_agente] FROM contri WHERE "_s +
           key + u" >= ?1 AND "_s + key + u" < ?2 AND "_s + prefixMatch(field, server) +
           u" LIMIT ?4) m"_s;
}

} // namespace

QString AgentKeys::at(int position) const {
    const QByteArrayView v = view(position);
    return QString::fromUtf8(v.data(), v.size());
}

QByteArrayView AgentKeys::view(int position) const {
    const quint32 begin = position == 0 ? 0 : ends_[position - 1];
    return QByteArrayView(bytes_.constData() + begin, ends_[position] - begin);
}

void AgentKeys::append(QByteArrayView utf8) {
    bytes_.append(utf8);
    ends_.push_back(quint32(bytes_.size()));
}

int AgentKeys::lowerBound(const QString &key) const {
    // Byte order of UTF-8 is the engine's binary order of the texts.
    const QByteArray wanted = key.toUtf8();
    const auto less = [](QByteArrayView a, QByteArrayView b) {
        const int common = int(std::min(a.size(), b.size()));
        const int c = common == 0 ? 0 : std::memcmp(a.data(), b.data(), size_t(common));
        return c < 0 || (c == 0 && a.size() < b.size());
    };
    int low = 0, high = count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (less(view(middle), wanted))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int AgentKeys::indexOf(const QString &key) const {
    const int position = lowerBound(key);
    return position < count() && view(position) == QByteArrayView(key.toUtf8()) ? position : -1;
}

QString AgentList::keysSql() { return u"SELECT [nro_agente] FROM contri ORDER BY [nro_agente]"_s; }

AgentKeys AgentList::keys() const {
    AgentKeys keys;
    Statement st = db_.prepare(keysSql());
    while (st.step())
        keys.append(st.utf8(0));
    return keys;
}

QVector<Row> AgentList::rowsFrom(const QString &key, int limit) const {
    return db_.query(selectRows() + u"WHERE [nro_agente] >= ?1 ORDER BY [nro_agente] LIMIT ?2"_s,
                     {key, qlonglong(limit)});
}

QString AgentList::prefixLookupSql(SearchField field, Database::Kind kind) {
    return prefixLookup(field, kind == Database::Kind::Server);
}

std::optional<QString> AgentList::firstWithPrefix(SearchField field, const QString &prefix,
                                                  int indexMatches) const {
    // Names are stored in capitals, and the file's index folds only A to Z: a
    // name is looked for in capitals first (ñ finds Ñ, á finds Á), then as
    // typed. A server compares capitals only.
    const bool server = db_.kind() == Database::Kind::Server;
    if (field == SearchField::Name && server)
        return firstWithExactPrefix(field, prefix.toUpper(), indexMatches);
    if (field == SearchField::Name && prefix.toUpper() != prefix) {
        if (auto found = firstWithExactPrefix(field, prefix.toUpper(), indexMatches))
            return found;
    }
    return firstWithExactPrefix(field, prefix, indexMatches);
}

std::optional<QString> AgentList::firstWithExactPrefix(SearchField field, const QString &prefix,
                                                       int indexMatches) const {
    const bool server = db_.kind() == Database::Kind::Server;
    std::optional<Row> found;
    if (field == SearchField::Number) {
        // Texts that begin with the prefix follow it directly in key order.
        found = db_.queryOne(u"SELECT [nro_agente] FROM contri WHERE [nro_agente] >= ?1 "
                             "ORDER BY [nro_agente] LIMIT 1"_s,
                             {prefix});
        if (found && !found->value(0).toString().startsWith(prefix))
            return std::nullopt;
    } else {
        // A rare prefix: all its matches, read from the field's index alone.
        const std::optional<Row> rare = db_.queryOne(
            prefixLookup(field, server),
            {prefix, prefixUpperBound(prefix), qlonglong(prefix.size()), qlonglong(indexMatches)});
        if (rare && rare->value(0).toLongLong() < indexMatches)
            found = Row{rare->value(1)};
        else // a common one is met early among the agents in key order
            found =
                db_.queryOne(u"SELECT [nro_agente] FROM contri WHERE "_s +
                                 prefixMatch(field, server) + u" ORDER BY [nro_agente] LIMIT 1"_s,
                             {prefix, QVariant(), qlonglong(prefix.size())});
    }
    if (!found || found->value(0).isNull())
        return std::nullopt;
    return found->value(0).toString();
}

} // namespace reten
