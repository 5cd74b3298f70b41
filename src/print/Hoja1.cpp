#include "Formatos.h"
#include "Formularios.h"
#include "ImprimirDDJJ.h"
#include "declaration/Fields.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

// Heights of the 50 rows of the section grid, in thousandths of a centimetre.
int alturaFila(int i) {
    static constexpr std::array bajas{1,  2,  4,  5,  7,  9,  11, 12, 14, 16,
                                      19, 20, 22, 25, 26, 28, 31, 32, 42};
    if (std::find(bajas.begin(), bajas.end(), i) != bajas.end())
        return 350;
    if (i == 33 || i == 43)
        return 700;
    return 400;
}

bool filaSinLados(int i) { return i == 18 || i == 24 || i == 30 || i == 40 || i == 50; }

} // namespace

Elementos plantillaHoja1() {
    Elementos e{
        // Page frame.
        Caja{1.1, 2.2, 1.14, 26.0},
        Caja{19.7, 2.2, 19.74, 26.0},
        Caja{1.1, 26.0, 19.74, 26.04},
        // Identification boxes, each with the rule under its caption.
        Marco{3.8, 2.8, 5.3, 1.2},
        Caja{3.8, 3.4, 9.055, 3.42},
        Marco{9.7, 2.8, 1.6, 1.2},
        Caja{9.7, 3.4, 11.3, 3.42},
        Marco{12.0, 2.8, 5.0, 1.2},
        Caja{12.0, 3.4, 16.955, 3.42},
        Marco{3.8, 4.6, 5.3, 1.2},
        Caja{3.8, 5.2, 9.055, 5.22},
        Marco{12.0, 4.6, 5.0, 1.2},
        Caja{12.0, 5.2, 16.955, 5.22},
    };

    // The section grid.
    int y = 6300;
    for (int i = 1; i <= 50; ++i) {
        const int h = alturaFila(i);
        e.append(Caja{1.8, y / 1000.0, 19.04, (y + 5) / 1000.0});
        if (!filaSinLados(i)) {
            e.append(Caja{1.8, y / 1000.0, 1.805, (y + h) / 1000.0});
            e.append(Caja{19.04, y / 1000.0, 19.045, (y + h) / 1000.0});
        }
        y += h;
    }

    // Labels and column separators.
    const auto rotulo = [&e](double x, double y, const QString &texto) {
        e.append(Texto{x, y, fuente::TimesNewRoman, 8, true, true, texto});
    };
    const auto separador = [&e](double x1, double y1, double x2, double y2) {
        e.append(Caja{x1, y1, x2, y2});
    };
    rotulo(4.03, 2.93, u"Nro. Agente Retención/Percepción"_s);
    rotulo(10.0, 2.93, u"Exento"_s);
    rotulo(12.2, 2.93, u"Norma por la cual está exento y Nro."_s);
    rotulo(4.9, 4.625, u"Ingresos Brutos Locales o"_s);
    rotulo(5.03, 4.9, u"Convenio Multilateral"_s);
    rotulo(13.5, 4.725, u"Nro. de Inscripción"_s);
    rotulo(1.95, 6.33, u"RUBRO I: DATOS DEL CONTRIBUYENTE."_s);
    rotulo(1.95, 6.65, u"Razón Social o Apellido y Nombre:"_s);

    // A- fiscal address.
    rotulo(1.95, 7.43, u"A-Domicilio Fiscal:"_s);
    rotulo(1.95, 7.78, u"Código Calle:"_s);
    separador(4.05, 7.75, 4.055, 8.5);
    separador(12.35, 7.75, 12.355, 10.0);
    separador(14.75, 7.75, 14.755, 8.85);
    separador(16.65, 7.75, 16.655, 8.85);
    rotulo(4.2, 7.78, u"Nombre Calle:"_s);
    rotulo(12.5, 7.78, u"Nro.:"_s);
    rotulo(14.9, 7.78, u"Piso:"_s);
    rotulo(16.8, 7.78, u"Dpto.:"_s);
    rotulo(1.95, 8.53, u"C. Postal:"_s);
    separador(5.4, 8.5, 5.405, 9.25);
    rotulo(5.55, 8.53, u"Localidad:"_s);
    rotulo(12.5, 8.53, u"Provincia:"_s);
    rotulo(1.95, 9.25, u"E-Mail:"_s);
    rotulo(12.5, 9.25, u"Teléfono:"_s);

    // B- special address.
    rotulo(1.95, 10.03, u"B-Domicilio Especial:"_s);
    rotulo(1.95, 10.38, u"Código Calle:"_s);
    separador(4.05, 10.35, 4.055, 11.1);
    separador(12.35, 10.35, 12.355, 12.6);
    separador(14.75, 10.35, 14.755, 11.1);
    separador(16.65, 10.35, 16.655, 11.1);
    rotulo(4.2, 10.38, u"Nombre Calle:"_s);
    rotulo(12.5, 10.38, u"Nro.:"_s);
    rotulo(14.9, 10.38, u"Piso:"_s);
    rotulo(16.8, 10.38, u"Dpto.:"_s);
    rotulo(1.95, 11.12, u"C. Postal:"_s);
    separador(5.4, 11.12, 5.405, 11.85);
    rotulo(5.55, 11.12, u"Localidad:"_s);
    rotulo(12.5, 11.12, u"Provincia:"_s);
    rotulo(1.95, 11.9, u"E-Mail:"_s);
    rotulo(12.5, 11.9, u"Teléfono:"_s);

    // C- natural persons.
    rotulo(1.95, 13.05, u"C-Personas Físicas:"_s);
    rotulo(1.95, 13.4, u"Tipo de Firmante:"_s);
    rotulo(1.95, 14.15, u"Fecha de Nacimiento:"_s);
    separador(5.4, 13.37, 5.405, 14.85);
    rotulo(5.55, 13.4, u"Sucesión Indivisa:"_s);
    rotulo(5.55, 14.15, u"Nacionalidad:"_s);
    separador(8.4, 13.37, 8.405, 14.85);
    rotulo(8.55, 13.4, u"Tipo de Documento:"_s);
    rotulo(8.55, 14.15, u"Estado Civil:"_s);
    separador(11.4, 13.37, 11.405, 14.85);
    rotulo(11.55, 13.4, u"Número:"_s);
    rotulo(11.55, 14.15, u"Sexo:"_s);

    // D- legal entities.
    rotulo(1.95, 15.3, u"D-Personas Jurídicas / Sociedades de Hecho:"_s);
    rotulo(1.95, 15.65, u"Fecha de Inscripción en Inspección General de Justicia:"_s);
    rotulo(1.95, 16.4, u"Fecha del Contrato Social:"_s);
    separador(6.05, 16.35, 6.055, 17.1);
    rotulo(6.2, 16.4, u"Fecha Cierre Ejercicio:"_s);
    separador(10.3, 15.6, 10.305, 17.1);
    rotulo(10.45, 15.65, u"Número:"_s);
    rotulo(10.45, 16.4, u"Naturaleza Jurídica:"_s);
    separador(12.9, 15.6, 12.905, 16.35);
    rotulo(13.05, 15.65, u"Libro:"_s);
    separador(15.1, 15.6, 15.105, 17.1);
    rotulo(15.25, 15.65, u"Tomo:"_s);
    rotulo(15.25, 16.4, u"Duración en Años:"_s);
    separador(16.9, 15.6, 16.905, 16.35);
    rotulo(17.1, 15.65, u"Folio:"_s);

    // Rubro II.
    rotulo(1.95, 17.55,
           u"RUBRO II: DATOS EN LA ACTIVIDAD DEL IMPUESTO SOBRE LOS INGRESOS BRUTOS."_s);
    rotulo(1.95, 17.85,
           u"Actividad que desarrolla la firma por orden decreciente de importancia:"_s);
    rotulo(1.95, 18.25, u"Orden:"_s);
    for (int k = 0; k <= 5; ++k)
        rotulo(1.95, (1895 + 40 * k) / 100.0, QString::number(k + 1) + u'.');
    separador(3.05, 18.2, 3.055, 21.3);
    rotulo(3.25, 18.25, u"Código de"_s);
    rotulo(3.25, 18.6, u"Actividad:"_s);
    separador(5.85, 18.2, 5.855, 21.3);
    rotulo(6.05, 18.25, u"Descripción:"_s);
    separador(16.15, 18.2, 16.155, 21.3);
    rotulo(16.35, 18.25, u"Fecha de inicio"_s);
    rotulo(16.35, 18.6, u"de actividades:"_s);

    // Rubro III.
    rotulo(1.95, 21.75, u"RUBRO III: DATOS DE LA ACTIVIDAD DE AGENTE DE RECAUDACION."_s);
    rotulo(1.95, 22.1, u"Regímenes por los cuales actúa:"_s);
    rotulo(1.95, 22.45, u"Orden:"_s);
    for (int k = 0; k <= 5; ++k)
        rotulo(1.95, (2320 + 40 * k) / 100.0, QString::number(k + 1) + u'.');
    separador(3.05, 22.45, 3.055, 25.55);
    rotulo(3.25, 22.45, u"Régimen por"_s);
    rotulo(3.25, 22.8, u"el que actúa:"_s);
    separador(5.05, 22.45, 5.055, 25.55);
    rotulo(5.25, 22.45, u"Disposición"_s);
    rotulo(5.25, 22.8, u"Legal:"_s);
    separador(7.35, 22.45, 7.355, 25.55);
    rotulo(7.55, 22.5, u"Descripción:"_s);
    separador(14.65, 22.45, 14.655, 25.55);
    rotulo(14.85, 22.45, u"Fecha de"_s);
    rotulo(14.85, 22.8, u"Inicio:"_s);
    separador(16.65, 22.45, 16.655, 25.55);
    rotulo(16.85, 22.45, u"Criterio de"_s);
    rotulo(16.85, 22.8, u"Liquidación:"_s);
    return e;
}

QVector<Texto> valoresHoja1(const Declaration &d) {
    namespace c = schema::contri;
    const Record &r = d.contri;
    QVector<Texto> t;
    const auto valor = [&t](double x, double y, const QString &texto) {
        t.append(Texto{x, y, fuente::CourierNew, 8, false, true, texto});
    };
    // Printed only when the field is not null.
    const auto siPresente = [&](double x, double y, int campo) {
        if (r.isPresent(campo))
            valor(x, y, r.text(campo));
    };

    valor(5.53, 3.55, formatos::numeroAgente(r.text(c::nro_agente)));
    valor(10.3, 3.55, r.text(c::exento));
    valor(12.1, 3.55, formatos::primeros(r.text(c::norma), 28));

    const QString imp = r.text(c::imp);
    const QString ib = r.text(c::nro_ib_cm);
    if (imp == u"CM"_s) {
        valor(4.53, 5.35, u"CONVENIO MULTILATERAL"_s);
        valor(13.5, 5.35, ib.left(3) + u'-' + formatos::caracteres(ib, 4, 9) + u'-' + ib.right(1));
    } else if (imp == u"IB"_s) {
        valor(4.0, 5.32, u"INGRESOS BRUTOS LOCALES"_s);
        valor(13.8, 5.35, ib.left(7) + u'-' + ib.right(2));
    } else {
        valor(4.0, 5.32, u"INGRESOS BRUTOS EXENTO"_s);
    }

    t.append(Texto{1.95, 7.1, fuente::TimesNewRoman, 8, false, true, r.text(c::razon_social)});

    valor(1.95, 8.18, r.text(c::ccallef));
    valor(4.2, 8.18, r.text(c::nombre_callef));
    valor(12.5, 8.18, r.text(c::nro_puertaf));
    valor(14.9, 8.18, r.text(c::pisof));
    valor(16.8, 8.18, r.text(c::deptof));
    valor(1.95, 8.93, r.text(c::cpf));
    valor(5.55, 8.93, r.text(c::localf));
    valor(12.5, 8.93, r.text(c::provf));
    valor(1.95, 9.65, r.text(c::mailf));
    valor(12.5, 9.65, r.text(c::telef));

    valor(1.95, 10.78, r.text(c::ccallep));
    valor(4.2, 10.78, r.text(c::nombre_callep));
    valor(12.5, 10.78, r.text(c::nro_puertap));
    valor(14.9, 10.78, r.text(c::pisop));
    valor(16.8, 10.78, r.text(c::deptop));
    valor(1.95, 11.52, r.text(c::cpp));
    valor(5.55, 11.52, r.text(c::locap));
    valor(12.5, 11.52, r.text(c::provp));
    valor(1.95, 12.3, r.text(c::mailp));
    valor(12.5, 12.3, r.text(c::telep));

    valor(1.95, 13.8, r.text(c::tipo_cont));
    siPresente(1.95, 14.55, c::fechanac);
    siPresente(5.55, 13.8, c::sucesion);
    siPresente(5.55, 14.55, c::nacionalidad);
    siPresente(8.55, 13.8, c::tipodoc);
    siPresente(8.55, 14.55, c::est_civil);
    if (r.isPresent(c::nrodoc))
        valor(11.55, 13.8, formatos::numeroAgrupado(r.text(c::nrodoc)));
    siPresente(11.55, 14.55, c::sexo);

    siPresente(1.95, 16.05, c::fecha_insc);
    siPresente(1.95, 16.8, c::fecha_contsoc);
    siPresente(6.2, 16.8, c::fecha_cierre_ejer);
    siPresente(10.45, 16.05, c::num_insc);
    if (r.isPresent(c::fecha_insc) && d.legalFormKnown && !d.legalFormDescription.isNull())
        valor(10.45, 16.8, formatos::primeros(d.legalFormDescription.toString(), 27));
    siPresente(13.05, 16.05, c::libro);
    siPresente(15.25, 16.05, c::tomo);
    siPresente(15.25, 16.8, c::duracion);
    siPresente(17.1, 16.05, c::folio);

    // Rubro II: the first six activities in stored order.
    for (int k = 1; k <= PrintedActivities && k <= d.rubroII.size(); ++k) {
        namespace a = schema::rubroII;
        const Record &fila = d.rubroII[k - 1];
        const double y = (1860 + 40 * k) / 100.0;
        valor(3.05, y, fila.text(a::CodigoActividad));
        valor(6.05, y, formatos::primeros(fila.text(a::Descripcion), 58));
        valor(16.35, y, fila.text(a::FecInicio));
    }

    // Rubro III: the first six regimes in stored order.
    for (int k = 1; k <= PrintedRegimes && k <= d.rubroIII.size(); ++k) {
        namespace g = schema::rubroIII;
        const Record &fila = d.rubroIII[k - 1];
        const double y = (2280 + 40 * k) / 100.0;
        const QVariant norma = k - 1 < d.normaOfRegime.size() ? d.normaOfRegime[k - 1] : QVariant();
        valor(3.25, y, fila.text(g::Regimen));
        valor(5.25, y, formatos::primeros(norma.isNull() ? QString() : norma.toString(), 12));
        valor(7.55, y, formatos::primeros(fila.text(g::Descripcion), 41));
        valor(14.85, y, fila.text(g::FecInicio));
        valor(16.85, y, fila.text(g::CriterioLiq));
    }
    return t;
}

} // namespace reten
