#pragma once

#include "Printer.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QVector>
#include <memory>

class QPdfWriter;

namespace reten {

// The family that stands for a font name of the forms, matched without
// regard to case: Times New Roman, Courier New and Tahoma, or their
// metric-compatible faces when the originals are not installed.
QString printFamily(const QString &name);

// The picture as painted: the emblem (43 x 60) or the frame (378 x 52).
const QImage &imageOf(Picture picture);

// The face a text of the forms is printed in: no kerning and no ligatures,
// so every character keeps its own advance and the PDF reads back letter
// for letter.
QFont printFont(const QString &name, double points, bool bold);

// The character cells of `text` placed with their top-left corner at (x, y),
// in centimetres as printed in a PDF.
QRectF textBox(const QString &fontName, double points, bool bold, double x, double y,
               const QString &text);

// The white cell of an opaque text whose character cells are `box`, given
// the cells of the texts already on the page: the cell is shortened so it
// covers no part of a text of another line (lines closer than a cell's height
// keep each other's descenders and feet). Texts whose cells share more than
// half the height of the lower one are on the same line and stay covered, as
// dots under a value. Empty when nothing is left of the cell.
QRectF whiteCell(const QRectF &box, const QVector<QRectF> &previous);

// The painting shared by every real printer: centimetres from the top-left
// of the printable area, texts placed by the top-left of their first cell.
class PainterPrinter : public Printer {
  public:
    ~PainterPrinter() override;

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

  protected:
    PainterPrinter();

    // Starts a document on the device; the painter must be active on return.
    virtual void beginDevice(QPainter &painter) = 0;
    // Ends the first page and starts the next one.
    virtual void newDevicePage() = 0;
    // Delivers (end) or discards (cancel) the document being painted.
    virtual void endDevice(QPainter &painter) = 0;
    virtual void abortDevice(QPainter &painter) = 0;

    QPainter painter_;

  private:
    QPainter &painter();
    QFont font() const;
    double px(double cm) const;

    bool open_ = false;
    int page_ = 1;
    double dpi_ = 72;
    QString family_;
    double size_ = 10;
    bool bold_ = false;
    bool transparent_ = true;
    double x_ = 0, y_ = 0;
    QVector<QRectF> pageTexts_; // cells of the texts on the page, device pixels
};

// The steps by which a finished file reaches the disk, each as the system
// call it stands for; a test puts in one that fails part-way, as a full or
// faulty medium does.
class FileWriter {
  public:
    virtual ~FileWriter();
    // Writes up to `size` bytes: the count written, or -1 with errno set.
    virtual qint64 write(int fd, const char *data, qint64 size);
    // Flushes the file to the medium; false with errno set.
    virtual bool sync(int fd);
    // Renames `from` over `to`; false with errno set.
    virtual bool rename(const QByteArray &from, const QByteArray &to);
};

// Writes `bytes` as the file `path`: a temporary file in the same folder
// (under a short name of its own, private and locked while it is written),
// written in full (a short write is not taken as done), synced, then renamed
// over `path`; the file keeps the mode of the one it replaces, or gets that of
// a new file. The temporaries an interrupted run left in the folder are
// removed first. Throws Error on any failure, and then neither the temporary
// file nor anything new at `path` remains: a file already there is replaced
// only on success.
void writeWholeFile(const QString &path, const QByteArray &bytes, FileWriter &writer);

// A PDF file on legal paper whose pages are those of every document, in
// order. The pages are painted in memory; the file appears only when
// finish() succeeds.
class PdfPrinter : public PainterPrinter {
  public:
    // `writer` (kept by the caller) stands for the system's file calls when given.
    explicit PdfPrinter(const QString &path, FileWriter *writer = nullptr);
    ~PdfPrinter() override;

    // Writes the file; throws Error when it cannot be written in full.
    void finish();

  protected:
    void beginDevice(QPainter &painter) override;
    void newDevicePage() override;
    void endDevice(QPainter &painter) override;
    void abortDevice(QPainter &painter) override;

  private:
    QString path_;
    FileWriter *fileWriter_;
    QBuffer buffer_;
    std::unique_ptr<QPdfWriter> writer_;
    bool started_ = false;
};

} // namespace reten
