/*
 * Tests for plain digits and formats whole numbers, through a pattern or with dots between
 * thousands. Both formatters work from the right, where the grouping starts.
 */
#include "NumericPatterns.h"

namespace reten {

bool onlyDigits(const QString &text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString withNumericPattern(const QString &digits, const QString &pattern) {
    const QString trimmed = digits.trimmed();
    if (!onlyDigits(trimmed))
        return digits;
    qsizetype first = 0;
    // A number made of zeros alone leaves no digits, so the result is an empty text.
    while (first < trimmed.size() && trimmed[first] == u'0')
        ++first;
    const QString number = trimmed.mid(first);
    QString result;
    qsizetype next = number.size() - 1;
    // The loop ends with the digits, so no literal is left in front: "123456789" in
    // "##-########-#" gives "12345678-9".
    for (qsizetype i = pattern.size() - 1; i >= 0 && next >= 0; --i) {
        if (pattern[i] == u'#')
            result.prepend(number[next--]);
        else
            result.prepend(pattern[i]);
    }
    // "12345" in "##-#" fills "34-5" and then gets "12" in front.
    if (next >= 0)
        result.prepend(number.left(next + 1));
    return result;
}

QString withThousandDots(qint64 count) {
    QString digits = QString::number(count < 0 ? -count : count);
    // Going leftwards keeps the remaining positions valid, and stopping before 0 avoids a leading
    // dot.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u'.');
    return count < 0 ? u'-' + digits : digits;
}

} // namespace reten
