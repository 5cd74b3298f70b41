/*
 * Every override except pageNumber() hands its call to record() before anything else, so a call
 * made to fail is neither logged nor able to change a page, the font state or the set of
 * documents. After that, current() supplies the document being composed, opening one when needed,
 * and mark() puts the result on its last page. Font, transparency and position belong to the
 * printer, not the document, and are copied into each text mark.
 */
#include "RecordingPrinter.h"

namespace reten {

QVector<RecordedDocument> RecordingPrinter::endedDocuments() const {
    QVector<RecordedDocument> ended;
    for (const RecordedDocument &d : documents)
        if (d.ended)
            ended.append(d);
    return ended;
}

void RecordingPrinter::record(const PrintCall &call) {
    // Disarmed before the throw, so a retry, or a cancelDocument() made while handling the error,
    // is logged as usual.
    if (failWhen_ && failure_ && failWhen_(call)) {
        failWhen_ = nullptr;
        throw *failure_;
    }
    calls.append(call);
}

RecordedDocument &RecordingPrinter::current() {
    // A new RecordedDocument already holds one empty page, which is why mark() may take
    // pages.last(). The returned reference lasts only until documents changes.
    if (!open_) {
        documents.append(RecordedDocument{});
        open_ = true;
    }
    return documents.last();
}

void RecordingPrinter::mark(PrintMark m) { current().pages.last().append(std::move(m)); }

void RecordingPrinter::setPaper(PaperSize size, Orientation orientation) {
    record({PrintCall::Paper});
    current().legalPortrait = size == PaperSize::Legal && orientation == Orientation::Portrait;
}

void RecordingPrinter::setScaleCentimetres() {
    record({PrintCall::Scale});
    current().centimetres = true;
}

void RecordingPrinter::setFontName(const QString &name) {
    PrintCall c{PrintCall::FontName};
    c.text = name;
    record(c);
    // Called only for its effect: a font setting, too, starts a document. The font itself outlives
    // that document.
    current();
    fontName_ = name;
}

void RecordingPrinter::setFontSize(double points) {
    PrintCall c{PrintCall::FontSize};
    c.a = points;
    record(c);
    current();
    fontSize_ = points;
}

void RecordingPrinter::setFontBold(bool bold) {
    PrintCall c{PrintCall::FontBold};
    c.flag = bold;
    record(c);
    current();
    bold_ = bold;
}

void RecordingPrinter::setTransparentText(bool transparent) {
    PrintCall c{PrintCall::Transparent};
    c.flag = transparent;
    record(c);
    current();
    transparent_ = transparent;
}

void RecordingPrinter::setCurrentPosition(double x, double y) {
    PrintCall c{PrintCall::Position};
    c.a = x;
    c.b = y;
    record(c);
    current();
    x_ = x;
    y_ = y;
}

void RecordingPrinter::printText(const QString &text) {
    PrintCall c{PrintCall::Text};
    c.text = text;
    record(c);
    PrintMark m{PrintMark::Text};
    // Printing does not move the position, so two texts without setCurrentPosition() between them
    // share one point.
    m.x1 = x_;
    m.y1 = y_;
    m.fontName = fontName_;
    m.fontSize = fontSize_;
    m.bold = bold_;
    m.transparent = transparent_;
    m.text = text;
    mark(m);
}

void RecordingPrinter::drawLine(double x1, double y1, double x2, double y2) {
    PrintCall c{PrintCall::Line, x1, y1, x2, y2};
    record(c);
    PrintMark m{PrintMark::Line, x1, y1, x2, y2};
    mark(m);
}

void RecordingPrinter::drawFilledBox(double x1, double y1, double x2, double y2, QRgb colour) {
    PrintCall c{PrintCall::FilledBox, x1, y1, x2, y2};
    c.colour = colour;
    record(c);
    PrintMark m{PrintMark::FilledBox, x1, y1, x2, y2};
    m.colour = colour;
    mark(m);
}

void RecordingPrinter::paintPicture(Picture picture, double x, double y) {
    PrintCall c{PrintCall::PictureNatural, x, y};
    c.picture = picture;
    record(c);
    PrintMark m{PrintMark::Picture, x, y};
    m.picture = picture;
    // x2 and y2 stay 0 here, and this flag tells the mark from a stretched picture, whose x2 and
    // y2 are width and height.
    m.naturalSize = true;
    mark(m);
}

void RecordingPrinter::paintPicture(Picture picture, double x, double y, double width,
                                    double height) {
    PrintCall c{PrintCall::PictureStretched, x, y, width, height};
    c.picture = picture;
    record(c);
    PrintMark m{PrintMark::Picture, x, y, width, height};
    m.picture = picture;
    mark(m);
}

void RecordingPrinter::newPage() {
    record({PrintCall::NewPage});
    current().pages.append(QVector<PrintMark>{});
}

// With no document open the answer is 1 and none is opened; after one newPage() in a document it
// is 2.
int RecordingPrinter::pageNumber() const { return open_ ? int(documents.last().pages.size()) : 1; }

void RecordingPrinter::endDocument() {
    record({PrintCall::EndDocument});
    if (!open_)
        return;
    documents.last().ended = true;
    open_ = false;
}

void RecordingPrinter::cancelDocument() {
    record({PrintCall::CancelDocument});
    if (!open_)
        return;
    // The open document is always the last one, so the ended ones before it stay.
    documents.removeLast();
    ++discardedDocuments;
    open_ = false;
}

} // namespace reten
