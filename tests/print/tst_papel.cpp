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

// Remarks of `largo` characters, every word full of descenders.
QString observaciones(int largo) {
    QString t;
    while (t.size() < largo)
        t += u"gjpqy QUEJA "_s;
    return t.left(largo);
}

QString describir(const PrintMark &m) {
    return u"\"%1\" at (%2, %3)"_s.arg(m.text).arg(m.x1).arg(m.y1);
}

} // namespace

// What reaches the paper beyond the positions the golden tables fix.
class TestPapel : public QObject {
    Q_OBJECT
  private slots:
    // Texts whose tops are 0.1 cm apart or more are on different lines: the
    // white cell of an opaque text must not reach the cells of a text of
    // another line painted before it (its descenders, its foot), while a text
    // on the same line (the dots under a value) stays covered.
    void celdasBlancasRespetanOtrasLineas_data() {
        QTest::addColumn<int>("largo");
        QTest::addColumn<bool>("lineasJuntas"); // remarks on lines closer than their cells
        QTest::newRow("short remarks") << 20 << false;
        QTest::newRow("72 characters") << 72 << true;
        QTest::newRow("150 characters") << 150 << true;
    }
    void celdasBlancasRespetanOtrasLineas() {
        QFETCH(int, largo);
        QFETCH(bool, lineasJuntas);
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertCompleteAgent(*db);
        db->execute(u"UPDATE contri SET observaciones = ?1"_s, {observaciones(largo)});
        RecordingPrinter p;
        ImprimirDDJJ(p, *loadDeclaration(*db, u"011116"_s));

        int vecinasQueSeTocan = 0; // cells of other lines that overlap at full height
        int mismaLineaTapada = 0;  // texts under an opaque text of the same line
        for (const RecordedDocument &doc : p.endedDocuments()) {
            for (const QVector<PrintMark> &pagina : doc.pages) {
                QVector<PrintMark> textos;
                QVector<QRectF> cajas;
                for (const PrintMark &m : pagina) {
                    if (m.kind != PrintMark::Text)
                        continue;
                    const QRectF caja =
                        cajaDeTexto(m.fontName, m.fontSize, m.bold, m.x1, m.y1, m.text);
                    if (!m.transparent && !m.text.isEmpty()) {
                        const QRectF celda = celdaBlanca(caja, cajas);
                        for (qsizetype i = 0; i < textos.size(); ++i) {
                            const bool otraLinea = std::abs(textos[i].y1 - m.y1) >= 0.1;
                            if (otraLinea) {
                                vecinasQueSeTocan += caja.intersects(cajas[i]);
                                QVERIFY2(!celda.intersects(cajas[i]),
                                         qPrintable(u"the cell of %1 covers %2"_s.arg(
                                             describir(m), describir(textos[i]))));
                            } else {
                                mismaLineaTapada += celda.intersects(cajas[i]);
                            }
                        }
                    }
                    textos.append(m);
                    cajas.append(caja);
                }
            }
        }
        // Long remarks do put lines closer than their cells: the check above
        // has something to find.
        QCOMPARE(vecinasQueSeTocan > 0, lineasJuntas);
        QVERIFY(mismaLineaTapada > 0);
    }

    // No ligature: what is printed reads back letter for letter.
    void elPdfSeLeeLetraPorLetra() {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("poppler-utils is not installed");
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertCompleteAgent(*db);
        const QString pdf = dir.filePath(u"ddjj.pdf"_s);
        PdfPrinter impresora(pdf);
        ImprimirDDJJ(impresora, *loadDeclaration(*db, u"011116"_s));
        impresora.finish();
        QProcess leer;
        leer.start(u"pdftotext"_s, {pdf, u"-"_s});
        QVERIFY(leer.waitForFinished(60000));
        QCOMPARE(leer.exitCode(), 0);
        const QString texto = QString::fromUtf8(leer.readAllStandardOutput());
        for (const QString &palabra :
             {u"afirma"_s, u"Rectificativa"_s, u"Observaciones:"_s, u"confeccionado"_s})
            QVERIFY2(texto.contains(palabra), qPrintable(palabra));
    }
};

QTEST_MAIN(TestPapel)
#include "tst_papel.moc"
