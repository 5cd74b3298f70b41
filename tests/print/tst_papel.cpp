#include "print/ImprimirDDJJ.h"
#include "print/PainterPrinter.h"
#include "support/Fixtures.h"
#include "support/RecordingPrinter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {

// Remarks of `length` characters, every word full of descenders.
QString observaciones(int length) {
    QString t;
    while (t.size() < length)
        t += u"gjpqy QUEJA "_s;
    return t.left(length);
}

QString describe(const PrintMark &m) {
    return u"\"%1\" at (%2, %3)"_s.arg(m.text).arg(m.x1).arg(m.y1);
}

} // namespace

// What reaches the paper beyond the positions the golden tables fix.
class TestPaper : public QObject {
    Q_OBJECT
  private slots:
    // Texts whose tops are 0.1 cm apart or more are on different lines: the
    // white cell of an opaque text must not reach the cells of a text of
    // another line painted before it (its descenders, its foot), while a text
    // on the same line (the dots under a value) stays covered.
    void whiteCellsKeepOtherLines_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("adjoiningLines"); // remarks on lines closer than their cells
        QTest::newRow("short remarks") << 20 << false;
        QTest::newRow("72 characters") << 72 << true;
        QTest::newRow("150 characters") << 150 << true;
    }
    void whiteCellsKeepOtherLines() {
        QFETCH(int, length);
        QFETCH(bool, adjoiningLines);
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertCompleteAgent(*db);
        db->execute(u"UPDATE contri SET observaciones = ?1"_s, {observaciones(length)});
        RecordingPrinter p;
        ImprimirDDJJ(p, *loadDeclaration(*db, u"011116"_s));

        int touchingNeighbours = 0; // cells of other lines that overlap at full height
        int sameLineCovered = 0;    // texts under an opaque text of the same line
        for (const RecordedDocument &doc : p.endedDocuments()) {
            for (const QVector<PrintMark> &page : doc.pages) {
                QVector<PrintMark> texts;
                QVector<QRectF> boxes;
                for (const PrintMark &m : page) {
                    if (m.kind != PrintMark::Text)
                        continue;
                    const QRectF box = textBox(m.fontName, m.fontSize, m.bold, m.x1, m.y1, m.text);
                    if (!m.transparent && !m.text.isEmpty()) {
                        const QRectF cell = whiteCell(box, boxes);
                        for (qsizetype i = 0; i < texts.size(); ++i) {
                            const bool otherLine = std::abs(texts[i].y1 - m.y1) >= 0.1;
                            if (otherLine) {
                                touchingNeighbours += box.intersects(boxes[i]);
                                QVERIFY2(!cell.intersects(boxes[i]),
                                         qPrintable(u"the cell of %1 covers %2"_s.arg(
                                             describe(m), describe(texts[i]))));
                            } else {
                                sameLineCovered += cell.intersects(boxes[i]);
                            }
                        }
                    }
                    texts.append(m);
                    boxes.append(box);
                }
            }
        }
        // Long remarks do put lines closer than their cells: the check above
        // has something to find.
        QCOMPARE(touchingNeighbours > 0, adjoiningLines);
        QVERIFY(sameLineCovered > 0);
    }

    // No ligature: what is printed reads back letter for letter.
    void thePdfReadsLetterByLetter() {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("poppler-utils is not installed");
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertCompleteAgent(*db);
        const QString pdf = dir.filePath(u"ddjj.pdf"_s);
        PdfPrinter systemPrinter(pdf);
        ImprimirDDJJ(systemPrinter, *loadDeclaration(*db, u"011116"_s));
        systemPrinter.finish();
        QProcess read;
        read.start(u"pdftotext"_s, {pdf, u"-"_s});
        QVERIFY(read.waitForFinished(60000));
        QCOMPARE(read.exitCode(), 0);
        const QString text = QString::fromUtf8(read.readAllStandardOutput());
        for (const QString &word :
             {u"afirma"_s, u"Rectificativa"_s, u"Observaciones:"_s, u"confeccionado"_s})
            QVERIFY2(text.contains(word), qPrintable(word));
    }
};

QTEST_MAIN(TestPaper)
#include "tst_papel.moc"
