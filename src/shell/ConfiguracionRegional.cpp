/*
 * Formats three sample values with the regional settings and accepts or refuses them by their text
 * alone.
 */
#include "ConfiguracionRegional.h"

#include "platform/RegionalSettings.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace reten {

// The integers count hundredths: 1000'00 is 100000.
RegionalSample regionalSample(const RegionalSettings &regional, const QDate &today) {
    return {regional.currency(1000'00), regional.shortDate(today), regional.number(1111'25)};
}

bool regionalSettingsAccepted(const RegionalSample &sample) {
    // "01/02/2024" has ten characters, "01/02/24" only eight. A "." anywhere in the number refuses
    // it, even between thousands.
    return sample.currency1000.contains(u'$') && sample.shortDate.size() >= 10 &&
           !sample.number111125.contains(u'.');
}

QString regionalSettingsMessage() {
    return QStringList{u"Debe cambiar la configuración regional de su sistema"_s,
                       u"formato fecha = dd/mm/aaaa "_s, u"formato números ejemplo: 1.000,99"_s,
                       u"formato moneda ejemplo: $ 1.000,99"_s}
        .join(u"\n\r"_s);
}

} // namespace reten
