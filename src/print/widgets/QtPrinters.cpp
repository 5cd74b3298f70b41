/*
 * Puts the painting of PainterPrinter onto a QPrinter through its four device hooks. SystemPrinter
 * creates its printer as a document begins and ends the painter with the document. DevicePrinter
 * borrows a printer and leaves the painter active between documents, until finish() or the
 * destructor ends it. A refusal by the device surfaces as Error with PrinterError.
 */
#include "QtPrinters.h"

#include "core/Error.h"

#include <QPageSize>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace reten {

// --- SystemPrinter --------------------------------------------------------

SystemPrinter::SystemPrinter() = default;

SystemPrinter::~SystemPrinter() {
    // An active painter here means a document was begun but neither ended nor aborted. It must end
    // in this body, because printer_ is destroyed before the base class's painter_.
    if (painter_.isActive()) {
        printer_->abort();
        painter_.end();
    }
}

void SystemPrinter::beginDevice(QPainter &painter) {
    const QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull())
        throw Error(PrinterError, u"No hay ninguna impresora instalada"_s);
    printer_ = std::make_unique<QPrinter>(target, QPrinter::HighResolution);
    // The page setup precedes begin() so that it already holds for the first page.
    printer_->setPageSize(QPageSize(QPageSize::Legal));
    printer_->setPageOrientation(QPageLayout::Portrait);
    printer_->setDocName(u"Declaración Jurada"_s);
    if (!painter.begin(printer_.get()))
        throw Error(PrinterError, u"No se pudo iniciar la impresión en "_s + target.printerName());
}

void SystemPrinter::newDevicePage() {
    if (!printer_->newPage())
        throw Error(PrinterError, u"La impresora no aceptó una nueva hoja"_s);
}

void SystemPrinter::endDevice(QPainter &painter) {
    if (!painter.end())
        throw Error(PrinterError, u"La impresora no aceptó el documento"_s);
}

void SystemPrinter::abortDevice(QPainter &painter) {
    printer_->abort();
    if (painter.isActive())
        painter.end();
}

// --- DevicePrinter --------------------------------------------------------

DevicePrinter::DevicePrinter(QPrinter &printer) : printer_(printer) {}

DevicePrinter::~DevicePrinter() {
    if (painter_.isActive())
        painter_.end();
}

void DevicePrinter::beginDevice(QPainter &painter) {
    if (started_) {
        // Every further document starts on a page of its own.
        newDevicePage();
        return;
    }
    printer_.setPageSize(QPageSize(QPageSize::Legal));
    printer_.setPageOrientation(QPageLayout::Portrait);
    printer_.setDocName(u"Declaración Jurada"_s);
    if (!painter.begin(&printer_))
        throw Error(PrinterError, u"No se pudo iniciar la vista previa"_s);
    // Set only once begin() has succeeded, so a failed start is tried again by the next document.
    started_ = true;
}

void DevicePrinter::newDevicePage() {
    if (!printer_.newPage())
        throw Error(PrinterError, u"No se pudo agregar una hoja a la vista previa"_s);
}

void DevicePrinter::endDevice(QPainter &) {
    // The pages stay; the next document continues them.
}

void DevicePrinter::abortDevice(QPainter &) {}

void DevicePrinter::finish() {
    // With no document painted the painter is inactive and this does nothing.
    if (painter_.isActive() && !painter_.end())
        throw Error(PrinterError, u"No se pudo terminar la vista previa"_s);
}

} // namespace reten
