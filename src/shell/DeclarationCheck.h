#pragma once

#include "core/Message.h"
#include "store/Declaration.h"
#include "validation/Importes.h"

#include <QStringList>

#include <optional>

namespace reten {
class Error;
}

// The rules every field of a declaration must meet before it is printed or
// written to DDJJ.TXT, and the fields' kinds and widths (the file's layout).
// Print and export refuse the same data with the same message.
namespace reten::ddjj {

// Failure numbers of the field rules (classic numbering).
namespace ErrorNumber {
inline constexpr int InvalidValue = 5;       // a value whose file form is not defined
inline constexpr int Overflow = 6;           // a value longer than its field, a total too large
inline constexpr int TypeMismatch = 13;      // a value of the wrong kind (text for a number)
inline constexpr int NoCurrentRecord = 3021; // a section without rows
} // namespace ErrorNumber

// The largest amount an Annex I line takes, 999.999.999,00, in centavos.
inline constexpr qint64 ImporteMaximo = importes::Maximo;

// What kind of value a field holds.
enum class Rule {
    T, // text, left-justified, blank-filled
    K, // the agent number (never null)
    D, // date "dd/mm/yyyy" as ddmmyyyy
    M, // day and month "dd/mm" as ddmm
    C, // instalment, at least three digits
    Y, // year, as stored
    A, // amount in centavos, 0 to ImporteMaximo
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

// Null, or the empty text.
bool isAbsent(const QVariant &value);

// Checks one field against its rule; `field` and `table` name it in the
// failure. Throws Error (numbers above). Text of every kind takes neither a
// control character (tab, CR, LF, ESC, DEL...) nor a character without a
// Windows-1252 byte, and never exceeds `width`.
void checkField(const QVariant &value, int width, Rule rule, const QString &field,
                const QString &table);

// A present amount in whole centavos, checked as checkField does. Throws Error.
qint64 centavos(const QVariant &value, const QString &field, const QString &table);

} // namespace reten::ddjj

namespace reten {

// The Annex I totals, added without overflow.
struct TotalesAnexo {
    qint64 retenido = 0;
    qint64 depositado = 0;
};

// `total` + `importe`; throws Error (Overflow) naming the total when the sum
// does not fit.
qint64 sumarImporte(qint64 total, qint64 importe, const QString &nombreTotal);

// Both totals of the declaration's Annex I lines. Throws Error.
TotalesAnexo totalesAnexo(const Declaration &declaration);

// The check in front of printing and of the export, after the readiness
// check: every field the two products carry meets its rule and the Annex I
// totals can be added. Throws Error naming the first field at fault.
void controlarDeclaracion(const Declaration &declaration);

// What print and export show for a declaration the check refuses:
// "Error N°: 5 - Descripción: El campo razon_social de contri contiene un
// carácter de control (U+0009).-", title "ATENCION.-".
Message mensajeDeclaracion(const Error &error);

// The check's message, or nullopt for a declaration that can be produced.
std::optional<Message> revisarDeclaracion(const Declaration &declaration);

} // namespace reten
