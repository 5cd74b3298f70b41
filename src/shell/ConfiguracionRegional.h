#pragma once

#include <QDate>
#include <QString>

namespace reten {

class RegionalSettings;

// What the start-up check reads from the regional settings.
struct RegionalSample {
    QString currency1000; // 1000 in the currency format
    QString shortDate;    // today's date as short date text
    QString number111125; // 1111,25 as text
};

RegionalSample regionalSample(const RegionalSettings &regional, const QDate &today);

// The program works only with a currency format holding "$", a short date of
// at least ten characters (four-digit year) and a decimal separator that is
// not ".".
bool regionalSettingsAccepted(const RegionalSample &sample);

// The four-line message of a refused configuration, lines joined by LF then CR.
QString regionalSettingsMessage();

} // namespace reten
