#pragma once

#include "core/Message.h"
#include "store/Database.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace reten {

// One row of the street nomenclator of CAPITAL FEDERAL (NOMCAL): a stretch
// of a street with its postal code and door numbers. A stretch without a
// postal code has an empty one; a street without door numbering has the
// range 0 to 0.
struct Street {
    QString code;       // CODCAL_NOM, as text
    QString name;       // LEYCAL_NOM
    QString postalCode; // CODPOS_NOM; empty when the table has none
    qint64 lowest = 0;  // DESDE_NOM, lowest door number
    qint64 highest = 0; // HASTA_NOM, highest door number

    friend bool operator==(const Street &, const Street &) = default;
};

namespace streets {

// The columns of the lookup's rows, in the order of its grid.
enum LookupColumn { CodeColumn, PostalCodeColumn, NameColumn, LowestColumn, HighestColumn };
// The NOMCAL columns in that order.
QStringList columns();
// The grid's captions, in that order.
QStringList captions();

Street streetOfRow(const Row &row);

inline const QString screenTitle = QStringLiteral("Búsqueda de Calles");
inline const QString messageTitle = QStringLiteral("Busqueda de calle.-");

// "Nombre de Calle  " + the text in upper case + "  inexistente.-".
Message unknownStreet(const QString &text);
// The apostrophe in a place where no street name has one.
Message forbiddenApostrophe();

// The name pattern ArmaNomCal builds from the search text: the text without
// blanks at either end, where an apostrophe in the second place stands for
// any one character. An apostrophe anywhere else makes the pattern empty
// (it matches every street) and `forbidden` true.
struct NamePattern {
    QString text;
    bool wildcard = false; // the second character matches any character
    bool forbidden = false;

    bool isEmpty() const { return text.isEmpty(); }
    // Whether `name` begins with the pattern, letters in any case.
    bool matches(const QString &name) const;
};
NamePattern ArmaNomCal(const QString &text);

// The street names of the rows in grid order, kept sorted in their folded
// form (ReferenceTable::folded) with each row's position, so that the first
// row that begins with a pattern is found by a binary search over the names
// and a look at the names that share its first letters, not by a scan.
class NameIndex {
  public:
    explicit NameIndex(const QStringList &names = {});
    // Position in grid order of the first row whose name begins with
    // `pattern` (an empty pattern: the first row); -1 when there is none.
    int first(const NamePattern &pattern) const;

  private:
    struct IndexedName {
        QString key;
        int position;
    };
    int firstWithPrefix(const QString &prefix, const QString &rest, bool wildcard) const;

    QVector<IndexedName> entries_;
};

// The street codes of the rows in grid order, by value: the first row with
// a code.
class CodeIndex {
  public:
    explicit CodeIndex(const QStringList &codes = {});
    // Position of the first row whose code equals the number `text` (blanks
    // at either end allowed); -1 when the text is not a whole number or no
    // row has it.
    int first(const QString &text) const;

  private:
    QHash<qint64, int> firstRows_;
};

} // namespace streets
} // namespace reten
