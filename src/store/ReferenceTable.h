#pragma once

#include "Database.h"

#include <QStringList>

#include <optional>

namespace reten {

// A table of reference data and the columns a screen reads of it.
struct ReferenceTableDefinition {
    QString name;
    QStringList columns;
};

// The reference tables as the schema creates them: each table's definition
// and the positions of its columns in it.
namespace reference {
namespace nomcal { // streets and their number ranges
enum Column { CODCAL_NOM, LEYCAL_NOM, CODPOS_NOM, DESDE_NOM, HASTA_NOM };
const ReferenceTableDefinition &table();
} // namespace nomcal
namespace actividades {
enum Column { Codigo, Descripcion };
const ReferenceTableDefinition &table();
} // namespace actividades
namespace facultades {
enum Column { COD, DESC };
const ReferenceTableDefinition &table();
} // namespace facultades
namespace normas {
enum Column { Codigo, Norma, descripcion_norma };
const ReferenceTableDefinition &table();
} // namespace normas
namespace sociedades {
enum Column { codigo, descripcion };
const ReferenceTableDefinition &table();
} // namespace sociedades
} // namespace reference

// Reads the rows of one reference table (streets, activities, faculties...).
// The tables are small (a few thousand rows at most), so a lookup reads them
// whole once and searches the rows in memory: each keystroke then costs a
// scan of the loaded rows and no query, and typed text never reaches SQL.
class ReferenceTable {
  public:
    // How rows are ordered by a column of text.
    enum class TextOrder {
        // As the engine compares without regard to case: A-Z and a-z alike,
        // every other character by its code (Ñ and accented letters after Z).
        IgnoringCase,
        // Spanish alphabetical order: Ñ a letter of its own after N, an
        // accented letter with its plain letter (the plain one first when
        // nothing else tells two names apart), capitals and small letters
        // alike; blanks and signs before digits, digits before letters.
        // Worked out by the program, so the file needs no collation of its
        // own.
        Spanish,
    };

    // `columns` may be any of the table's columns, in the order the rows
    // should hold them.
    ReferenceTable(Database &db, QString name, QStringList columns);
    ReferenceTable(Database &db, const ReferenceTableDefinition &definition);

    const QString &name() const { return name_; }
    const QStringList &columns() const { return columns_; }

    // Every row, values by position in columns(), ordered by the columns
    // `orderBy` (positions in columns(); texts in the order `textOrder`),
    // then in stored order. Throws Error when the table cannot be read.
    QVector<Row> rows(const QVector<int> &orderBy = {},
                      TextOrder textOrder = TextOrder::IgnoringCase) const;
    // The rows whose `column` starts with `prefix` (see startsWith), in the
    // order of rows(orderBy).
    QVector<Row> search(int column, const QString &prefix, const QVector<int> &orderBy = {}) const;
    std::optional<Row> firstWithPrefix(int column, const QString &prefix,
                                       const QVector<int> &orderBy = {}) const;

    // The form texts are compared in: every letter in one case, Ñ and the
    // accented vowels included ("ñandú" and "ÑANDÚ" fold alike); accents stay
    // ("a" is not "á").
    static QString folded(const QString &text);
    // Whether `value`, as text, starts with `prefix`, both folded. Every
    // character of the prefix is plain data; an empty prefix matches.
    static bool startsWith(const QVariant &value, const QString &prefix);
    // Position in `rows` of the first row whose `column` starts with
    // `prefix`; -1 when none does.
    static int indexOfPrefix(const QVector<Row> &rows, int column, const QString &prefix);

  private:
    // Orders `rows` (read in stored order) by the columns `orderBy` in
    // Spanish alphabetical order, rows that tie keeping their order.
    static void sortSpanish(QVector<Row> &rows, const QVector<int> &orderBy);

    Database *db_;
    QString name_;
    QStringList columns_;
};

} // namespace reten
