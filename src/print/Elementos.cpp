/*
 * Turns form elements into calls on a Printer. A list is walked in order, and std::visit picks the
 * Drawer overload for the type each element holds; texts all end in ImprimirTexto. Font name and
 * size are printer state shared between texts, so the order of a list affects how a text without
 * its own font looks.
 */
#include "Elementos.h"

namespace reten {

void ImprimirTexto(Printer &printer, double x, double y, const QString &fontName,
                   std::optional<double> size, int bold, int transparent, const QString &text) {
    printer.setCurrentPosition(x, y);
    printer.setTransparentText(transparent != 0);
    if (!fontName.isEmpty())
        printer.setFontName(fontName);
    if (size)
        printer.setFontSize(*size);
    printer.setFontBold(bold != 0);
    printer.printText(text);
}

void print(Printer &printer, const PrintedText &t) {
    ImprimirTexto(printer, t.x, t.y, t.font, t.size, t.bold ? 1 : 0, t.transparent ? 1 : 0, t.text);
}

namespace {
// Needs one overload for each alternative of FormElement: an alternative without one fails to
// compile in std::visit instead of being skipped.
struct Drawer {
    Printer &printer;
    void operator()(const PrintedText &t) const { print(printer, t); }
    void operator()(const Line &l) const { printer.drawLine(l.x1, l.y1, l.x2, l.y2); }
    void operator()(const Box &c) const { printer.drawFilledBox(c.x1, c.y1, c.x2, c.y2, c.color); }
    void operator()(const Frame &m) const {
        printer.paintPicture(Picture::Frame, m.x, m.y, m.width, m.height);
    }
    void operator()(const Emblem &e) const { printer.paintPicture(Picture::Emblem, e.x, e.y); }
};
} // namespace

void draw(Printer &printer, const FormElements &elements) {
    const Drawer d{printer};
    for (const FormElement &e : elements)
        std::visit(d, e);
}

void draw(Printer &printer, const QVector<PrintedText> &texts) {
    for (const PrintedText &t : texts)
        print(printer, t);
}

} // namespace reten
