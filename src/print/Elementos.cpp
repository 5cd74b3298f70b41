#include "Elementos.h"

namespace reten {

void ImprimirTexto(Printer &printer, double x, double y, const QString &fuenteNombre,
                   std::optional<double> tamano, int negrita, int transparente,
                   const QString &texto) {
    printer.setCurrentPosition(x, y);
    printer.setTransparentText(transparente != 0);
    if (!fuenteNombre.isEmpty())
        printer.setFontName(fuenteNombre);
    if (tamano)
        printer.setFontSize(*tamano);
    printer.setFontBold(negrita != 0);
    printer.printText(texto);
}

void imprimir(Printer &printer, const Texto &t) {
    ImprimirTexto(printer, t.x, t.y, t.fuente, t.tamano, t.negrita ? 1 : 0, t.transparente ? 1 : 0,
                  t.texto);
}

namespace {
struct Dibujante {
    Printer &printer;
    void operator()(const Texto &t) const { imprimir(printer, t); }
    void operator()(const Linea &l) const { printer.drawLine(l.x1, l.y1, l.x2, l.y2); }
    void operator()(const Caja &c) const { printer.drawFilledBox(c.x1, c.y1, c.x2, c.y2, c.color); }
    void operator()(const Marco &m) const {
        printer.paintPicture(Picture::Frame, m.x, m.y, m.ancho, m.alto);
    }
    void operator()(const Emblema &e) const { printer.paintPicture(Picture::Emblem, e.x, e.y); }
};
} // namespace

void dibujar(Printer &printer, const Elementos &elementos) {
    const Dibujante d{printer};
    for (const Elemento &e : elementos)
        std::visit(d, e);
}

void dibujar(Printer &printer, const QVector<Texto> &textos) {
    for (const Texto &t : textos)
        imprimir(printer, t);
}

} // namespace reten
