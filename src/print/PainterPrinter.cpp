#include "PainterPrinter.h"

#include "core/Error.h"
#include "files/OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

// Tahoma comes with the Wine fonts, which fontconfig does not index. Only the
// regular face is taken: Wine's bold face is drawn as thin as the regular
// one, so bold Tahoma is emboldened from the regular face instead.
void registerExtraFonts() {
    static bool done = false;
    if (done)
        return;
    done = true;
    if (QFontDatabase::hasFamily(u"Tahoma"_s))
        return;
    const QString file = u"/usr/share/wine/fonts/tahoma.ttf"_s;
    if (QFile::exists(file))
        QFontDatabase::addApplicationFont(file);
}

} // namespace

QString printFamily(const QString &name) {
    registerExtraFonts();
    static QHash<QString, QString> chosenFamilies;
    const QString key = name.trimmed().toLower();
    if (auto it = chosenFamilies.constFind(key); it != chosenFamilies.constEnd())
        return *it;

    QStringList candidates;
    if (key == u"times new roman"_s)
        candidates = {u"Times New Roman"_s, u"Liberation Serif"_s, u"Tinos"_s};
    else if (key == u"courier new"_s)
        candidates = {u"Courier New"_s, u"Liberation Mono"_s, u"Cousine"_s};
    else if (key == u"tahoma"_s)
        candidates = {u"Tahoma"_s, u"DejaVu Sans"_s};
    QString chosenFamily = name.trimmed();
    for (const QString &c : candidates) {
        if (QFontDatabase::hasFamily(c)) {
            chosenFamily = c;
            break;
        }
    }
    chosenFamilies.insert(key, chosenFamily);
    return chosenFamily;
}

const QImage &imageOf(Picture picture) {
    static const QImage emblem(u":/print/emblema.png"_s);
    static const QImage frame(u":/print/marco.png"_s);
    return picture == Picture::Emblem ? emblem : frame;
}

QFont printFont(const QString &name, double points, bool bold) {
    QFont f(printFamily(name));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setKerning(false);
    // Latin text needs no shaping: without it no ligature replaces "fi".
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

QRectF textBox(const QString &fontName, double points, bool bold, double x, double y,
               const QString &text) {
    // Measured as on the PDF, 1200 dots per inch.
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_Mono);
        img.setDotsPerMeterX(qRound(1200 / 0.0254));
        img.setDotsPerMeterY(qRound(1200 / 0.0254));
        return img;
    }();
    const QFontMetricsF metrics(printFont(fontName, points, bold), &device);
    const double cm = 2.54 / 1200;
    return QRectF(x, y, metrics.horizontalAdvance(text) * cm, metrics.height() * cm);
}

QRectF whiteCell(const QRectF &box, const QVector<QRectF> &previous) {
    double above = box.top();
    double below = box.bottom();
    for (const QRectF &other : previous) {
        if (other.right() <= box.left() || other.left() >= box.right())
            continue;
        const double common =
            std::min(box.bottom(), other.bottom()) - std::max(box.top(), other.top());
        const double smaller = std::min(box.height(), other.height());
        if (common > smaller / 2)
            continue; // the same line
        if (other.center().y() < box.center().y())
            above = std::max(above, other.bottom());
        else
            below = std::min(below, other.top());
    }
    if (below <= above)
        return {};
    return QRectF(box.left(), above, box.width(), below - above);
}

// --- PainterPrinter -------------------------------------------------------

PainterPrinter::PainterPrinter() : family_(printFamily(u"Times New Roman"_s)) {}

PainterPrinter::~PainterPrinter() = default;

QPainter &PainterPrinter::painter() {
    if (!open_) {
        beginDevice(painter_);
        open_ = true;
        page_ = 1;
        dpi_ = painter_.device()->logicalDpiX();
        pageTexts_.clear();
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    return painter_;
}

double PainterPrinter::px(double cm) const { return cm / 2.54 * dpi_; }

QFont PainterPrinter::font() const { return printFont(family_, size_, bold_); }

void PainterPrinter::setPaper(PaperSize, Orientation) {
    // Every document is set up on legal paper, portrait, by its device.
}

void PainterPrinter::setScaleCentimetres() {
    // Positions are always taken in centimetres.
}

void PainterPrinter::setFontName(const QString &name) { family_ = printFamily(name); }

void PainterPrinter::setFontSize(double points) { size_ = points; }

void PainterPrinter::setFontBold(bool bold) { bold_ = bold; }

void PainterPrinter::setTransparentText(bool transparent) { transparent_ = transparent; }

void PainterPrinter::setCurrentPosition(double x, double y) {
    x_ = x;
    y_ = y;
}

void PainterPrinter::printText(const QString &text) {
    QPainter &p = painter();
    if (text.isEmpty())
        return;
    const QFont f = font();
    const QFontMetricsF metrics(f, p.device());
    const double x = px(x_);
    const double y = px(y_);
    const QRectF box(x, y, metrics.horizontalAdvance(text), metrics.height());
    if (!transparent_)
        p.fillRect(whiteCell(box, pageTexts_), Qt::white);
    pageTexts_.append(box);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QPointF(x, y + metrics.ascent()), text);
}

void PainterPrinter::drawLine(double x1, double y1, double x2, double y2) {
    QPainter &p = painter();
    QPen pen(Qt::black);
    pen.setWidth(0); // one device pixel
    pen.setCosmetic(true);
    p.setPen(pen);
    p.drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
}

void PainterPrinter::drawFilledBox(double x1, double y1, double x2, double y2, QRgb colour) {
    QPainter &p = painter();
    p.fillRect(QRectF(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2))).normalized(),
               QColor::fromRgb(colour));
}

void PainterPrinter::paintPicture(Picture picture, double x, double y) {
    const QImage &image = imageOf(picture);
    // Natural size: the picture's pixels at 96 per inch.
    paintPicture(picture, x, y, image.width() * 2.54 / 96.0, image.height() * 2.54 / 96.0);
}

void PainterPrinter::paintPicture(Picture picture, double x, double y, double width,
                                  double height) {
    // The pictures are black on white: they are painted as a white rectangle
    // and the shape of their black pixels, so that stretching keeps every
    // edge sharp on any device (a scaled bitmap would be smoothed).
    const QImage &image = imageOf(picture);
    QPainter &p = painter();
    const QRectF target(px(x), px(y), px(width), px(height));
    const double sx = target.width() / image.width();
    const double sy = target.height() / image.height();
    QPainterPath ink;
    ink.setFillRule(Qt::WindingFill);
    for (int row = 0; row < image.height(); ++row) {
        int from = -1;
        for (int col = 0; col <= image.width(); ++col) {
            const bool oscuro = col < image.width() && qGray(image.pixel(col, row)) < 128;
            if (oscuro && from < 0)
                from = col;
            if (!oscuro && from >= 0) {
                ink.addRect(
                    QRectF(target.x() + from * sx, target.y() + row * sy, (col - from) * sx, sy));
                from = -1;
            }
        }
    }
    p.fillRect(target, Qt::white);
    p.fillPath(ink, Qt::black);
}

void PainterPrinter::newPage() {
    painter();
    newDevicePage();
    ++page_;
    pageTexts_.clear();
}

int PainterPrinter::pageNumber() const { return page_; }

void PainterPrinter::endDocument() {
    if (!open_)
        return;
    open_ = false;
    page_ = 1;
    endDevice(painter_);
}

void PainterPrinter::cancelDocument() {
    if (!open_)
        return;
    open_ = false;
    page_ = 1;
    abortDevice(painter_);
}

// --- Writing a whole file --------------------------------------------------

namespace {

// What went wrong, after "No se puede escribir el archivo …: ".
QString failureCause(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return u"disco lleno"_s;
    case EROFS:
        return u"disco protegido contra escritura"_s;
    case ENOENT:
    case ENOTDIR:
        return u"no existe la carpeta"_s;
    case EISDIR:
        return u"hay una carpeta con ese nombre"_s;
    default: {
        QString reason = files::describeErrno(err);
        reason[0] = reason[0].toLower();
        return reason;
    }
    }
}

[[noreturn]] void cannotWrite(const QString &path, const QString &reason) {
    throw Error(PrinterError, u"No se puede escribir el archivo "_s +
                                  QDir::toNativeSeparators(path) + u": "_s + reason);
}

// The temporary file beside the PDF: a short name of its own, whatever the
// length of the PDF's name.
const QString TemporaryPattern = u".ddjjpdf-XXXXXX"_s;
// What every PDF starts with.
const QByteArray PdfStart = QByteArrayLiteral("%PDF-");

} // namespace

FileWriter::~FileWriter() = default;

qint64 FileWriter::write(int fd, const char *data, qint64 size) {
    return ::write(fd, data, size_t(size));
}

bool FileWriter::sync(int fd) { return ::fsync(fd) == 0; }

bool FileWriter::rename(const QByteArray &from, const QByteArray &to) {
    return ::rename(from.constData(), to.constData()) == 0;
}

void writeWholeFile(const QString &path, const QByteArray &bytes, FileWriter &writer) {
    const QString folder = QFileInfo(files::absolutePath(path)).absolutePath();
    // What an interrupted run left beside it goes first.
    files::removeAbandoned(folder, files::temporaryNamePattern(TemporaryPattern),
                           [](int fd, const QString &) { return files::beginsAs(fd, PdfStart); });
    try {
        const mode_t mode = files::modeForWriting(path);
        // Private while it is written; it goes with the object on any failure.
        files::TemporaryFile temporary =
            files::TemporaryFile::create(folder, TemporaryPattern, 0600);
        const int err = files::writeAll(temporary.fd(), bytes,
                                        [&writer](int fd, const char *data, qint64 size) {
                                            return writer.write(fd, data, size);
                                        });
        if (err != 0)
            cannotWrite(path, failureCause(err));
        if (!writer.sync(temporary.fd()))
            cannotWrite(path, failureCause(errno));
        if (::fchmod(temporary.fd(), mode) != 0)
            cannotWrite(path, failureCause(errno));
        temporary.moveTo(path, [&writer](const QByteArray &from, const QByteArray &to) {
            return writer.rename(from, to);
        });
    } catch (const files::FileError &e) {
        cannotWrite(path, failureCause(e.systemError()));
    }
}

// --- PdfPrinter -----------------------------------------------------------

PdfPrinter::PdfPrinter(const QString &path, FileWriter *writer)
    : path_(path), fileWriter_(writer) {}

PdfPrinter::~PdfPrinter() {
    if (painter_.isActive())
        painter_.end();
    // An unfinished document never left memory.
}

void PdfPrinter::beginDevice(QPainter &painter) {
    if (started_) {
        // Every further document starts on a page of its own.
        if (!writer_->newPage())
            throw Error(PrinterError, u"No se pudo agregar una hoja al archivo PDF"_s);
        return;
    }
    // A folder that is not there fails before anything is painted.
    if (files::whyNotAFolder(QFileInfo(files::absolutePath(path_)).absolutePath()))
        cannotWrite(path_, failureCause(ENOENT));
    buffer_.setData(QByteArray());
    if (!buffer_.open(QIODevice::WriteOnly))
        throw Error(PrinterError, u"No se pudo iniciar el archivo PDF"_s);
    writer_ = std::make_unique<QPdfWriter>(&buffer_);
    writer_->setPageSize(QPageSize(QPageSize::Legal));
    writer_->setPageOrientation(QPageLayout::Portrait);
    writer_->setPageMargins(QMarginsF(0, 0, 0, 0));
    writer_->setResolution(1200);
    writer_->setTitle(u"Declaración Jurada"_s);
    writer_->setCreator(u"Agentes de Retención y/o Percepción"_s);
    if (!painter.begin(writer_.get()))
        throw Error(PrinterError, u"No se pudo iniciar el archivo PDF"_s);
    started_ = true;
}

void PdfPrinter::newDevicePage() {
    if (!writer_->newPage())
        throw Error(PrinterError, u"No se pudo agregar una hoja al archivo PDF"_s);
}

void PdfPrinter::endDevice(QPainter &) {
    // The pages stay in the document; the next document continues it.
}

void PdfPrinter::abortDevice(QPainter &) {
    // Pages already painted cannot be taken back; a run that fails does not
    // finish the document, so nothing of it reaches the disk.
}

void PdfPrinter::finish() {
    if (painter_.isActive() && !painter_.end())
        throw Error(PrinterError, u"No se pudo terminar el archivo PDF"_s);
    if (!started_)
        throw Error(PrinterError, u"No hay hojas para escribir en el archivo PDF"_s);
    buffer_.close();
    FileWriter system;
    writeWholeFile(path_, buffer_.data(), fileWriter_ ? *fileWriter_ : system);
}

} // namespace reten
