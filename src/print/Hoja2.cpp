/*
 * Builds the second page: up to four members of the company, the remarks, the signer, and boxes
 * for certification and receipt. The member positions live in one table that page2Template reads
 * for labels and separators and page2Values for the data, which keeps the two in step. The ruled
 * boxes come from a separate table inside the template, so a rule that moves there must be matched
 * by hand in the member table.
 */
#include "Formatos.h"
#include "Formularios.h"
#include "declaration/Fields.h"

#include <array>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

// One ruled box: top and bottom rules, the rules between them, and the sides. The sides have their
// own end because it can differ from the bottom rule: the signer box has 21.565 against 21.56.
struct LineBlock {
    double above, below;
    QVector<double> inner;
    double sideUpTo; // bottom of the side lines
};

// The label rows of one member block and the rows its values go on.
struct MemberBlock {
    std::array<double, 5> captions;   // name, street, locality, document, "Documento:"
    std::array<double, 4> values;     // name, street, locality, document
    // The order is by use and not by height: 0 is the band over street and locality, 1 the
    // document row, 2 the locality row alone. In the first block that reads 3.9, 5.4, 4.65.
    std::array<double, 3> separators; // tops of the three column-separator bands
    std::array<double, 3> separatorEnds;
};

// The four member blocks, top to bottom.
const std::array<MemberBlock, 4> &memberBlocks() {
    // Each block is written out because the spacing is uneven: the name captions are 3.69, 3.68
    // and 3.64 cm apart. The table is built on the first call and lasts for the rest of the
    // program, so the returned reference stays valid.
    static const std::array<MemberBlock, 4> blocks{{
        {{3.18, 3.94, 4.7, 5.45, 5.75}, {3.6, 4.35, 5.1, 6.15}, {3.9, 5.4, 4.65}, {5.4, 6.5, 5.4}},
        {{6.87, 7.65, 8.39, 9.16, 9.45},
         {7.3, 8.05, 8.78, 9.85},
         {7.6, 9.1, 8.35},
         {9.1, 10.15, 9.1}},
        {{10.55, 11.3, 12.04, 12.81, 13.09},
         {10.95, 11.69, 12.46, 13.5},
         {11.25, 12.75, 12.0},
         {12.74, 13.8, 12.75}},
        {{14.19, 14.95, 15.7, 16.46, 16.75},
         {14.62, 15.34, 16.11, 17.15},
         {14.9, 16.4, 15.65},
         {16.4, 17.45, 16.4}},
    }};
    return blocks;
}

// Bottom of the short separators (x 14.43 and 16.65) of each member block.
constexpr std::array<double, 4> shortEnds{4.65, 8.35, 12.01, 15.65};

} // namespace

FormElements page2Template() {
    FormElements e{
        // Page frame.
        Box{1.1, 2.2, 1.14, 28.04},
        Box{19.7, 2.2, 19.75, 28.04},
        Box{1.14, 28.0, 19.7, 28.05},
    };

    // Boxes of lines from x 1.8 to x 18.9.
    const QVector<LineBlock> blocks{
        {2.8, 6.5, {3.15, 3.5, 3.9, 4.25, 4.65, 5.0, 5.4, 6.05}, 6.5},
        {6.85, 10.15, {7.2, 7.6, 7.95, 8.35, 8.7, 9.1, 9.75}, 10.15},
        {10.5, 13.8, {10.85, 11.25, 11.6, 12.0, 12.35, 12.75, 13.4}, 13.8},
        {14.15, 17.45, {14.5, 14.9, 15.25, 15.65, 16.0, 16.4, 17.05}, 17.45},
        {17.8, 18.95, {}, 18.95},        // remarks
        {19.35, 21.56, {21.05}, 21.565}, // signer
        {21.93, 24.13, {}, 24.13},       // certification
        {24.53, 26.73, {}, 26.73},       // receipt
    };
    // A block without inner rules, such as the remarks, comes out as a plain rectangle.
    for (const LineBlock &b : blocks) {
        e.append(Line{1.8, b.above, 18.9, b.above});
        for (double y : b.inner)
            e.append(Line{1.8, y, 18.9, y});
        e.append(Line{1.8, b.below, 18.9, b.below});
        e.append(Line{1.8, b.above, 1.8, b.sideUpTo});
        e.append(Line{18.9, b.above, 18.9, b.sideUpTo});
    }

    // Labels.
    e.append(PrintedText{
        1.9, 2.86, font::Tahoma, 7, true, true,
        u"RUBRO IV: NOMINA DE LOS INTEGRANTES DE LA SOCIEDAD por orden decreciente de importancia."_s});
    const auto caption = [&e](double x, double y, const QString &text) {
        e.append(PrintedText{x, y, font::Tahoma, 7, true, false, text});
    };
    // One height serves a whole line of labels: captions[1] places street, number, floor and
    // apartment. The last two heights belong to a single label broken in two, "Tipo de" at 5.45
    // over "Documento:" at 5.75 in the first block.
    for (const MemberBlock &b : memberBlocks()) {
        caption(1.9, b.captions[0], u"Apellido y Nombre:"_s);
        caption(1.9, b.captions[1], u"Domicilio (Calle):"_s);
        caption(12.15, b.captions[1], u"Nro.:"_s);
        caption(14.55, b.captions[1], u"Piso:"_s);
        caption(16.72, b.captions[1], u"Dpto.:"_s);
        caption(1.9, b.captions[2], u"C. Postal:"_s);
        caption(5.5, b.captions[2], u"Localidad:"_s);
        caption(12.15, b.captions[2], u"Provincia:"_s);
        caption(1.9, b.captions[3], u"Tipo de"_s);
        caption(4.4, b.captions[3], u"Número:"_s);
        caption(7.65, b.captions[3], u"Cargo que Ocupa:"_s);
        caption(13.05, b.captions[3], u"Facultad:"_s);
        caption(1.9, b.captions[4], u"Documento:"_s);
    }

    const auto tnr9 = [&e](double x, double y, const QString &text) {
        e.append(PrintedText{x, y, font::TimesNewRoman, 9, true, false, text});
    };
    const auto declaration = [&e](double x, double y, const QString &text) {
        e.append(PrintedText{x, y, font::Tahoma, 8, false, true, text});
    };
    tnr9(1.9, 17.87, u"Observaciones:"_s);
    // The dots are the line to write on. page2Values puts the signer's name and capacity there
    // from x 5.2, at 19.44 and 19.84, so these heights have to change together with those.
    declaration(1.9, 19.45, u"El que suscribe"_s + QString(94, u'.'));
    declaration(1.9, 19.85, u"En su carácter de "_s + QString(69, u'.') + u", afirma que los"_s);
    declaration(1.9, 20.15,
                u"datos consignados en este formulario son correctos y completos y que se ha"_s);
    declaration(1.9, 20.44,
                u"confeccionado esta Declaración Jurada sin omitir ni  falsear dato alguno que"_s);
    declaration(1.9, 20.73,
                u"deba contener, siendo fiel expresión de la verdad."_s + QString(45, u' '));
    declaration(1.9, 21.17, u"Lugar y fecha:"_s);
    e.append(PrintedText{12.96, 19.45, font::Tahoma, 8, true, false, u"Firma y Sello:"_s});
    tnr9(1.9, 22.05, u"Reservado para Certificación por:"_s);
    tnr9(10.25, 22.05, u"Firma y Sello:"_s);
    tnr9(1.9, 24.66, u"Reservado ORVALIA:"_s);
    tnr9(10.25, 24.66, u"Sello de Recepción:"_s);
    tnr9(1.9, 25.06, u"Firma y Aclaración del Receptor:"_s);

    // Column separators of the member blocks, line by line.
    const auto &m = memberBlocks();
    for (const MemberBlock &b : m) // x 12.05: street and locality rows
        e.append(Line{12.05, b.separators[0], 12.05, b.separatorEnds[0]});
    // Goes by index because shortEnds is an array parallel to the blocks. In the first block these
    // lines stop at 4.65, the foot of the street row, while the one at 12.05 goes on to 5.4.
    for (std::size_t i = 0; i < m.size(); ++i) // x 14.43: street row
        e.append(Line{14.43, m[i].separators[0], 14.43, shortEnds[i]});
    for (std::size_t i = 0; i < m.size(); ++i) // x 16.65: street row
        e.append(Line{16.65, m[i].separators[0], 16.65, shortEnds[i]});
    // The document row has the same three dividers in each block, so this gives 3 x 4 = 12 lines.
    for (double x : {4.3, 7.55, 12.9}) // document row
        for (const MemberBlock &b : m)
            e.append(Line{x, b.separators[1], x, b.separatorEnds[1]});
    for (const MemberBlock &b : m) // x 5.4: locality row
        e.append(Line{5.4, b.separators[2], 5.4, b.separatorEnds[2]});
    // Divides the signer box and stops at 21.02, just above the inner rule at 21.05, so the place
    // and date line below keeps the full width.
    e.append(Line{12.8, 19.35, 12.8, 21.02});
    e.append(Line{10.1, 21.94, 10.1, 24.13});
    e.append(Line{10.1, 24.54, 10.1, 26.73});
    return e;
}

QVector<PrintedText> page2Values(const Declaration &d) {
    QVector<PrintedText> t;
    // Transparency is off unless asked for; the member's name is the one value that asks for it.
    const auto value = [&t](double x, double y, const QString &text, bool transparent = false) {
        t.append(PrintedText{x, y, font::CourierNew, 7, false, transparent, text});
    };

    // Rubro IV: the first four members in stored order.
    const auto &blocks = memberBlocks();
    // With two members the third and fourth blocks keep their labels and stay blank. The cast
    // gives both limits the signed type of the Qt index.
    for (qsizetype k = 0; k < qsizetype(blocks.size()) && k < d.rubroIV.size(); ++k) {
        namespace m = schema::rubroIV;
        const Record &r = d.rubroIV[k];
        // These are the value heights of the same block whose captions the template drew: y[1],
        // 4.35 in the first block, carries street, number, floor and apartment.
        const auto &y = blocks[std::size_t(k)].values;
        value(1.9, y[0], r.text(m::ape_nom), true);
        value(1.9, y[1], r.text(m::calle));
        value(12.15, y[1], r.text(m::nro));
        value(14.55, y[1], r.text(m::piso));
        value(16.72, y[1], r.text(m::dpto));
        value(1.9, y[2], r.text(m::codpos));
        value(5.5, y[2], r.text(m::Localidad));
        value(12.15, y[2], r.text(m::provincia));
        value(1.9, y[3], r.text(m::tipodoc));
        value(4.4, y[3], r.text(m::nrodoc));
        value(7.65, y[3], r.text(m::cargo_ocupa));
        value(13.05, y[3], r.text(m::facultad));
    }

    // Remarks and signer.
    namespace c = schema::contri;
    const Record &r = d.contri;
    // The members already added are kept. Leaving here also avoids printing the bare comma that
    // the place and date line would give for an empty record.
    if (r.isEmptyRecord())
        return t;
    const QString obs = r.text(c::observaciones);
    // Up to 71 characters fit on one line at 18.25. Longer remarks are cut at fixed positions, not
    // between words, into 71, 71 and 8 characters, and nothing after the 150th is printed. With
    // 100 characters the second line gets 29 and the third is empty.
    if (obs.size() < 72) {
        value(1.9, 18.25, obs);
    } else {
        value(1.9, 18.15, formats::charsBetween(obs, 1, 71));
        value(1.9, 18.4, formats::charsBetween(obs, 72, 142));
        value(1.9, 18.64, formats::charsBetween(obs, 143, 150));
    }
    value(5.2, 19.44, r.text(c::apenom_firmante));
    value(5.2, 19.84, r.text(c::en_caracter_de));
    value(4.2, 21.17, r.text(c::lugar) + u',' + r.text(c::fecha_firma));
    return t;
}

} // namespace reten
