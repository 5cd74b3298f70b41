#pragma once

#include <QRgb>
#include <QString>

namespace reten {

// The two pictures the declaration forms paint.
enum class Picture {
    Emblem, // 43 x 60 pixels, black and white
    Frame,  // 378 x 52 pixels, white with a one-pixel black border
};

// Error number of printer failures (no printer, a job that cannot start).
inline constexpr int PrinterError = 482;

enum class PaperSize { Legal };
enum class Orientation { Portrait };

// The printer as the declaration printing uses it. Positions and sizes are
// in centimetres from the top-left corner of the printable area once the
// scale is set; font sizes are in points. Any operation may throw Error.
class Printer {
  public:
    virtual ~Printer() = default;

    // Before the first output of a document.
    virtual void setPaper(PaperSize size, Orientation orientation) = 0;
    virtual void setScaleCentimetres() = 0;

    // Font of the following texts. Names are matched without regard to case.
    virtual void setFontName(const QString &name) = 0;
    virtual void setFontSize(double points) = 0;
    virtual void setFontBold(bool bold) = 0;
    // Off: the cell of every character is painted white before its glyph.
    virtual void setTransparentText(bool transparent) = 0;

    // Top-left corner of the next text's first character cell.
    virtual void setCurrentPosition(double x, double y) = 0;
    // One line of text at the current position, never wrapped or clipped.
    virtual void printText(const QString &text) = 0;

    // One device pixel wide, in black.
    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
    // Solid rectangle with corners (x1, y1) and (x2, y2).
    virtual void drawFilledBox(double x1, double y1, double x2, double y2, QRgb colour) = 0;
    // At natural size (its pixels at 96 per inch).
    virtual void paintPicture(Picture picture, double x, double y) = 0;
    // Stretched to the given width and height.
    virtual void paintPicture(Picture picture, double x, double y, double width, double height) = 0;

    // Ends the current page and starts the next one of the same document.
    virtual void newPage() = 0;
    // Page of the current document, from 1.
    virtual int pageNumber() const = 0;
    // Sends the finished document to its destination.
    virtual void endDocument() = 0;
    // Discards the document being composed; with none, does nothing.
    virtual void cancelDocument() = 0;
};

} // namespace reten
