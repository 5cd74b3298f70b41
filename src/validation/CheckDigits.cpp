#include "CheckDigits.h"

#include <array>

namespace reten {

namespace {

// Digit at 1-based position i; anything that is not a digit, or a position
// past the end, counts as 0.
int digito(const QString &s, qsizetype i) {
    if (i < 1 || i > s.size())
        return 0;
    const QChar c = s.at(i - 1);
    return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0;
}

template <std::size_t N>
int sumaPonderada(const QString &s, qsizetype desde, const std::array<int, N> &pesos) {
    int suma = 0;
    for (std::size_t k = 0; k < N; ++k)
        suma += digito(s, desde + qsizetype(k)) * pesos[k];
    return suma;
}

int onceMenos(int suma) { return 11 - suma % 11; }

int ceroSiMayorANueve(int d) { return d >= 10 ? 0 : d; }

} // namespace

DigitoVerificador DigitoAgente(const QString &digitos) {
    const QString s = digitos.trimmed();
    if (s.size() != 6)
        return std::nullopt;
    return ceroSiMayorANueve(onceMenos(sumaPonderada(s, 1, std::array{5, 4, 3, 2, 7})));
}

DigitoVerificador DigitoCuit(const QString &digitos) {
    if (digitos.size() != 10)
        return std::nullopt;
    const QString s = digitos.trimmed();
    return ceroSiMayorANueve(
        onceMenos(sumaPonderada(s, 1, std::array{5, 4, 3, 2, 7, 6, 5, 4, 3, 2})));
}

DigitoVerificador DigitoCM(const QString &digitos) {
    if (digitos.size() < 10 || digitos.contains(u' '))
        return std::nullopt;
    return onceMenos(sumaPonderada(digitos, 4, std::array{1, 3, 9, 7, 1, 3})) % 10;
}

DigitoVerificador DigitoIBL(const QString &digitos) {
    if (digitos.size() < 7 || digitos.contains(u' '))
        return std::nullopt;
    return onceMenos(sumaPonderada(digitos, 1, std::array{8, 7, 6, 5, 4, 3, 2}));
}

} // namespace reten
