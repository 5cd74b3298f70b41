/*
 * Builds the content of the Rubro V pages as lists of elements placed in centimetres, and counts
 * the pages. Nothing here prints or keeps state: the print job draws the template, the band, the
 * rows and the signer block on each page, and the totals on the last one. The functions are tied
 * together by their coordinates, since the values have to fall inside the boxes and columns the
 * template draws; moving a line there means moving the matching values too.
 */
#include "Formatos.h"
#include "Formularios.h"
#include "declaration/Fields.h"

using namespace Qt::StringLiterals;

namespace reten {

int rubroVPages(int rows) {
    // No rows still make one page. With 27 rows to a page, 0 to 27 give 1.
    if (rows < RubroVRowsPerPage + 1)
        return 1;
    // A last page that is exactly full adds no empty one: at 27 to a page, 54 rows give 2 and 55
    // give 3.
    if (rows % RubroVRowsPerPage == 0)
        return rows / RubroVRowsPerPage;
    return rows / RubroVRowsPerPage + 1;
}

FormElements rubroVTemplate() {
    // Thin boxes instead of lines give the frame its 0.05 cm of thickness (1.09 to 1.14). The
    // left, right and bottom sides are drawn here.
    FormElements e{
        // Page frame.
        Box{1.09, 2.2, 1.14, 28.0},
        Box{19.7, 2.2, 19.75, 28.0},
        Box{1.14, 27.95, 19.7, 28.0},
    };
    const auto title = [&e](double x, double y, const QString &text) {
        e.append(PrintedText{x, y, font::Tahoma, 8, true, true, text});
    };
    const auto line = [&e](double x1, double y1, double x2, double y2) {
        e.append(Line{x1, y1, x2, y2});
    };

    // Identification bands.
    e.append(Box{1.8, 2.6, 18.9, 3.3, Grey230});
    title(2, 2.8, u"Nro. de Agente de Recaudación"_s);
    title(9, 2.8, u"Nro. de CUIT"_s);
    title(16, 2.8, u"Nro. de Hoja"_s);
    e.append(Box{1.8, 3.3, 18.9, 3.9, Grey250});
    e.append(Box{1.8, 3.9, 18.9, 4.6, Grey230});
    title(2, 4.1, u"Razón Social o Apellido y Nombre"_s);
    e.append(Box{1.8, 4.6, 18.9, 5.2, Grey250});
    e.append(Box{1.8, 5.8, 18.9, 6.6, Grey230});
    title(
        2, 6.0,
        u"RUBRO V: Detalle de montos retenidos y/o percibidos, años 1999, 2000 y 2001 (hasta el anticipo Nro. 4)"_s);

    // Column heading box and column separators.
    line(1.8, 6.6, 1.8, 7.5);
    line(1.8, 6.6, 18.9, 6.6);
    line(1.8, 7.5, 18.9, 7.5);
    line(18.9, 6.6, 18.9, 7.5);
    // The separators stop at 21.0, where the last row's cell ends: 27 cells of 0.5 from 7.5. Row
    // text sits 0.1 below its upper line, from 7.6 to 20.6. A change in rows per page has to
    // change these limits and the print loop together.
    for (double x : {1.8, 3.3, 4.7, 7.9, 10.4, 12.4, 16.2, 18.9})
        line(x, 6.6, x, 21.0);

    // Column headings.
    title(2.0, 6.7, u"Cuota"_s);
    title(2.0, 7.0, u"Nro."_s);
    title(3.4, 6.7, u"Año"_s);
    title(4.8, 6.7, u"Importes Retenidos"_s);
    title(4.8, 7.0, u"y/o Percibidos"_s);
    title(8.0, 6.7, u"Fecha de"_s);
    title(8.0, 7.0, u"Presentac. DDJJ"_s);
    title(10.5, 6.7, u"Original o"_s);
    title(10.5, 7.0, u"Rectificativa"_s);
    title(12.8, 6.7, u"Importe Depositado"_s);
    title(16.8, 6.7, u"Fecha de"_s);
    title(16.8, 7.0, u"Depósito"_s);

    // Row lines, 7.5 to 21.5 every 0.5.
    for (int y = 750; y <= 2150; y += 50)
        line(1.8, y / 100.0, 18.9, y / 100.0);

    // Total box.
    line(1.8, 21.5, 1.8, 22.4);
    line(1.8, 21.5, 7.9, 21.5);
    line(1.8, 22.4, 7.9, 22.4);
    line(7.9, 21.5, 7.9, 22.4);
    // The total box repeats the column edges, so 4.7 to 7.9 lies under the withheld amounts and
    // 12.4 to 16.2 under the deposited ones.
    line(4.7, 21.5, 4.7, 22.4);
    line(12.4, 21.5, 12.4, 22.4);
    line(12.4, 21.5, 16.2, 21.5);
    line(12.4, 22.4, 16.2, 22.4);
    line(16.2, 21.5, 16.2, 22.4);
    e.append(PrintedText{2, 21.75, font::Tahoma, 8, true, false, u"TOTAL GENERAL"_s});

    // Remarks box.
    line(1.8, 22.65, 1.8, 23.55);
    line(1.8, 22.65, 18.9, 22.65);
    line(1.8, 23.55, 18.9, 23.55);
    line(18.9, 22.65, 18.9, 23.55);
    e.append(PrintedText{2, 22.75, font::Tahoma, 8, false, false, u"Observaciones"_s});

    // Signer box.
    line(1.8, 23.85, 1.8, 27.05);
    line(1.8, 23.85, 18.9, 23.85);
    line(1.8, 27.05, 18.9, 27.05);
    line(18.9, 23.85, 18.9, 27.05);
    // Stops at 26.05, above the place and date strip, which takes the full width.
    line(12.4, 23.85, 12.4, 26.05);
    line(1.8, 26.05, 18.9, 26.05);
    const auto declaration = [&e](double x, double y, const QString &text) {
        e.append(PrintedText{x, y, font::Tahoma, 8, false, true, text});
    };
    declaration(2, 23.95, u"El que suscribe"_s);
    declaration(12.5, 23.95, u"Firma y Sello"_s);
    // The dots are the blank for the signer's capacity, which rubroVSigner prints over them from x
    // = 4.9.
    declaration(2, 24.35,
                u"En su carácter de "_s + QString(55, u'.') + u", afirma que los datos"_s);
    declaration(2, 24.75,
                u"consignados en este formulario son correctos y completos y que se ha"_s);
    declaration(2, 25.15,
                u"confeccionado esta Declaración Jurada sin omitir ni falsear dato alguno que"_s);
    declaration(2, 25.55, u"deba contener, siendo fiel expresión de la verdad."_s);
    declaration(2, 26.15, u"Lugar y Fecha"_s);
    return e;
}

QVector<PrintedText> rubroVBand(const Record &contri, int page, int totalPages) {
    namespace c = schema::contri;
    const auto value = [](double x, double y, const QString &text) {
        return PrintedText{x, y, font::Tahoma, 8, false, true, text};
    };
    // Each value repeats the x of its title in the template (2, 9, 16) and sits in the lighter
    // band below it. Page 2 of 3 prints as "2 de 3".
    return {
        value(2, 3.4, contri.text(c::nro_agente)),
        value(9, 3.4, formats::cuit(contri.text(c::cuit))),
        value(16, 3.4, QString::number(page) + u" de "_s + QString::number(totalPages)),
        value(2, 4.7, contri.text(c::razon_social)),
    };
}

QVector<PrintedText> rubroVRow(const Record &row, double y) {
    namespace a = schema::anexo1;
    const auto value = [y](double x, const QString &text) {
        return PrintedText{x, y, font::CourierNew, 8, false, false, text};
    };
    // An absent amount prints as blanks only.
    const auto amount = [&row](int field, int width) {
        // Absent and zero differ: a stored 0 is formatted as an amount.
        const std::optional<qint64> centavos = row.integer(field);
        return centavos ? formats::alignedAmount(*centavos, width) : QString(width, u' ');
    };
    // Widths are chosen for Courier New, about 0.169 cm a character at 8 points. 18 characters
    // from 4.8 end near 7.85, before the line at 7.9, and 21 from 12.55 end near 16.1, before
    // 16.2. "Rectificat." is cut short for the same reason: its 11 characters end near 12.36,
    // before 12.4. Any code other than "O", an empty one included, prints as a rectification.
    return {
        value(2.4, row.text(a::Cuota)),
        value(3.65, row.text(a::Anio)),
        value(4.8, amount(a::ImpRetPerc, 18)),
        value(8.25, row.text(a::FecPresDDJJ)),
        value(10.5, row.text(a::OriRec) == u"O"_s ? u"Original"_s : u"Rectificat."_s),
        value(12.55, amount(a::ImpDepositado, 21)),
        value(16.8, row.text(a::FecDeposito)),
    };
}

QVector<PrintedText> rubroVSigner(const Record &contri) {
    namespace c = schema::contri;
    const auto value = [](double x, double y, const QString &text) {
        return PrintedText{x, y, font::CourierNew, 7, false, false, text};
    };
    // The remarks are split over three lines of 71, 71 and 8 characters, up to character 150. The
    // ranges meet without gap or overlap, so moving one bound means moving its neighbour.
    const QString obs = contri.text(c::observaciones);
    return {
        value(4.2, 22.75, formats::charsBetween(obs, 1, 71)),
        value(4.2, 23.0, formats::charsBetween(obs, 72, 142)),
        value(4.2, 23.24, formats::charsBetween(obs, 143, 150)),
        value(4.3, 24.0, contri.text(c::apenom_firmante)),
        value(4.9, 24.34, contri.text(c::en_caracter_de)),
        value(4.2, 26.17, contri.text(c::lugar) + u',' + contri.text(c::fecha_firma)),
    };
}

// Separate from rubroVSigner because that block goes on every page, while the totals cover all
// rows and go on the last page only.
QVector<PrintedText> rubroVTotals(qint64 totalWithheld, qint64 totalDeposited) {
    return {
        PrintedText{4.8, 21.75, font::Tahoma, 8, true, false,
                    u"$ "_s + formats::amount(totalWithheld)},
        PrintedText{12.5, 21.75, font::Tahoma, 8, true, false,
                    u"$ "_s + formats::amount(totalDeposited)},
    };
}

} // namespace reten
