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

void vistaPreviaDDJJ(const Declaration &declaracion, Messages &messages, QWidget *parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::Legal));
    printer.setPageOrientation(QPageLayout::Portrait);
    QPrintPreviewDialog dialogo(&printer, parent);
    dialogo.setObjectName(u"VistaPrevia"_s);
    dialogo.setWindowTitle(u"Vista previa de la Declaración"_s);
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo,
                     [&](QPrinter *destino) {
                         attempt(errorReporter(messages), [&] {
                             DevicePrinter paginas(*destino);
                             ImprimirDDJJ(paginas, declaracion);
                             paginas.finish();
                         });
                     });
    dialogo.resize(900, 1000);
    dialogo.exec();
}

bool guardarDDJJComoPdf(const Declaration &declaracion, const SalidasDDJJ &salidas) {
    const QString propuesto =
        QDir(salidas.carpeta).filePath(u"DDJJ-"_s + declaracion.agentNumber + u".pdf"_s);
    QString archivo = salidas.dialogos.archivoParaGuardar(u"Guardar la Declaración como PDF"_s,
                                                          propuesto, u"Documentos PDF (*.pdf)"_s);
    if (archivo.isEmpty())
        return false;
    if (QFileInfo(archivo).suffix().isEmpty())
        archivo += u".pdf"_s;
    return attempt(errorReporter(salidas.messages), [&] {
        PdfPrinter pdf(archivo);
        ImprimirDDJJ(pdf, declaracion);
        pdf.finish();
    });
}

void printDeclarationOnDefault(const Declaration &declaracion, const SalidasDDJJ &salidas) {
    const bool hayImpresora =
        salidas.hayImpresora ? salidas.hayImpresora() : !QPrinterInfo::defaultPrinter().isNull();
    if (!hayImpresora) {
        if (salidas.messages.ask(u"No hay ninguna impresora instalada.\n¿Desea guardar la "
                                 "Declaración como PDF? También puede verla con \"Vista previa "
                                 "de la Declaración…\"."_s,
                                 u"Imprimir"_s, MessageIcon::Question))
            guardarDDJJComoPdf(declaracion, salidas);
        return;
    }
    SystemPrinter impresora;
    ImprimirDDJJ(impresora, declaracion);
}

} // namespace reten
