/*
 * Builds the page header as a fixed list of elements in drawing order, frames first and titles
 * over them. The document number only decides whether the annex title is added.
 */
#include "Formularios.h"

using namespace Qt::StringLiterals;

namespace reten {

FormElements pageHeader(int document) {
    const QString &tnr = font::TimesNewRoman;
    FormElements e{
        PrintedText{0, 0, tnr, 8, false, false, QString()},
        Frame{1.1, 0.1, 18.7, 2.2},
        Frame{4.0, 1.1, 10.3, 0.8},
        Emblem{1.5, 0.3},
        Box{3.2, 0.1, 3.25, 2.27},
        Box{15.0, 0.1, 15.05, 2.27},
        PrintedText{4.4, 0.2, tnr, 12, true, true, u"VALTORIA"_s},
        PrintedText{4.6, 0.6, tnr, 12, true, true, u"     ORVALIA"_s},
        PrintedText{4.56, 1.14, tnr, 9, true, true,
                    u"    DECLARACION JURADA, RELEVAMIENTO DE DATOS"_s},
        PrintedText{5.56, 1.54, tnr, 9, true, true, u"    AGENTES DE RETENCION/PERCEPCION."_s},
    };
    if (document == 3)
        e.append(PrintedText{15.8, 0.9, tnr, 20, true, false, u"ANEXO I"_s});
    // Has no characters to show; it leaves the printer at 8 point, not bold, after the larger
    // titles.
    e.append(PrintedText{0, 0, tnr, 8, false, false, QString()});
    return e;
}

} // namespace reten
