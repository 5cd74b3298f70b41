/*
 * Small conversions from stored values to printed text; none of them keeps state between calls.
 */
#include "Formatos.h"

#include "platform/RegionalSettings.h"
#include "validation/NumericPatterns.h"

using namespace Qt::StringLiterals;

namespace reten::formats {

namespace {

QString groupThousands(quint64 value) {
    QString digits = QString::number(value);
    // Working from the right keeps the positions still to come valid: 1234567 gets a dot at 4,
    // then at 1, giving "1.234.567". The test `i > 0` keeps "123" from getting a leading dot.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u'.');
    return digits;
}

} // namespace

QString amount(qint64 centavos) { return amountWithSeparators(centavos, NumericSeparators{}); }

QString alignedAmount(qint64 centavos, int width) {
    const QString text = amount(centavos);
    return text.rightJustified(width, u' ');
}

QString groupedNumber(const QString &digits) {
    const QString trimmed = digits.trimmed();
    if (!onlyDigits(trimmed))
        return digits;
    const quint64 value = trimmed.toULongLong();
    return value == 0 ? QString() : groupThousands(value);
}

QString cuit(const QString &digits) { return withNumericPattern(digits, u"##-########-#"_s); }

QString agentNumberText(const QString &stored) { return stored.left(5) + u'-' + stored.right(1); }

QString firstChars(const QString &text, int n) { return text.left(n); }

QString charsBetween(const QString &text, int from, int to) {
    // Only a start beyond the end gives an empty text; an end beyond it is cut by mid(), so 72 to
    // 142 of 100 characters gives the last 29.
    if (from < 1 || to < from || from > text.size())
        return QString();
    return text.mid(from - 1, to - from + 1);
}

} // namespace reten::formats
