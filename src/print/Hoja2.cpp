#include "Formatos.h"
#include "Formularios.h"
#include "ImprimirDDJJ.h"
#include "declaration/Fields.h"

#include <array>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

struct BloqueDeLineas {
    double arriba, abajo;
    QVector<double> interiores;
    double ladoHasta; // bottom of the side lines
};

// The label rows of one member block and the rows its values go on.
struct BloqueIntegrante {
    std::array<double, 5> rotulos;     // name, street, locality, document, "Documento:"
    std::array<double, 4> valores;     // name, street, locality, document
    std::array<double, 3> separadores; // tops of the three column-separator bands
    std::array<double, 3> finesSeparadores;
};

// The four member blocks, top to bottom.
const std::array<BloqueIntegrante, PrintedMembers> &bloquesIntegrantes() {
    static const std::array<BloqueIntegrante, PrintedMembers> bloques{{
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
    return bloques;
}

// Bottom of the short separators (x 14.43 and 16.65) of each member block.
constexpr std::array<double, 4> finCortos{4.65, 8.35, 12.01, 15.65};

} // namespace

Elementos plantillaHoja2() {
    Elementos e{
        // Page frame.
        Caja{1.1, 2.2, 1.14, 28.04},
        Caja{19.7, 2.2, 19.75, 28.04},
        Caja{1.14, 28.0, 19.7, 28.05},
    };

    // Boxes of lines from x 1.8 to x 18.9.
    const QVector<BloqueDeLineas> bloques{
        {2.8, 6.5, {3.15, 3.5, 3.9, 4.25, 4.65, 5.0, 5.4, 6.05}, 6.5},
        {6.85, 10.15, {7.2, 7.6, 7.95, 8.35, 8.7, 9.1, 9.75}, 10.15},
        {10.5, 13.8, {10.85, 11.25, 11.6, 12.0, 12.35, 12.75, 13.4}, 13.8},
        {14.15, 17.45, {14.5, 14.9, 15.25, 15.65, 16.0, 16.4, 17.05}, 17.45},
        {17.8, 18.95, {}, 18.95},        // remarks
        {19.35, 21.56, {21.05}, 21.565}, // signer
        {21.93, 24.13, {}, 24.13},       // certification
        {24.53, 26.73, {}, 26.73},       // receipt
    };
    for (const BloqueDeLineas &b : bloques) {
        e.append(Linea{1.8, b.arriba, 18.9, b.arriba});
        for (double y : b.interiores)
            e.append(Linea{1.8, y, 18.9, y});
        e.append(Linea{1.8, b.abajo, 18.9, b.abajo});
        e.append(Linea{1.8, b.arriba, 1.8, b.ladoHasta});
        e.append(Linea{18.9, b.arriba, 18.9, b.ladoHasta});
    }

    // Labels.
    e.append(Texto{
        1.9, 2.86, fuente::Tahoma, 7, true, true,
        u"RUBRO IV: NOMINA DE LOS INTEGRANTES DE LA SOCIEDAD por orden decreciente de importancia."_s});
    const auto rotulo = [&e](double x, double y, const QString &texto) {
        e.append(Texto{x, y, fuente::Tahoma, 7, true, false, texto});
    };
    for (const BloqueIntegrante &b : bloquesIntegrantes()) {
        rotulo(1.9, b.rotulos[0], u"Apellido y Nombre:"_s);
        rotulo(1.9, b.rotulos[1], u"Domicilio (Calle):"_s);
        rotulo(12.15, b.rotulos[1], u"Nro.:"_s);
        rotulo(14.55, b.rotulos[1], u"Piso:"_s);
        rotulo(16.72, b.rotulos[1], u"Dpto.:"_s);
        rotulo(1.9, b.rotulos[2], u"C. Postal:"_s);
        rotulo(5.5, b.rotulos[2], u"Localidad:"_s);
        rotulo(12.15, b.rotulos[2], u"Provincia:"_s);
        rotulo(1.9, b.rotulos[3], u"Tipo de"_s);
        rotulo(4.4, b.rotulos[3], u"Número:"_s);
        rotulo(7.65, b.rotulos[3], u"Cargo que Ocupa:"_s);
        rotulo(13.05, b.rotulos[3], u"Facultad:"_s);
        rotulo(1.9, b.rotulos[4], u"Documento:"_s);
    }

    const auto tnr9 = [&e](double x, double y, const QString &texto) {
        e.append(Texto{x, y, fuente::TimesNewRoman, 9, true, false, texto});
    };
    const auto declaracion = [&e](double x, double y, const QString &texto) {
        e.append(Texto{x, y, fuente::Tahoma, 8, false, true, texto});
    };
    tnr9(1.9, 17.87, u"Observaciones:"_s);
    declaracion(1.9, 19.45, u"El que suscribe"_s + QString(94, u'.'));
    declaracion(1.9, 19.85, u"En su carácter de "_s + QString(69, u'.') + u", afirma que los"_s);
    declaracion(1.9, 20.15,
                u"datos consignados en este formulario son correctos y completos y que se ha"_s);
    declaracion(1.9, 20.44,
                u"confeccionado esta Declaración Jurada sin omitir ni  falsear dato alguno que"_s);
    declaracion(1.9, 20.73,
                u"deba contener, siendo fiel expresión de la verdad."_s + QString(45, u' '));
    declaracion(1.9, 21.17, u"Lugar y fecha:"_s);
    e.append(Texto{12.96, 19.45, fuente::Tahoma, 8, true, false, u"Firma y Sello:"_s});
    tnr9(1.9, 22.05, u"Reservado para Certificación por:"_s);
    tnr9(10.25, 22.05, u"Firma y Sello:"_s);
    tnr9(1.9, 24.66, u"Reservado ORVALIA:"_s);
    tnr9(10.25, 24.66, u"Sello de Recepción:"_s);
    tnr9(1.9, 25.06, u"Firma y Aclaración del Receptor:"_s);

    // Column separators of the member blocks, line by line.
    const auto &m = bloquesIntegrantes();
    for (const BloqueIntegrante &b : m) // x 12.05: street and locality rows
        e.append(Linea{12.05, b.separadores[0], 12.05, b.finesSeparadores[0]});
    for (std::size_t i = 0; i < m.size(); ++i) // x 14.43: street row
        e.append(Linea{14.43, m[i].separadores[0], 14.43, finCortos[i]});
    for (std::size_t i = 0; i < m.size(); ++i) // x 16.65: street row
        e.append(Linea{16.65, m[i].separadores[0], 16.65, finCortos[i]});
    for (double x : {4.3, 7.55, 12.9}) // document row
        for (const BloqueIntegrante &b : m)
            e.append(Linea{x, b.separadores[1], x, b.finesSeparadores[1]});
    for (const BloqueIntegrante &b : m) // x 5.4: locality row
        e.append(Linea{5.4, b.separadores[2], 5.4, b.finesSeparadores[2]});
    e.append(Linea{12.8, 19.35, 12.8, 21.02});
    e.append(Linea{10.1, 21.94, 10.1, 24.13});
    e.append(Linea{10.1, 24.54, 10.1, 26.73});
    return e;
}

QVector<Texto> valoresHoja2(const Declaration &d) {
    QVector<Texto> t;
    const auto valor = [&t](double x, double y, const QString &texto, bool transparente = false) {
        t.append(Texto{x, y, fuente::CourierNew, 7, false, transparente, texto});
    };

    // Rubro IV: the first four members in stored order.
    const auto &bloques = bloquesIntegrantes();
    for (qsizetype k = 0; k < qsizetype(bloques.size()) && k < d.rubroIV.size(); ++k) {
        namespace m = schema::rubroIV;
        const Record &r = d.rubroIV[k];
        const auto &y = bloques[std::size_t(k)].valores;
        valor(1.9, y[0], r.text(m::ape_nom), true);
        valor(1.9, y[1], r.text(m::calle));
        valor(12.15, y[1], r.text(m::nro));
        valor(14.55, y[1], r.text(m::piso));
        valor(16.72, y[1], r.text(m::dpto));
        valor(1.9, y[2], r.text(m::codpos));
        valor(5.5, y[2], r.text(m::Localidad));
        valor(12.15, y[2], r.text(m::provincia));
        valor(1.9, y[3], r.text(m::tipodoc));
        valor(4.4, y[3], r.text(m::nrodoc));
        valor(7.65, y[3], r.text(m::cargo_ocupa));
        valor(13.05, y[3], r.text(m::facultad));
    }

    // Remarks and signer.
    namespace c = schema::contri;
    const Record &r = d.contri;
    if (r.isEmptyRecord())
        return t;
    const QString obs = r.text(c::observaciones);
    if (obs.size() < 72) {
        valor(1.9, 18.25, obs);
    } else {
        valor(1.9, 18.15, formatos::caracteres(obs, 1, 71));
        valor(1.9, 18.4, formatos::caracteres(obs, 72, 142));
        valor(1.9, 18.64, formatos::caracteres(obs, 143, 150));
    }
    valor(5.2, 19.44, r.text(c::apenom_firmante));
    valor(5.2, 19.84, r.text(c::en_caracter_de));
    valor(4.2, 21.17, r.text(c::lugar) + u',' + r.text(c::fecha_firma));
    return t;
}

} // namespace reten
