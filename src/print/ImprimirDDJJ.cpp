#include "ImprimirDDJJ.h"

#include "Formularios.h"
#include "declaration/DeclarationCheck.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "validation/NumericPatterns.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace reten {

ImpresionDDJJ::ImpresionDDJJ(Printer &printer, const Declaration &declaracion)
    : printer_(printer), declaracion_(declaracion) {}

void ImpresionDDJJ::ImprimirDDJJ() {
    // A declaration the products cannot carry starts no print job.
    checkDeclaration(declaracion_);
    try {
        for (int documento = 1; documento <= 3; ++documento) {
            ConfigurarImpresora();
            EncabezadoHoja(documento);
            ArmarHoja(documento);
            LlenarHoja(documento);
        }
    } catch (const Error &) {
        try {
            printer_.cancelDocument();
        } catch (...) {
        }
        throw;
    } catch (const std::exception &e) {
        try {
            printer_.cancelDocument();
        } catch (...) {
        }
        throw Error(ErrorDeImpresora, QString::fromLocal8Bit(e.what()));
    }
}

void ImpresionDDJJ::ConfigurarImpresora() {
    printer_.setPaper(PaperSize::Legal, Orientation::Portrait);
    printer_.setFontSize(10);
    printer_.setFontBold(false);
    printer_.setScaleCentimetres();
}

void ImpresionDDJJ::EncabezadoHoja(int documento) { dibujar(printer_, pageHeader(documento)); }

void ImpresionDDJJ::ArmarHoja(int documento) {
    switch (documento) {
    case 1:
        ArmarHoja1();
        break;
    case 2:
        ArmarHoja2();
        break;
    case 3:
        ArmarRubroV();
        break;
    default:
        break;
    }
}

void ImpresionDDJJ::LlenarHoja(int documento) {
    switch (documento) {
    case 1:
        LlenarHoja1();
        break;
    case 2:
        LlenarHoja2();
        break;
    case 3:
        LlenarRubroV();
        break;
    default:
        break;
    }
}

void ImpresionDDJJ::ArmarHoja1() {
    static const Elementos plantilla = plantillaHoja1();
    dibujar(printer_, plantilla);
}

void ImpresionDDJJ::LlenarHoja1() {
    dibujar(printer_, valoresHoja1(declaracion_));
    terminarDocumento();
}

void ImpresionDDJJ::ArmarHoja2() {
    static const Elementos plantilla = plantillaHoja2();
    dibujar(printer_, plantilla);
}

void ImpresionDDJJ::LlenarHoja2() {
    dibujar(printer_, valoresHoja2(declaracion_));
    terminarDocumento();
}

void ImpresionDDJJ::ArmarRubroV() {
    static const Elementos plantilla = plantillaRubroV();
    dibujar(printer_, plantilla);
}

void ImpresionDDJJ::FranjaRubroV() {
    dibujar(printer_, rubroVBand(declaracion_.contri, printer_.pageNumber(), totalHojas_));
}

void ImpresionDDJJ::LlenarRubroV() {
    const QVector<Record> filas = declaracion_.anexo1ByYearAndCuota();
    totalHojas_ = hojasRubroV(int(filas.size()));
    FranjaRubroV();

    // Rows are 0.5 cm apart from 7.6; the 28th row of a page opens the next.
    int y = 760; // hundredths of a centimetre
    const AnnexTotals totales = annexTotals(declaracion_);
    for (const Record &fila : filas) {
        if (y > 2060) {
            dibujar(printer_, firmanteRubroV(declaracion_.contri));
            printer_.newPage();
            EncabezadoHoja(3);
            ArmarRubroV();
            FranjaRubroV();
            y = 760;
        }
        dibujar(printer_, filaRubroV(fila, y / 100.0));
        y += 50;
    }
    dibujar(printer_, firmanteRubroV(declaracion_.contri));
    dibujar(printer_, totalesRubroV(totales.withheld, totales.deposited));
    terminarDocumento();
}

void ImpresionDDJJ::terminarDocumento() {
    printer_.endDocument();
    printer_.cancelDocument();
}

QStringList printOverflowLines(const Declaration &declaracion) {
    struct Lista {
        qsizetype filas;
        int impresas;
        QString articulo; // "las" or "los"
        QString nombre;   // plural
        QString todas;    // "las incluye todas" or "los incluye todos"
    };
    const Lista listas[] = {
        {declaracion.rubroII.size(), PrintedActivities, u"las"_s, u"actividades"_s,
         u"las incluye todas"_s},
        {declaracion.rubroIII.size(), PrintedRegimes, u"los"_s, u"regímenes"_s,
         u"los incluye todos"_s},
        {declaracion.rubroIV.size(), PrintedMembers, u"los"_s, u"integrantes"_s,
         u"los incluye todos"_s},
    };
    QStringList lineas;
    for (const Lista &l : listas)
        if (l.filas > l.impresas)
            lineas << u"Se imprimen "_s + QString::number(l.impresas) + u" de "_s + l.articulo +
                          u' ' + conPuntosDeMiles(l.filas) + u' ' + l.nombre +
                          u"; el archivo DDJJ.TXT "_s + l.todas + u'.';
    return lineas;
}

std::optional<Message> printOverflowNotice(const Declaration &declaracion) {
    const QStringList lineas = printOverflowLines(declaracion);
    if (lineas.isEmpty())
        return std::nullopt;
    return Message{lineas.join(u'\n'), u"Atención"_s, MessageIcon::Information};
}

int ImprimirDDJJ(Printer &printer, const Declaration &declaracion) {
    ImpresionDDJJ impresion(printer, declaracion);
    impresion.ImprimirDDJJ();
    return impresion.TotalHojas();
}

bool ImprimirDDJJ(Printer &printer, const Declaration &declaracion, Messages &messages) {
    if (const std::optional<Message> rechazo = reviewDeclaration(declaracion)) {
        messages.inform(*rechazo);
        return false;
    }
    return attempt(errorReporter(messages), [&] { ImprimirDDJJ(printer, declaracion); });
}

} // namespace reten
