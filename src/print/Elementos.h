#pragma once

#include "Printer.h"

#include <QString>
#include <QVector>
#include <optional>
#include <variant>

namespace reten {

// The fonts the forms name.
namespace font {
inline const QString TimesNewRoman = QStringLiteral("Times New Roman");
inline const QString CourierNew = QStringLiteral("Courier New");
inline const QString Tahoma = QStringLiteral("Tahoma");
} // namespace font

inline constexpr QRgb Black = 0xff000000;
inline constexpr QRgb Grey230 = 0xffe6e6e6;
inline constexpr QRgb Grey250 = 0xfffafafa;

// The elements a printed form is made of; positions in centimetres.

// A text placed by ImprimirTexto. An empty font name or a missing size
// keeps the printer's current one.
struct PrintedText {
    double x, y;
    QString font;
    std::optional<double> size;
    bool bold;
    bool transparent;
    QString text;
};

// A straight line, one device pixel wide.
struct Line {
    double x1, y1, x2, y2;
};

// A solid rectangle between two corners.
struct Box {
    double x1, y1, x2, y2;
    QRgb color = Black;
};

// The frame picture stretched over a rectangle.
struct Frame {
    double x, y, width, height;
};

// The emblem picture at its natural size.
struct Emblem {
    double x, y;
};

using FormElement = std::variant<PrintedText, Line, Box, Frame, Emblem>;
using FormElements = QVector<FormElement>;

// Places one text: position, transparency, font name and size when given,
// bold, then the text. A flag of 0 is off, anything else on.
void ImprimirTexto(Printer &printer, double x, double y, const QString &fontName,
                   std::optional<double> size, int bold, int transparent, const QString &text);
void print(Printer &printer, const PrintedText &text);

// Draws the elements in order.
void draw(Printer &printer, const FormElements &elements);
void draw(Printer &printer, const QVector<PrintedText> &texts);

} // namespace reten
