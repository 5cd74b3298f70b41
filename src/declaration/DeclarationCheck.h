#pragma once

#include "Declaration.h"
#include "RecordLayouts.h"
#include "core/Message.h"
#include "validation/Importes.h"

#include <QStringList>

#include <optional>

namespace reten {
class Error;
}

// The rules every field of a declaration must meet before it is printed or
// written to DDJJ.TXT, by the fields' kinds and widths (RecordLayouts.h).
// Print and export refuse the same data with the same message.
namespace reten::ddjj {

// The largest amount an Annex I line takes, 999.999.999,00, in centavos.
inline constexpr qint64 MaximumAmount = amounts::Maximum;

// Null, or the empty text.
bool isAbsent(const QVariant &value);

// Checks one field against its rule; `field` and `table` name it in the
// failure. Throws Error (InvalidValue, Overflow, TypeMismatch). Text of every kind takes neither a
// control character (tab, CR, LF, ESC, DEL...) nor a character without a
// Windows-1252 byte, and never exceeds `width`.
void checkField(const QVariant &value, int width, Rule rule, const QString &field,
                const QString &table);

// A present amount in whole centavos, checked as checkField does. Throws Error.
qint64 centavos(const QVariant &value, const QString &field, const QString &table);

} // namespace reten::ddjj

namespace reten {

// The Annex I totals, added without overflow.
struct AnnexTotals {
    qint64 withheld = 0;
    qint64 deposited = 0;
};

// `total` + `amount`; throws Error (Overflow) naming the total when the sum
// does not fit.
qint64 addAmount(qint64 total, qint64 amount, const QString &totalName);

// Both totals of the declaration's Annex I lines. Throws Error.
AnnexTotals annexTotals(const Declaration &declaration);

// The check in front of printing and of the export, after the readiness
// check: every field the two products carry meets its rule and the Annex I
// totals can be added. Throws Error naming the first field at fault.
void checkDeclaration(const Declaration &declaration);

// What print and export show for a declaration the check refuses:
// "Error N°: 5 - Descripción: El campo razon_social de contri contiene un
// carácter de control (U+0009).-", title "ATENCION.-".
Message declarationMessage(const Error &error);

// The check's message, or nullopt for a declaration that can be produced.
std::optional<Message> reviewDeclaration(const Declaration &declaration);

} // namespace reten
