#pragma once

#include "Printer.h"

#include <QString>
#include <QVector>
#include <optional>
#include <variant>

namespace reten {

// The fonts the forms name.
namespace fuente {
inline const QString TimesNewRoman = QStringLiteral("Times New Roman");
inline const QString CourierNew = QStringLiteral("Courier New");
inline const QString Tahoma = QStringLiteral("Tahoma");
} // namespace fuente

inline constexpr QRgb Negro = 0xff000000;
inline constexpr QRgb Gris230 = 0xffe6e6e6;
inline constexpr QRgb Gris250 = 0xfffafafa;

// The elements a printed form is made of; positions in centimetres.

// A text placed by ImprimirTexto. An empty font name or a missing size
// keeps the printer's current one.
struct Texto {
    double x, y;
    QString fuente;
    std::optional<double> tamano;
    bool negrita;
    bool transparente;
    QString texto;
};

// A straight line, one device pixel wide.
struct Linea {
    double x1, y1, x2, y2;
};

// A solid rectangle between two corners.
struct Caja {
    double x1, y1, x2, y2;
    QRgb color = Negro;
};

// The frame picture stretched over a rectangle.
struct Marco {
    double x, y, ancho, alto;
};

// The emblem picture at its natural size.
struct Emblema {
    double x, y;
};

using Elemento = std::variant<Texto, Linea, Caja, Marco, Emblema>;
using Elementos = QVector<Elemento>;

// Places one text: position, transparency, font name and size when given,
// bold, then the text. A flag of 0 is off, anything else on.
void ImprimirTexto(Printer &printer, double x, double y, const QString &fuenteNombre,
                   std::optional<double> tamano, int negrita, int transparente,
                   const QString &texto);
void imprimir(Printer &printer, const Texto &texto);

// Draws the elements in order.
void dibujar(Printer &printer, const Elementos &elementos);
void dibujar(Printer &printer, const QVector<Texto> &textos);

} // namespace reten
