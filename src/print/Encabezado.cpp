#include "Formularios.h"

using namespace Qt::StringLiterals;

namespace reten {

Elementos pageHeader(int documento) {
    const QString &tnr = fuente::TimesNewRoman;
    Elementos e{
        Texto{0, 0, tnr, 8, false, false, QString()},
        Marco{1.1, 0.1, 18.7, 2.2},
        Marco{4.0, 1.1, 10.3, 0.8},
        Emblema{1.5, 0.3},
        Caja{3.2, 0.1, 3.25, 2.27},
        Caja{15.0, 0.1, 15.05, 2.27},
        Texto{4.4, 0.2, tnr, 12, true, true, u"VALTORIA"_s},
        Texto{4.6, 0.6, tnr, 12, true, true, u"     ORVALIA"_s},
        Texto{4.56, 1.14, tnr, 9, true, true, u"    DECLARACION JURADA, RELEVAMIENTO DE DATOS"_s},
        Texto{5.56, 1.54, tnr, 9, true, true, u"    AGENTES DE RETENCION/PERCEPCION."_s},
    };
    if (documento == 3)
        e.append(Texto{15.8, 0.9, tnr, 20, true, false, u"ANEXO I"_s});
    e.append(Texto{0, 0, tnr, 8, false, false, QString()});
    return e;
}

} // namespace reten
