#pragma once

#include "store/Declaration.h"

#include <QByteArray>
#include <QStringList>

namespace reten::ddjj {

// Name of the file on the drive.
inline const QString fileName = QStringLiteral("DDJJ.TXT");

// Failure numbers of the encoding (classic numbering).
namespace ErrorNumber {
inline constexpr int InvalidValue = 5;       // a value whose file form is not defined
inline constexpr int Overflow = 6;           // a value longer than its field
inline constexpr int TypeMismatch = 13;      // a value of the wrong kind (text for a number)
inline constexpr int NoCurrentRecord = 3021; // a section without rows
} // namespace ErrorNumber

// How a field is written.
enum class Rule {
    T, // text, left-justified, blank-filled
    K, // the agent number (never null)
    D, // date "dd/mm/yyyy" as ddmmyyyy
    M, // day and month "dd/mm" as ddmm
    C, // instalment, at least three digits
    Y, // year, as stored
    A, // amount in centavos, 13 integer digits and 2 hundredths
};

struct FieldLayout {
    int ordinal;
    int width;
    Rule rule;
};

struct RecordLayout {
    QString table;
    const QStringList *fieldNames; // the table's field names, by ordinal
    QVector<FieldLayout> fields;
    int length() const;
};

const RecordLayout &agentFirstLine();  // contri fields 0 to 28, 409 characters
const RecordLayout &agentSecondLine(); // contri fields 29 to 50, 391 characters
const RecordLayout &activityRecord();  // rubroII, 77 characters
const RecordLayout &regimeRecord();    // rubroIII, 353 characters
const RecordLayout &memberRecord();    // rubroIV, 193 characters
const RecordLayout &annexRecord();     // anexo1, 93 characters

// One field's characters. `field` and `table` name it in failures.
// Throws Error; never cuts a value.
QString encodeField(const QVariant &value, int width, Rule rule, const QString &field,
                    const QString &table);

// One record's characters (no line end). Throws Error.
QString encodeRecord(const Record &record, const RecordLayout &layout);

// The file's lines, tags included, without line ends. Throws Error, also
// when a child section has no rows.
QStringList fileLines(const Declaration &declaration);

// The exact bytes of the file: Windows-1252, CR LF after every line. Throws Error.
QByteArray fileBytes(const Declaration &declaration);

} // namespace reten::ddjj
