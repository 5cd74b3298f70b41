/*
 * Computes check digits from a weighted sum of digits modulo 11. Each public function sets its own
 * length rule, weights and handling of results above nine. Input of an unfit length gives nullopt.
 */
#include "CheckDigits.h"

#include <array>

namespace reten {

namespace {

// Digit at 1-based position i; anything that is not a digit, or a position
// past the end, counts as 0.
int digit(const QString &s, qsizetype i) {
    if (i < 1 || i > s.size())
        return 0;
    const QChar c = s.at(i - 1);
    return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0;
}

template <std::size_t N>
int weightedSum(const QString &s, qsizetype from, const std::array<int, N> &pesos) {
    int sum = 0;
    for (std::size_t k = 0; k < N; ++k)
        sum += digit(s, from + qsizetype(k)) * pesos[k];
    return sum;
}

// Ranges from 1 to 11, never 0: a sum divisible by 11 gives 11.
int elevenMinus(int sum) { return 11 - sum % 11; }

int zeroIfAboveNine(int d) { return d >= 10 ? 0 : d; }

} // namespace

CheckDigit DigitoAgente(const QString &digits) {
    const QString s = digits.trimmed();
    if (s.size() != 6)
        return std::nullopt;
    return zeroIfAboveNine(elevenMinus(weightedSum(s, 1, std::array{5, 4, 3, 2, 7})));
}

// For 2012345678 the sum is 148, 148 % 11 is 5, and the digit is 6.
CheckDigit DigitoCuit(const QString &digits) {
    if (digits.size() != 10)
        return std::nullopt;
    const QString s = digits.trimmed();
    return zeroIfAboveNine(
        elevenMinus(weightedSum(s, 1, std::array{5, 4, 3, 2, 7, 6, 5, 4, 3, 2})));
}

// The weights cover positions 4 to 9. A final 10 becomes 0 and 11 becomes 1.
CheckDigit DigitoCM(const QString &digits) {
    if (digits.size() < 10 || digits.contains(u' '))
        return std::nullopt;
    return elevenMinus(weightedSum(digits, 4, std::array{1, 3, 9, 7, 1, 3})) % 10;
}

CheckDigit DigitoIBL(const QString &digits) {
    if (digits.size() < 7 || digits.contains(u' '))
        return std::nullopt;
    return elevenMinus(weightedSum(digits, 1, std::array{8, 7, 6, 5, 4, 3, 2}));
}

} // namespace reten
