/*
 * Sends a declaration to a preview window, a PDF file or the default printer. The three routes
 * share ImprimirDDJJ and differ in the printer object they hand it. Preview and PDF run inside
 * attempt(), which reports a failure, while the direct print lets its Error reach the caller.
 */
#include "SalidasDDJJ.h"

#include "platform/ErrorReport.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "print/ImprimirDDJJ.h"
#include "print/PainterPrinter.h"
#include "print/widgets/QtPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace reten {

void previewDeclarationPrint(const Declaration &declaration, Messages &messages, QWidget *parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::Legal));
    printer.setPageOrientation(QPageLayout::Portrait);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(u"VistaPrevia"_s);
    dialog.setWindowTitle(u"Vista previa de la Declaración"_s);
    // The dialog can ask for painting more than once, for instance after a change of page setup,
    // so a new DevicePrinter starts from the first page on each request. The captured references
    // stay valid because exec() returns only when the dialog closes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
        attempt(errorReporter(messages), [&] {
            DevicePrinter pages(*target);
            ImprimirDDJJ(pages, declaration);
            // Called explicitly so that a refusal is reported; the destructor would end the
            // painting without checking.
            pages.finish();
        });
    });
    dialog.resize(900, 1000);
    dialog.exec();
}

bool saveDeclarationAsPdf(const Declaration &declaration, const DeclarationOutputs &outputs) {
    const QString proposed =
        QDir(outputs.folder).filePath(u"DDJJ-"_s + declaration.agentNumber + u".pdf"_s);
    QString file = outputs.dialogs.fileToSave(u"Guardar la Declaración como PDF"_s, proposed,
                                              u"Documentos PDF (*.pdf)"_s);
    if (file.isEmpty())
        return false;
    // A name typed as "copia" becomes "copia.pdf", while "copia.txt" keeps its own suffix.
    if (QFileInfo(file).suffix().isEmpty())
        file += u".pdf"_s;
    return attempt(errorReporter(outputs.messages), [&] {
        PdfPrinter pdf(file);
        ImprimirDDJJ(pdf, declaration);
        pdf.finish();
    });
}

void printDeclarationOnDefault(const Declaration &declaration, const DeclarationOutputs &outputs) {
    // An empty function counts as false, and then the system is asked.
    const bool hasPrinter =
        outputs.hasPrinter ? outputs.hasPrinter() : !QPrinterInfo::defaultPrinter().isNull();
    if (!hasPrinter) {
        if (outputs.messages.ask(u"No hay ninguna impresora instalada.\n¿Desea guardar la "
                                 "Declaración como PDF? También puede verla con \"Vista previa "
                                 "de la Declaración…\"."_s,
                                 u"Imprimir"_s, MessageIcon::Question))
            saveDeclarationAsPdf(declaration, outputs);
        return;
    }
    SystemPrinter systemPrinter;
    ImprimirDDJJ(systemPrinter, declaration);
}

} // namespace reten
