#pragma once

#include <QString>
#include <optional>

namespace reten {

// Check digits of the agent's identifiers. Each function takes the digits as
// typed (without the mask's hyphens) and returns the check value the
// identifier must end with, or no value when the input has the wrong shape.
// An empty result never compares equal to any check value, so a malformed
// identifier is always reported as a wrong number.
using CheckDigit = std::optional<int>;

// Agent number, six digits including the check digit. 0 to 9.
CheckDigit DigitoAgente(const QString &digits);
// First ten digits of the CUIT. 0 to 9.
CheckDigit DigitoCuit(const QString &digits);
// Convenio Multilateral number, ten digits. 0 to 9.
CheckDigit DigitoCM(const QString &digits);
// Local gross-income number, nine digits; the check is the last two. 1 to 11.
CheckDigit DigitoIBL(const QString &digits);

} // namespace reten
