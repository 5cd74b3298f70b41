#pragma once

#include <QString>
#include <QtGlobal>

namespace reten::formats {

// "###,###,###,##0.00" under the Argentine conventions: thousands grouped by
// ".", "," before exactly two decimals, at least one integer digit.
// 123450 centavos -> "1.234,50"; 0 -> "0,00".
QString amount(qint64 centavos);

// The amount preceded by blanks up to `width` characters (nothing is cut
// when it is longer).
QString alignedAmount(qint64 centavos, int width);

// "##,###,###": the digits grouped in threes by ".", without leading zeros;
// zero gives "". A text that is not a number prints as it is.
QString groupedNumber(const QString &digits);

// "##-########-#": 2 digits, hyphen, 8 digits, hyphen, 1 digit. A text that
// is not a number prints as it is.
QString cuit(const QString &digits);

// First five characters, "-", last character.
QString agentNumberText(const QString &stored);

// The first `n` characters (all of them when shorter).
QString firstChars(const QString &text, int n);
// Characters `from` (1-based) to `to`, inclusive; empty beyond the end.
QString charsBetween(const QString &text, int from, int to);

} // namespace reten::formats
