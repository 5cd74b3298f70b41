/*
 * Converts NOMCAL rows into Street values and finds the first grid row for a typed name or code.
 * ArmaNomCal() turns the typed text into a pattern, which NameIndex splits into a prefix and a
 * rest and compares with folded names. CodeIndex compares codes as numbers. Both indexes keep the
 * row positions they were built with, so they must be rebuilt when the rows change.
 */
#include "NomenCore.h"

#include "store/ReferenceTable.h"
#include "validation/EntryText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace reten::streets {

namespace nomcal = reference::nomcal;

// The order must stay that of LookupColumn, because streetOfRow() reads the values by those
// positions.
QStringList columns() {
    const QStringList &names = nomcal::table().columns;
    return {names.at(nomcal::CODCAL_NOM), names.at(nomcal::CODPOS_NOM),
            names.at(nomcal::LEYCAL_NOM), names.at(nomcal::DESDE_NOM), names.at(nomcal::HASTA_NOM)};
}

QStringList captions() {
    return {u"Cód. Calle"_s, u"Cód.   Postal "_s, u"                    Descripción"_s, u"Desde "_s,
            u"Hasta "_s};
}

// A door number that does not convert to an integer becomes 0, as toLongLong() returns 0 on
// failure.
Street streetOfRow(const Row &row) {
    return {row.value(CodeColumn).toString(), row.value(NameColumn).toString(),
            row.value(PostalCodeColumn).toString(), row.value(LowestColumn).toLongLong(),
            row.value(HighestColumn).toLongLong()};
}

Message unknownStreet(const QString &text) {
    return {u"Nombre de Calle  "_s + upperCased(text) + u"  inexistente.-"_s, messageTitle,
            MessageIcon::Exclamation};
}

Message forbiddenApostrophe() {
    return {u"No existen calles con esos datos"_s, messageTitle, MessageIcon::Exclamation};
}

// Positions are counted after trimming: " O'HIGGINS" has its apostrophe at index 1 and gives a
// wildcard, while "'HIGGINS" and "DELL'ORO" are forbidden.
NamePattern ArmaNomCal(const QString &text) {
    const QString trimmed = text.trimmed();
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        if (trimmed.at(i) == u'\'' && i != 1)
            return {QString(), false, true};
    }
    return {trimmed, trimmed.size() > 1 && trimmed.at(1) == u'\'', false};
}

namespace {

// Whether the folded `key` begins with `prefix`, then (with a wildcard)
// any one character, then `rest`.
bool beginsWith(const QString &key, const QString &prefix, const QString &rest, bool wildcard) {
    if (!key.startsWith(prefix))
        return false;
    if (!wildcard)
        return true;
    const QStringView after = QStringView(key).mid(prefix.size());
    // The wildcard needs a real character: "O'" matches "OCA" but not a name that is just "O".
    return !after.isEmpty() && after.mid(1).startsWith(rest);
}

struct PatternParts {
    QString prefix;
    QString rest;
};

PatternParts partsOf(const NamePattern &pattern) {
    if (!pattern.wildcard)
        return {ReferenceTable::folded(pattern.text), {}};
    // "O'HIGGINS" gives the prefix "O" and the rest "HIGGINS", both folded; the apostrophe itself
    // is dropped.
    return {ReferenceTable::folded(pattern.text.left(1)),
            ReferenceTable::folded(pattern.text.mid(2))};
}

} // namespace

bool NamePattern::matches(const QString &name) const {
    const PatternParts p = partsOf(*this);
    return beginsWith(ReferenceTable::folded(name), p.prefix, p.rest, wildcard);
}

NameIndex::NameIndex(const QStringList &names) {
    entries_.reserve(names.size());
    for (int i = 0; i < names.size(); ++i)
        entries_.append({ReferenceTable::folded(names.at(i)), i});
    // Sorting by key is what makes the binary search in firstWithPrefix() valid; equal keys keep
    // their grid order through the position.
    std::sort(entries_.begin(), entries_.end(), [](const IndexedName &a, const IndexedName &b) {
        const int order = a.key.compare(b.key);
        return order != 0 ? order < 0 : a.position < b.position;
    });
}

int NameIndex::first(const NamePattern &pattern) const {
    if (entries_.isEmpty())
        return -1;
    if (pattern.isEmpty())
        return 0;
    const PatternParts p = partsOf(pattern);
    return firstWithPrefix(p.prefix, p.rest, pattern.wildcard);
}

int NameIndex::firstWithPrefix(const QString &prefix, const QString &rest, bool wildcard) const {
    // The names that begin with `prefix` sit together from its lower bound.
    auto it = std::lower_bound(
        entries_.cbegin(), entries_.cend(), prefix,
        [](const IndexedName &indexed, const QString &key) { return indexed.key < key; });
    // Key order is not grid order, so the whole run of matching names is checked for the lowest
    // position. If matches sit at rows 7 and 3 in key order, the result is 3.
    int best = -1;
    for (; it != entries_.cend() && it->key.startsWith(prefix); ++it) {
        if ((best < 0 || it->position < best) && beginsWith(it->key, prefix, rest, wildcard))
            best = it->position;
    }
    return best;
}

CodeIndex::CodeIndex(const QStringList &codes) {
    for (int i = 0; i < codes.size(); ++i) {
        bool ok = false;
        const qint64 value = codes.at(i).trimmed().toLongLong(&ok);
        // Only the first row with a code is kept. "007" and "7" are the same number, so they share
        // one entry; codes that are not whole numbers are left out.
        if (ok && !firstRows_.contains(value))
            firstRows_.insert(value, i);
    }
}

int CodeIndex::first(const QString &text) const {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? firstRows_.value(value, -1) : -1;
}

} // namespace reten::streets
