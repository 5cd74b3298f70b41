#pragma once

#include "core/Error.h"
#include "print/Printer.h"

#include <QVector>
#include <functional>
#include <optional>

namespace reten {

// One call made on a printer, as the recording printer keeps it.
struct PrintCall {
    enum Kind {
        Paper,
        Scale,
        FontName,
        FontSize,
        FontBold,
        Transparent,
        Position,
        Text,
        Line,
        FilledBox,
        PictureNatural,
        PictureStretched,
        NewPage,
        EndDocument,
        CancelDocument,
    };
    Kind kind;
    double a = 0, b = 0, c = 0, d = 0; // coordinates, size or position
    QString text{};                    // font name or printed text
    bool flag = false;                 // bold or transparent
    QRgb colour = 0;
    Picture picture = Picture::Emblem;
};

// Something that ended up on a page, with the state that was in force.
struct PrintMark {
    enum Kind { Text, Line, FilledBox, Picture };
    Kind kind;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // text: x1, y1; picture: x, y, width, height
    QString fontName{};                    // as last set, in the caller's letter case
    double fontSize = 0;
    bool bold = false;
    bool transparent = false;
    QString text{};
    QRgb colour = 0;
    reten::Picture picture = reten::Picture::Emblem;
    bool naturalSize = false;
};

struct RecordedDocument {
    QVector<QVector<PrintMark>> pages{QVector<PrintMark>{}};
    bool legalPortrait = false;
    bool centimetres = false;
    bool ended = false;
};

// Test double: keeps every call and every page of every document.
// A document starts with the first call after the previous one ended or was
// discarded; end document keeps it, cancel document drops an unfinished one.
class RecordingPrinter : public Printer {
  public:
    QVector<PrintCall> calls;
    QVector<RecordedDocument> documents; // ended ones, then the one being composed
    int discardedDocuments = 0;

    // Throws `error` instead of performing the first call that `when` accepts.
    void failWhen(std::function<bool(const PrintCall &)> when, Error error) {
        failWhen_ = std::move(when);
        failure_ = std::move(error);
    }

    QVector<RecordedDocument> endedDocuments() const;

    void setPaper(PaperSize size, Orientation orientation) override;
    void setScaleCentimetres() override;
    void setFontName(const QString &name) override;
    void setFontSize(double points) override;
    void setFontBold(bool bold) override;
    void setTransparentText(bool transparent) override;
    void setCurrentPosition(double x, double y) override;
    void printText(const QString &text) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawFilledBox(double x1, double y1, double x2, double y2, QRgb colour) override;
    void paintPicture(Picture picture, double x, double y) override;
    void paintPicture(Picture picture, double x, double y, double width, double height) override;
    void newPage() override;
    int pageNumber() const override;
    void endDocument() override;
    void cancelDocument() override;

  private:
    void record(const PrintCall &call);
    RecordedDocument &current();
    void mark(PrintMark m);

    bool open_ = false;
    QString fontName_;
    double fontSize_ = 10;
    bool bold_ = false;
    bool transparent_ = true;
    double x_ = 0, y_ = 0;
    std::function<bool(const PrintCall &)> failWhen_;
    std::optional<Error> failure_;
};

} // namespace reten
