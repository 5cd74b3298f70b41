/*
 * Defines the reference tables and reads them whole for ordering and searching in memory. rows()
 * issues the one select that search and firstWithPrefix build on; it leaves the ordering to the
 * engine, or for Spanish order takes the rows by rowid and hands them to sortSpanish. Prefix tests
 * fold both sides through the same function.
 */
#include "ReferenceTable.h"

#include "Schema.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace reten {

namespace reference {

// The names must stay in the order of the Column enum in the header, because callers use its
// values as positions: DESDE_NOM is 3 and so must be the fourth name. The same holds for the
// tables below.
const ReferenceTableDefinition &nomcal::table() {
    static const ReferenceTableDefinition t{
        u"NOMCAL"_s,
        {u"CODCAL_NOM"_s, u"LEYCAL_NOM"_s, u"CODPOS_NOM"_s, u"DESDE_NOM"_s, u"HASTA_NOM"_s}};
    return t;
}

const ReferenceTableDefinition &actividades::table() {
    static const ReferenceTableDefinition t{u"Actividades"_s, {u"Codigo"_s, u"Descripcion"_s}};
    return t;
}

const ReferenceTableDefinition &facultades::table() {
    static const ReferenceTableDefinition t{u"facultades"_s, {u"COD"_s, u"DESC"_s}};
    return t;
}

const ReferenceTableDefinition &normas::table() {
    static const ReferenceTableDefinition t{u"Normas"_s,
                                            {u"Codigo"_s, u"Norma"_s, u"descripcion_norma"_s}};
    return t;
}

const ReferenceTableDefinition &sociedades::table() {
    static const ReferenceTableDefinition t{u"Sociedades"_s, {u"codigo"_s, u"descripcion"_s}};
    return t;
}

} // namespace reference

// Only a pointer to the database is kept, so the database must outlive this object.
ReferenceTable::ReferenceTable(Database &db, QString name, QStringList columns)
    : db_(&db), name_(std::move(name)), columns_(std::move(columns)) {}

ReferenceTable::ReferenceTable(Database &db, const ReferenceTableDefinition &definition)
    : ReferenceTable(db, definition.name, definition.columns) {}

QVector<Row> ReferenceTable::rows(const QVector<int> &orderBy, TextOrder textOrder) const {
    // With no columns to order by there is nothing to collate, and the rows simply stay in stored
    // order.
    const bool spanish = textOrder == TextOrder::Spanish && !orderBy.isEmpty();
    QStringList order;
    for (int column : orderBy) {
        Q_ASSERT(column >= 0 && column < columns_.size());
        if (!spanish)
            order << schema::quoted(columns_.at(column)) + u" COLLATE NOCASE"_s;
    }
    // Last in the list, it settles ties. In Spanish order it is the only term, giving the stable
    // sort its starting order.
    order << u"rowid"_s;
    QVector<Row> rows = db_->query(u"SELECT "_s + schema::columnList(columns_) + u" FROM "_s +
                                   schema::quoted(name_) + u" ORDER BY "_s + order.join(u", "_s));
    if (spanish)
        sortSpanish(rows, orderBy);
    return rows;
}

void ReferenceTable::sortSpanish(QVector<Row> &rows, const QVector<int> &orderBy) {
    QCollator collator{QLocale(QLocale::Spanish, QLocale::Argentina)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Each text's sort key once, instead of comparing the texts at every step.
    struct Keyed {
        std::vector<QCollatorSortKey> keys;
        Row row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(std::size_t(rows.size()));
    for (Row &row : rows) {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(std::size_t(orderBy.size()));
        for (int column : orderBy)
            keys.push_back(collator.sortKey(row.value(column).toString()));
        // The row is moved only after its keys have been taken from it.
        keyed.push_back({std::move(keys), std::move(row)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        for (std::size_t i = 0; i < a.keys.size(); ++i) {
            // The first column whose keys differ decides. With rows equal in every column the
            // answer is false, as the sort requires, and they keep their stored order.
            if (const int order = a.keys[i].compare(b.keys[i]))
                return order < 0;
        }
        return false;
    });
    // The moved-from rows are refilled in sorted order: "Zeta", "Ñandú", "nube" becomes "nube",
    // "Ñandú", "Zeta".
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i] = std::move(keyed[std::size_t(i)].row);
}

QVector<Row> ReferenceTable::search(int column, const QString &prefix,
                                    const QVector<int> &orderBy) const {
    QVector<Row> found;
    // Reads the table afresh on each call, and an empty prefix returns every row.
    for (Row &row : rows(orderBy)) {
        if (startsWith(row.value(column), prefix))
            found.append(std::move(row));
    }
    return found;
}

std::optional<Row> ReferenceTable::firstWithPrefix(int column, const QString &prefix,
                                                   const QVector<int> &orderBy) const {
    // The ordering decides which of several matches comes first. For repeated lookups, load the
    // rows once and call indexOfPrefix on them.
    const QVector<Row> all = rows(orderBy);
    const int index = indexOfPrefix(all, column, prefix);
    if (index < 0)
        return std::nullopt;
    return all.at(index);
}

QString ReferenceTable::folded(const QString &text) { return text.toCaseFolded(); }

bool ReferenceTable::startsWith(const QVariant &value, const QString &prefix) {
    // A null value reads as an empty text, so it matches only an empty prefix.
    return folded(value.toString()).startsWith(folded(prefix));
}

int ReferenceTable::indexOfPrefix(const QVector<Row> &rows, int column, const QString &prefix) {
    // Folded once for the whole scan. The scan is linear, so the rows may be in any order: "cam"
    // against "Calle", "CAMINO", "Casa" gives 1.
    const QString key = folded(prefix);
    for (int i = 0; i < rows.size(); ++i) {
        if (folded(rows.at(i).value(column).toString()).startsWith(key))
            return i;
    }
    return -1;
}

} // namespace reten
