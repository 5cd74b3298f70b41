#include "ConfiguracionRegional.h"

#include "platform/RegionalSettings.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace reten {

MuestraRegional muestraRegional(const RegionalSettings &regional, const QDate &hoy) {
    return {regional.moneda(1000'00), regional.fechaCorta(hoy), regional.numero(1111'25)};
}

bool configuracionRegionalAceptada(const MuestraRegional &muestra) {
    return muestra.moneda1000.contains(u'$') && muestra.fechaCorta.size() >= 10 &&
           !muestra.numero111125.contains(u'.');
}

QString mensajeConfiguracionRegional() {
    return QStringList{u"Debe cambiar la configuración regional de su sistema"_s,
                       u"formato fecha = dd/mm/aaaa "_s, u"formato números ejemplo: 1.000,99"_s,
                       u"formato moneda ejemplo: $ 1.000,99"_s}
        .join(u"\n\r"_s);
}

} // namespace reten
