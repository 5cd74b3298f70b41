#pragma once

#include <QDate>
#include <QString>

namespace reten {

class RegionalSettings;

// What the start-up check reads from the regional settings.
struct MuestraRegional {
    QString moneda1000;   // 1000 in the currency format
    QString fechaCorta;   // today's date as short date text
    QString numero111125; // 1111,25 as text
};

MuestraRegional muestraRegional(const RegionalSettings &regional, const QDate &hoy);

// The program works only with a currency format holding "$", a short date of
// at least ten characters (four-digit year) and a decimal separator that is
// not ".".
bool configuracionRegionalAceptada(const MuestraRegional &muestra);

// The four-line message of a refused configuration, lines joined by LF then CR.
QString mensajeConfiguracionRegional();

} // namespace reten
