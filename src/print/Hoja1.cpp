/*
 * Lays out the first page in two layers: page1Template gives the frame, grid and captions, which
 * do not depend on the declaration, and page1Values gives the texts that go into them. Both only
 * build lists in drawing order and print nothing themselves. Positions are absolute and repeated
 * in each layer, so moving a grid row means moving its separators, captions and values too.
 */
#include "Formatos.h"
#include "Formularios.h"
#include "declaration/Fields.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

// Heights of the 50 rows of the section grid, in thousandths of a centimetre.
int rowHeight(int i) {
    // Most of the low rows hold captions and the 400 rows below them the values. Rows 1 and 2 take
    // 350 each and row 3 takes 400, so row 4 starts at 6300 + 1100 = 7400, just above the
    // "A-Domicilio Fiscal:" caption at 7.43.
    static constexpr std::array low{1,  2,  4,  5,  7,  9,  11, 12, 14, 16,
                                    19, 20, 22, 25, 26, 28, 31, 32, 42};
    if (std::find(low.begin(), low.end(), i) != low.end())
        return 350;
    // The double rows hold the two-line column headings of Rubro II and Rubro III, such as "Código
    // de" over "Actividad:".
    if (i == 33 || i == 43)
        return 700;
    return 400;
}

// These rows are the gaps between blocks and the one below the last block. Their top rule is still
// drawn and closes the block above: row 18 starts at 12.6, where the special address ends.
bool rowWithoutSides(int i) { return i == 18 || i == 24 || i == 30 || i == 40 || i == 50; }

} // namespace

FormElements page1Template() {
    FormElements e{
        // Page frame.
        Box{1.1, 2.2, 1.14, 26.0},
        Box{19.7, 2.2, 19.74, 26.0},
        Box{1.1, 26.0, 19.74, 26.04},
        // Identification boxes, each with the rule under its caption.
        Frame{3.8, 2.8, 5.3, 1.2},
        Box{3.8, 3.4, 9.055, 3.42},
        Frame{9.7, 2.8, 1.6, 1.2},
        Box{9.7, 3.4, 11.3, 3.42},
        Frame{12.0, 2.8, 5.0, 1.2},
        Box{12.0, 3.4, 16.955, 3.42},
        Frame{3.8, 4.6, 5.3, 1.2},
        Box{3.8, 5.2, 9.055, 5.22},
        Frame{12.0, 4.6, 5.0, 1.2},
        Box{12.0, 5.2, 16.955, 5.22},
    };

    // The section grid.
    int y = 6300;
    // `y` counts whole thousandths, so fifty additions gather no rounding error, and it is divided
    // only when a box is made. The heights add up to 19650: row 50 starts at 25550, its rule
    // closes Rubro III at 25.55, and the grid stays inside the page frame that ends at 26.0.
    for (int i = 1; i <= 50; ++i) {
        const int h = rowHeight(i);
        // The rule is a filled box 0.005 cm high, so its thickness is given in centimetres and not
        // by the device's pixel, as it would be with Line.
        e.append(Box{1.8, y / 1000.0, 19.04, (y + 5) / 1000.0});
        if (!rowWithoutSides(i)) {
            e.append(Box{1.8, y / 1000.0, 1.805, (y + h) / 1000.0});
            e.append(Box{19.04, y / 1000.0, 19.045, (y + h) / 1000.0});
        }
        y += h;
    }

    // Labels and column separators.
    const auto caption = [&e](double x, double y, const QString &text) {
        // Here `y` is the lambda's own parameter in centimetres and hides the row counter above,
        // which is in thousandths.
        e.append(PrintedText{x, y, font::TimesNewRoman, 8, true, true, text});
    };
    const auto separator = [&e](double x1, double y1, double x2, double y2) {
        e.append(Box{x1, y1, x2, y2});
    };
    // Captions in the upper boxes sit above the rule at 3.4; page1Values puts the matching values
    // below it, at 3.55.
    caption(4.03, 2.93, u"Nro. Agente Retención/Percepción"_s);
    caption(10.0, 2.93, u"Exento"_s);
    caption(12.2, 2.93, u"Norma por la cual está exento y Nro."_s);
    caption(4.9, 4.625, u"Ingresos Brutos Locales o"_s);
    caption(5.03, 4.9, u"Convenio Multilateral"_s);
    caption(13.5, 4.725, u"Nro. de Inscripción"_s);
    caption(1.95, 6.33, u"RUBRO I: DATOS DEL CONTRIBUYENTE."_s);
    caption(1.95, 6.65, u"Razón Social o Apellido y Nombre:"_s);

    // A- fiscal address.
    caption(1.95, 7.43, u"A-Domicilio Fiscal:"_s);
    caption(1.95, 7.78, u"Código Calle:"_s);
    // Separators start and end on row edges of the grid: 7.75 is the top of row 5 and 8.5 that of
    // row 7. The one at 12.35 runs on to 10.0, the end of the block, because it also divides the
    // lines below.
    separator(4.05, 7.75, 4.055, 8.5);
    separator(12.35, 7.75, 12.355, 10.0);
    separator(14.75, 7.75, 14.755, 8.85);
    separator(16.65, 7.75, 16.655, 8.85);
    caption(4.2, 7.78, u"Nombre Calle:"_s);
    caption(12.5, 7.78, u"Nro.:"_s);
    caption(14.9, 7.78, u"Piso:"_s);
    caption(16.8, 7.78, u"Dpto.:"_s);
    caption(1.95, 8.53, u"C. Postal:"_s);
    separator(5.4, 8.5, 5.405, 9.25);
    caption(5.55, 8.53, u"Localidad:"_s);
    caption(12.5, 8.53, u"Provincia:"_s);
    caption(1.95, 9.25, u"E-Mail:"_s);
    caption(12.5, 9.25, u"Teléfono:"_s);

    // B- special address.
    caption(1.95, 10.03, u"B-Domicilio Especial:"_s);
    // Mostly 2.6 cm below the fiscal address (7.78 becomes 10.38), but not throughout: 9.25
    // becomes 11.9. One common offset would not give these positions.
    caption(1.95, 10.38, u"Código Calle:"_s);
    separator(4.05, 10.35, 4.055, 11.1);
    separator(12.35, 10.35, 12.355, 12.6);
    separator(14.75, 10.35, 14.755, 11.1);
    separator(16.65, 10.35, 16.655, 11.1);
    caption(4.2, 10.38, u"Nombre Calle:"_s);
    caption(12.5, 10.38, u"Nro.:"_s);
    caption(14.9, 10.38, u"Piso:"_s);
    caption(16.8, 10.38, u"Dpto.:"_s);
    caption(1.95, 11.12, u"C. Postal:"_s);
    separator(5.4, 11.12, 5.405, 11.85);
    caption(5.55, 11.12, u"Localidad:"_s);
    caption(12.5, 11.12, u"Provincia:"_s);
    caption(1.95, 11.9, u"E-Mail:"_s);
    caption(12.5, 11.9, u"Teléfono:"_s);

    // C- natural persons.
    caption(1.95, 13.05, u"C-Personas Físicas:"_s);
    caption(1.95, 13.4, u"Tipo de Firmante:"_s);
    caption(1.95, 14.15, u"Fecha de Nacimiento:"_s);
    separator(5.4, 13.37, 5.405, 14.85);
    caption(5.55, 13.4, u"Sucesión Indivisa:"_s);
    caption(5.55, 14.15, u"Nacionalidad:"_s);
    separator(8.4, 13.37, 8.405, 14.85);
    caption(8.55, 13.4, u"Tipo de Documento:"_s);
    caption(8.55, 14.15, u"Estado Civil:"_s);
    separator(11.4, 13.37, 11.405, 14.85);
    caption(11.55, 13.4, u"Número:"_s);
    caption(11.55, 14.15, u"Sexo:"_s);

    // D- legal entities.
    caption(1.95, 15.3, u"D-Personas Jurídicas / Sociedades de Hecho:"_s);
    caption(1.95, 15.65, u"Fecha de Inscripción en Inspección General de Justicia:"_s);
    caption(1.95, 16.4, u"Fecha del Contrato Social:"_s);
    // The two lines of this block have different columns. The separator at 6.05 belongs to the
    // lower line and those at 12.9 and 16.9 to the upper one, while 10.3 and 15.1 cross both.
    separator(6.05, 16.35, 6.055, 17.1);
    caption(6.2, 16.4, u"Fecha Cierre Ejercicio:"_s);
    separator(10.3, 15.6, 10.305, 17.1);
    caption(10.45, 15.65, u"Número:"_s);
    caption(10.45, 16.4, u"Naturaleza Jurídica:"_s);
    separator(12.9, 15.6, 12.905, 16.35);
    caption(13.05, 15.65, u"Libro:"_s);
    separator(15.1, 15.6, 15.105, 17.1);
    caption(15.25, 15.65, u"Tomo:"_s);
    caption(15.25, 16.4, u"Duración en Años:"_s);
    separator(16.9, 15.6, 16.905, 16.35);
    caption(17.1, 15.65, u"Folio:"_s);

    // Rubro II.
    caption(1.95, 17.55,
            u"RUBRO II: DATOS EN LA ACTIVIDAD DEL IMPUESTO SOBRE LOS INGRESOS BRUTOS."_s);
    caption(1.95, 17.85,
            u"Actividad que desarrolla la firma por orden decreciente de importancia:"_s);
    caption(1.95, 18.25, u"Orden:"_s);
    // Worked out in hundredths, one number per 0.4 cm row: k = 0 gives "1." at 18.95 and k = 5
    // gives "6." at 20.95. The numbers appear even when there are fewer activities.
    for (int k = 0; k <= 5; ++k)
        caption(1.95, (1895 + 40 * k) / 100.0, QString::number(k + 1) + u'.');
    separator(3.05, 18.2, 3.055, 21.3);
    caption(3.25, 18.25, u"Código de"_s);
    caption(3.25, 18.6, u"Actividad:"_s);
    separator(5.85, 18.2, 5.855, 21.3);
    caption(6.05, 18.25, u"Descripción:"_s);
    separator(16.15, 18.2, 16.155, 21.3);
    caption(16.35, 18.25, u"Fecha de inicio"_s);
    caption(16.35, 18.6, u"de actividades:"_s);

    // Rubro III.
    caption(1.95, 21.75, u"RUBRO III: DATOS DE LA ACTIVIDAD DE AGENTE DE RECAUDACION."_s);
    caption(1.95, 22.1, u"Regímenes por los cuales actúa:"_s);
    caption(1.95, 22.45, u"Orden:"_s);
    // Runs from 23.2 to 25.2, the same heights that page1Values works out for the Rubro III rows.
    for (int k = 0; k <= 5; ++k)
        caption(1.95, (2320 + 40 * k) / 100.0, QString::number(k + 1) + u'.');
    separator(3.05, 22.45, 3.055, 25.55);
    caption(3.25, 22.45, u"Régimen por"_s);
    caption(3.25, 22.8, u"el que actúa:"_s);
    separator(5.05, 22.45, 5.055, 25.55);
    caption(5.25, 22.45, u"Disposición"_s);
    caption(5.25, 22.8, u"Legal:"_s);
    separator(7.35, 22.45, 7.355, 25.55);
    caption(7.55, 22.5, u"Descripción:"_s);
    separator(14.65, 22.45, 14.655, 25.55);
    caption(14.85, 22.45, u"Fecha de"_s);
    caption(14.85, 22.8, u"Inicio:"_s);
    separator(16.65, 22.45, 16.655, 25.55);
    caption(16.85, 22.45, u"Criterio de"_s);
    caption(16.85, 22.8, u"Liquidación:"_s);
    return e;
}

QVector<PrintedText> page1Values(const Declaration &d) {
    namespace c = schema::contri;
    const Record &r = d.contri;
    QVector<PrintedText> t;
    const auto value = [&t](double x, double y, const QString &text) {
        t.append(PrintedText{x, y, font::CourierNew, 8, false, true, text});
    };
    // Printed only when the field is not null.
    const auto ifPresent = [&](double x, double y, int field) {
        if (r.isPresent(field))
            value(x, y, r.text(field));
    };

    // The stored "012345" prints as "01234-5".
    value(5.53, 3.55, formats::agentNumberText(r.text(c::nro_agente)));
    value(10.3, 3.55, r.text(c::exento));
    value(12.1, 3.55, formats::firstChars(r.text(c::norma), 28));

    const QString imp = r.text(c::imp);
    const QString ib = r.text(c::nro_ib_cm);
    // The tax code chooses both the wording and the split of the registration number. Under CM,
    // "9011234567" prints as "901-123456-7", since charsBetween counts from 1 and includes both
    // ends; under IB, "123456789" prints as "1234567-89".
    if (imp == u"CM"_s) {
        value(4.53, 5.35, u"CONVENIO MULTILATERAL"_s);
        value(13.5, 5.35, ib.left(3) + u'-' + formats::charsBetween(ib, 4, 9) + u'-' + ib.right(1));
    } else if (imp == u"IB"_s) {
        value(4.0, 5.32, u"INGRESOS BRUTOS LOCALES"_s);
        value(13.8, 5.35, ib.left(7) + u'-' + ib.right(2));
    } else {
        // Any other code ends here, an empty one included, and no registration number is printed.
        value(4.0, 5.32, u"INGRESOS BRUTOS EXENTO"_s);
    }

    // Appended directly because `value` would set it in Courier New; this is the one value of the
    // page in Times New Roman.
    t.append(PrintedText{1.95, 7.1, font::TimesNewRoman, 8, false, true, r.text(c::razon_social)});

    value(1.95, 8.18, r.text(c::ccallef));
    value(4.2, 8.18, r.text(c::nombre_callef));
    value(12.5, 8.18, r.text(c::nro_puertaf));
    value(14.9, 8.18, r.text(c::pisof));
    value(16.8, 8.18, r.text(c::deptof));
    value(1.95, 8.93, r.text(c::cpf));
    value(5.55, 8.93, r.text(c::localf));
    value(12.5, 8.93, r.text(c::provf));
    value(1.95, 9.65, r.text(c::mailf));
    value(12.5, 9.65, r.text(c::telef));

    value(1.95, 10.78, r.text(c::ccallep));
    value(4.2, 10.78, r.text(c::nombre_callep));
    value(12.5, 10.78, r.text(c::nro_puertap));
    value(14.9, 10.78, r.text(c::pisop));
    value(16.8, 10.78, r.text(c::deptop));
    value(1.95, 11.52, r.text(c::cpp));
    value(5.55, 11.52, r.text(c::locap));
    value(12.5, 11.52, r.text(c::provp));
    value(1.95, 12.3, r.text(c::mailp));
    value(12.5, 12.3, r.text(c::telep));

    value(1.95, 13.8, r.text(c::tipo_cont));
    ifPresent(1.95, 14.55, c::fechanac);
    ifPresent(5.55, 13.8, c::sucesion);
    ifPresent(5.55, 14.55, c::nacionalidad);
    ifPresent(8.55, 13.8, c::tipodoc);
    ifPresent(8.55, 14.55, c::est_civil);
    // Does not go through ifPresent because the number is grouped first: "12345678" prints as
    // "12.345.678".
    if (r.isPresent(c::nrodoc))
        value(11.55, 13.8, formats::groupedNumber(r.text(c::nrodoc)));
    ifPresent(11.55, 14.55, c::sexo);

    ifPresent(1.95, 16.05, c::fecha_insc);
    ifPresent(1.95, 16.8, c::fecha_contsoc);
    ifPresent(6.2, 16.8, c::fecha_cierre_ejer);
    ifPresent(10.45, 16.05, c::num_insc);
    // The description needs the inscription date as well as a known, non-null legal form. The cut
    // at 27 keeps it in its column: Courier New is 0.6 em wide, about 0.169 cm at 8 points, so 27
    // characters from 10.45 end near 15.02, short of the separator at 15.1.
    if (r.isPresent(c::fecha_insc) && d.legalFormKnown && !d.legalFormDescription.isNull())
        value(10.45, 16.8, formats::firstChars(d.legalFormDescription.toString(), 27));
    ifPresent(13.05, 16.05, c::libro);
    ifPresent(15.25, 16.05, c::tomo);
    ifPresent(15.25, 16.8, c::duracion);
    ifPresent(17.1, 16.05, c::folio);

    // Rubro II: the first six activities in stored order.
    for (int k = 1; k <= 6 && k <= d.rubroII.size(); ++k) {
        namespace a = schema::rubroII;
        const Record &row = d.rubroII[k - 1];
        // `k` starts at 1, so the rows go from 19.0 to 21.0 and stand beside the printed order
        // numbers. The limit of 58 characters ends near 15.9, before the separator at 16.15.
        const double y = (1860 + 40 * k) / 100.0;
        value(3.05, y, row.text(a::CodigoActividad));
        value(6.05, y, formats::firstChars(row.text(a::Descripcion), 58));
        value(16.35, y, row.text(a::FecInicio));
    }

    // Rubro III: the first six regimes in stored order.
    for (int k = 1; k <= 6 && k <= d.rubroIII.size(); ++k) {
        namespace g = schema::rubroIII;
        const Record &row = d.rubroIII[k - 1];
        const double y = (2280 + 40 * k) / 100.0;
        // normaOfRegime runs parallel to rubroIII by index but may be shorter; past its end a null
        // value takes its place and the column prints empty instead of reading out of range.
        const QVariant norma = k - 1 < d.normaOfRegime.size() ? d.normaOfRegime[k - 1] : QVariant();
        value(3.25, y, row.text(g::Regimen));
        value(5.25, y, formats::firstChars(norma.isNull() ? QString() : norma.toString(), 12));
        value(7.55, y, formats::firstChars(row.text(g::Descripcion), 41));
        value(14.85, y, row.text(g::FecInicio));
        value(16.85, y, row.text(g::CriterioLiq));
    }
    return t;
}

} // namespace reten
