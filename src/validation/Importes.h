#pragma once

#include "core/Message.h"
#include "platform/RegionalSettings.h"

#include <QString>

#include <optional>

// Amounts as the user writes them: whole centavos read from the text and
// written back, with the regional separators, never through a binary
// floating-point number.
namespace reten::amounts {

// The largest amount an Annex I line takes, 999.999.999,00, in centavos.
inline constexpr qint64 Maximum = 99'999'999'900;

enum class Failure {
    NoFailure,
    Format,   // not a number written with the regional separators
    Negative, // a minus sign
    Decimals, // more than two decimals
    Maximum,  // more than 999.999.999,00
};

struct Reading {
    std::optional<qint64> centavos; // nullopt when empty or refused
    Failure failure = Failure::NoFailure;

    bool accepted() const { return failure == Failure::NoFailure; }
};

// Reads an amount written with the regional separators: digits, the
// thousands separator only between groups of three ("1.234.567"), at most
// one decimal separator followed by up to two digits ("12", "12,5",
// "1.234,56", ",5", "12,"). Blanks around the number are ignored; an empty
// text reads as no amount. Anything else is refused with its reason, and
// nothing is guessed: "1,234.56" under the Argentine settings is refused.
Reading read(const QString &text, const NumericSeparators &separators);

// The amount as it is shown: "###,###,###,##0.00" ("1.234,56").
QString display(qint64 centavos, const NumericSeparators &separators);
// The amount as it is edited: no thousands separator ("1234,56").
QString editable(qint64 centavos, const NumericSeparators &separators);
// `text`, a text leer() accepts, without its thousands separators and
// blanks: what was typed stays as typed ("1.234," -> "1234,").
QString noThousands(const QString &text, const NumericSeparators &separators);

// Why `text` was refused, for the user (title "Atención", exclamation).
Message message(const QString &text, Failure failure, const NumericSeparators &separators);

} // namespace reten::amounts
