#include "Formatos.h"
#include "Formularios.h"
#include "declaration/Fields.h"

using namespace Qt::StringLiterals;

namespace reten {

int hojasRubroV(int filas) {
    if (filas < FilasPorHojaRubroV + 1)
        return 1;
    if (filas % FilasPorHojaRubroV == 0)
        return filas / FilasPorHojaRubroV;
    return filas / FilasPorHojaRubroV + 1;
}

Elementos plantillaRubroV() {
    Elementos e{
        // Page frame.
        Caja{1.09, 2.2, 1.14, 28.0},
        Caja{19.7, 2.2, 19.75, 28.0},
        Caja{1.14, 27.95, 19.7, 28.0},
    };
    const auto titulo = [&e](double x, double y, const QString &texto) {
        e.append(Texto{x, y, fuente::Tahoma, 8, true, true, texto});
    };
    const auto linea = [&e](double x1, double y1, double x2, double y2) {
        e.append(Linea{x1, y1, x2, y2});
    };

    // Identification bands.
    e.append(Caja{1.8, 2.6, 18.9, 3.3, Gris230});
    titulo(2, 2.8, u"Nro. de Agente de Recaudación"_s);
    titulo(9, 2.8, u"Nro. de CUIT"_s);
    titulo(16, 2.8, u"Nro. de Hoja"_s);
    e.append(Caja{1.8, 3.3, 18.9, 3.9, Gris250});
    e.append(Caja{1.8, 3.9, 18.9, 4.6, Gris230});
    titulo(2, 4.1, u"Razón Social o Apellido y Nombre"_s);
    e.append(Caja{1.8, 4.6, 18.9, 5.2, Gris250});
    e.append(Caja{1.8, 5.8, 18.9, 6.6, Gris230});
    titulo(
        2, 6.0,
        u"RUBRO V: Detalle de montos retenidos y/o percibidos, años 1999, 2000 y 2001 (hasta el anticipo Nro. 4)"_s);

    // Column heading box and column separators.
    linea(1.8, 6.6, 1.8, 7.5);
    linea(1.8, 6.6, 18.9, 6.6);
    linea(1.8, 7.5, 18.9, 7.5);
    linea(18.9, 6.6, 18.9, 7.5);
    for (double x : {1.8, 3.3, 4.7, 7.9, 10.4, 12.4, 16.2, 18.9})
        linea(x, 6.6, x, 21.0);

    // Column headings.
    titulo(2.0, 6.7, u"Cuota"_s);
    titulo(2.0, 7.0, u"Nro."_s);
    titulo(3.4, 6.7, u"Año"_s);
    titulo(4.8, 6.7, u"Importes Retenidos"_s);
    titulo(4.8, 7.0, u"y/o Percibidos"_s);
    titulo(8.0, 6.7, u"Fecha de"_s);
    titulo(8.0, 7.0, u"Presentac. DDJJ"_s);
    titulo(10.5, 6.7, u"Original o"_s);
    titulo(10.5, 7.0, u"Rectificativa"_s);
    titulo(12.8, 6.7, u"Importe Depositado"_s);
    titulo(16.8, 6.7, u"Fecha de"_s);
    titulo(16.8, 7.0, u"Depósito"_s);

    // Row lines, 7.5 to 21.5 every 0.5.
    for (int y = 750; y <= 2150; y += 50)
        linea(1.8, y / 100.0, 18.9, y / 100.0);

    // Total box.
    linea(1.8, 21.5, 1.8, 22.4);
    linea(1.8, 21.5, 7.9, 21.5);
    linea(1.8, 22.4, 7.9, 22.4);
    linea(7.9, 21.5, 7.9, 22.4);
    linea(4.7, 21.5, 4.7, 22.4);
    linea(12.4, 21.5, 12.4, 22.4);
    linea(12.4, 21.5, 16.2, 21.5);
    linea(12.4, 22.4, 16.2, 22.4);
    linea(16.2, 21.5, 16.2, 22.4);
    e.append(Texto{2, 21.75, fuente::Tahoma, 8, true, false, u"TOTAL GENERAL"_s});

    // Remarks box.
    linea(1.8, 22.65, 1.8, 23.55);
    linea(1.8, 22.65, 18.9, 22.65);
    linea(1.8, 23.55, 18.9, 23.55);
    linea(18.9, 22.65, 18.9, 23.55);
    e.append(Texto{2, 22.75, fuente::Tahoma, 8, false, false, u"Observaciones"_s});

    // Signer box.
    linea(1.8, 23.85, 1.8, 27.05);
    linea(1.8, 23.85, 18.9, 23.85);
    linea(1.8, 27.05, 18.9, 27.05);
    linea(18.9, 23.85, 18.9, 27.05);
    linea(12.4, 23.85, 12.4, 26.05);
    linea(1.8, 26.05, 18.9, 26.05);
    const auto declaracion = [&e](double x, double y, const QString &texto) {
        e.append(Texto{x, y, fuente::Tahoma, 8, false, true, texto});
    };
    declaracion(2, 23.95, u"El que suscribe"_s);
    declaracion(12.5, 23.95, u"Firma y Sello"_s);
    declaracion(2, 24.35,
                u"En su carácter de "_s + QString(55, u'.') + u", afirma que los datos"_s);
    declaracion(2, 24.75,
                u"consignados en este formulario son correctos y completos y que se ha"_s);
    declaracion(2, 25.15,
                u"confeccionado esta Declaración Jurada sin omitir ni falsear dato alguno que"_s);
    declaracion(2, 25.55, u"deba contener, siendo fiel expresión de la verdad."_s);
    declaracion(2, 26.15, u"Lugar y Fecha"_s);
    return e;
}

QVector<Texto> rubroVBand(const Record &contri, int pagina, int totalHojas) {
    namespace c = schema::contri;
    const auto valor = [](double x, double y, const QString &texto) {
        return Texto{x, y, fuente::Tahoma, 8, false, true, texto};
    };
    return {
        valor(2, 3.4, contri.text(c::nro_agente)),
        valor(9, 3.4, formatos::cuit(contri.text(c::cuit))),
        valor(16, 3.4, QString::number(pagina) + u" de "_s + QString::number(totalHojas)),
        valor(2, 4.7, contri.text(c::razon_social)),
    };
}

QVector<Texto> filaRubroV(const Record &fila, double y) {
    namespace a = schema::anexo1;
    const auto valor = [y](double x, const QString &texto) {
        return Texto{x, y, fuente::CourierNew, 8, false, false, texto};
    };
    // An absent amount prints as blanks only.
    const auto importe = [&fila](int campo, int ancho) {
        const std::optional<qint64> centavos = fila.integer(campo);
        return centavos ? formatos::importeAlineado(*centavos, ancho) : QString(ancho, u' ');
    };
    return {
        valor(2.4, fila.text(a::Cuota)),
        valor(3.65, fila.text(a::Anio)),
        valor(4.8, importe(a::ImpRetPerc, 18)),
        valor(8.25, fila.text(a::FecPresDDJJ)),
        valor(10.5, fila.text(a::OriRec) == u"O"_s ? u"Original"_s : u"Rectificat."_s),
        valor(12.55, importe(a::ImpDepositado, 21)),
        valor(16.8, fila.text(a::FecDeposito)),
    };
}

QVector<Texto> firmanteRubroV(const Record &contri) {
    namespace c = schema::contri;
    const auto valor = [](double x, double y, const QString &texto) {
        return Texto{x, y, fuente::CourierNew, 7, false, false, texto};
    };
    const QString obs = contri.text(c::observaciones);
    return {
        valor(4.2, 22.75, formatos::caracteres(obs, 1, 71)),
        valor(4.2, 23.0, formatos::caracteres(obs, 72, 142)),
        valor(4.2, 23.24, formatos::caracteres(obs, 143, 150)),
        valor(4.3, 24.0, contri.text(c::apenom_firmante)),
        valor(4.9, 24.34, contri.text(c::en_caracter_de)),
        valor(4.2, 26.17, contri.text(c::lugar) + u',' + contri.text(c::fecha_firma)),
    };
}

QVector<Texto> totalesRubroV(qint64 totalRetenido, qint64 totalDepositado) {
    return {
        Texto{4.8, 21.75, fuente::Tahoma, 8, true, false,
              u"$ "_s + formatos::importe(totalRetenido)},
        Texto{12.5, 21.75, fuente::Tahoma, 8, true, false,
              u"$ "_s + formatos::importe(totalDepositado)},
    };
}

} // namespace reten
