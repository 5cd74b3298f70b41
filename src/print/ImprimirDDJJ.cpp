/*
 * Prints a declaration as three printer documents, each built in the same order: printer settings,
 * page header, fixed form, then the values over it. The step that fills in the values also ends
 * its document, so the loop over the documents does not. The third document runs on to further
 * pages when its rows do not fit on one.
 */
#include "ImprimirDDJJ.h"

#include "Formularios.h"
#include "declaration/DeclarationCheck.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace reten {

DeclarationPrintJob::DeclarationPrintJob(Printer &printer, const Declaration &declaration)
    : printer_(printer), declaration_(declaration) {}

void DeclarationPrintJob::ImprimirDDJJ() {
    // A declaration the products cannot carry starts no print job.
    checkDeclaration(declaration_);
    // The check stays outside the try: a refused declaration must not lead to cancelDocument, as
    // the printer is not to be touched.
    try {
        for (int document = 1; document <= 3; ++document) {
            ConfigurarImpresora();
            EncabezadoHoja(document);
            ArmarHoja(document);
            LlenarHoja(document);
        }
    } catch (const Error &) {
        // Cancelling may throw as well; that second error is swallowed so the caller gets the
        // first one.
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
        throw Error(PrinterError, QString::fromLocal8Bit(e.what()));
    }
}

void DeclarationPrintJob::ConfigurarImpresora() {
    printer_.setPaper(PaperSize::Legal, Orientation::Portrait);
    printer_.setFontSize(10);
    printer_.setFontBold(false);
    printer_.setScaleCentimetres();
}

void DeclarationPrintJob::EncabezadoHoja(int document) { draw(printer_, pageHeader(document)); }

void DeclarationPrintJob::ArmarHoja(int document) {
    switch (document) {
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

void DeclarationPrintJob::LlenarHoja(int document) {
    switch (document) {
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

void DeclarationPrintJob::ArmarHoja1() {
    static const FormElements pageTemplate = page1Template();
    draw(printer_, pageTemplate);
}

void DeclarationPrintJob::LlenarHoja1() {
    draw(printer_, page1Values(declaration_));
    finishDocument();
}

void DeclarationPrintJob::ArmarHoja2() {
    static const FormElements pageTemplate = page2Template();
    draw(printer_, pageTemplate);
}

void DeclarationPrintJob::LlenarHoja2() {
    draw(printer_, page2Values(declaration_));
    finishDocument();
}

void DeclarationPrintJob::ArmarRubroV() {
    static const FormElements pageTemplate = rubroVTemplate();
    draw(printer_, pageTemplate);
}

// Needs totalPages_ set beforehand. The page number counts within the current document, so Rubro V
// starts at 1 despite the two documents before it.
void DeclarationPrintJob::FranjaRubroV() {
    draw(printer_, rubroVBand(declaration_.contri, printer_.pageNumber(), totalPages_));
}

void DeclarationPrintJob::LlenarRubroV() {
    const QVector<Record> rows = declaration_.anexo1ByYearAndCuota();
    totalPages_ = rubroVPages(int(rows.size()));
    FranjaRubroV();

    // Rows are 0.5 cm apart from 7.6; the 28th row of a page opens the next.
    int y = 760; // hundredths of a centimetre
    const AnnexTotals totals = annexTotals(declaration_);
    for (const Record &row : rows) {
        // Tested before drawing, so a page opens only for a row that is waiting: row 27 falls on
        // 760 + 26 * 50 = 2060 and stays, row 28 would fall on 2110 and moves on. rubroVPages must
        // count the same way, or the printed total is wrong.
        if (y > 2060) {
            draw(printer_, rubroVSigner(declaration_.contri));
            printer_.newPage();
            EncabezadoHoja(3);
            ArmarRubroV();
            FranjaRubroV();
            y = 760;
        }
        draw(printer_, rubroVRow(row, y / 100.0));
        y += 50;
    }
    // With no rows the loop is skipped and one page still comes out, with signer and totals.
    draw(printer_, rubroVSigner(declaration_.contri));
    draw(printer_, rubroVTotals(totals.withheld, totals.deposited));
    finishDocument();
}

void DeclarationPrintJob::finishDocument() {
    printer_.endDocument();
    // Must follow endDocument: an open document would be discarded here, while with none open the
    // call does nothing.
    printer_.cancelDocument();
}

int ImprimirDDJJ(Printer &printer, const Declaration &declaration) {
    DeclarationPrintJob job(printer, declaration);
    job.ImprimirDDJJ();
    // Read after the run, as the total stays 0 until the third document is being filled.
    return job.TotalHojas();
}

bool ImprimirDDJJ(Printer &printer, const Declaration &declaration, Messages &messages) {
    if (const std::optional<Message> refusal = reviewDeclaration(declaration)) {
        messages.inform(*refusal);
        return false;
    }
    return attempt(errorReporter(messages), [&] { ImprimirDDJJ(printer, declaration); });
}

} // namespace reten
