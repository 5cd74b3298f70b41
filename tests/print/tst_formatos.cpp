/*
 * Pins down the text formats for amounts, grouped numbers, CUITs and cut strings, and the page
 * count of Rubro V. Each function under test is called with plain values and its result compared,
 * with no state carried between tests.
 */
#include "print/Formatos.h"
#include "print/Formularios.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;

class TestFormats : public QObject {
    Q_OBJECT
  private slots:
    // Amounts are whole centavos: the last two digits follow the comma and the rest is grouped in
    // threes. 123450 gives 1.234,50, and 5 is filled up to 0,05.
    void amount_data() {
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << u"0,00"_s;
        QTest::newRow("cents") << qint64(5) << u"0,05"_s;
        QTest::newRow("below a thousand") << qint64(99999) << u"999,99"_s;
        QTest::newRow("thousand and a half") << qint64(123450) << u"1.234,50"_s;
        QTest::newRow("millions") << qint64(1234567801) << u"12.345.678,01"_s;
        QTest::newRow("pattern maximum") << qint64(99999999999999) << u"999.999.999.999,99"_s;
        QTest::newRow("negative") << qint64(-123450) << u"-1.234,50"_s;
    }
    void amount() {
        QFETCH(qint64, centavos);
        QFETCH(QString, text);
        QCOMPARE(formats::amount(centavos), text);
    }

    void alignedAmount() {
        // Padding goes on the left up to the given width: 1.234,50 has 8 characters, so 10 spaces
        // make 18. The largest amount tested fills all 18 and gets none.
        QCOMPARE(formats::alignedAmount(123450, 18), u"          1.234,50"_s);
        QCOMPARE(formats::alignedAmount(0, 21), QString(17, u' ') + u"0,00"_s);
        QCOMPARE(formats::alignedAmount(99999999999999, 18), u"999.999.999.999,99"_s);
    }

    // Leading zeros are dropped before grouping, so zero alone leaves an empty text. Input that is
    // not all digits comes back unchanged.
    void groupedNumber_data() {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("text");
        QTest::newRow("eight digits") << u"12345678"_s << u"12.345.678"_s;
        QTest::newRow("six digits") << u"123456"_s << u"123.456"_s;
        QTest::newRow("leading zeros") << u"00012345"_s << u"12.345"_s;
        QTest::newRow("three digits") << u"123"_s << u"123"_s;
        QTest::newRow("zero") << u"0"_s << QString();
        QTest::newRow("not a number") << u"12A"_s << u"12A"_s;
    }
    void groupedNumber() {
        QFETCH(QString, digits);
        QFETCH(QString, text);
        QCOMPARE(formats::groupedNumber(digits), text);
    }

    // The groups are counted from the right: one digit, then eight, then what remains. Ten digits
    // therefore leave a single one in front, and an empty text gets no dashes.
    void cuit_data() {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("text");
        QTest::newRow("eleven digits") << u"30700000008"_s << u"30-70000000-8"_s;
        QTest::newRow("ten digits") << u"2012345678"_s << u"2-01234567-8"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void cuit() {
        QFETCH(QString, digits);
        QFETCH(QString, text);
        QCOMPARE(formats::cuit(digits), text);
    }

    void breaks() {
        QCOMPARE(formats::agentNumberText(u"011116"_s), u"01111-6"_s);
        QCOMPARE(formats::firstChars(u"ABCDEF"_s, 4), u"ABCD"_s);
        QCOMPARE(formats::firstChars(u"AB"_s, 4), u"AB"_s);
        // Positions count from 1 and both ends are included: 4 to 9 is D to I. An end past the
        // text is cut short, and a start past it gives an empty text.
        QCOMPARE(formats::charsBetween(u"ABCDEFGHIJ"_s, 4, 9), u"DEFGHI"_s);
        QCOMPARE(formats::charsBetween(u"ABC"_s, 2, 9), u"BC"_s);
        QCOMPARE(formats::charsBetween(u"ABC"_s, 4, 9), QString());
    }

    // A page holds 27 rows and a started page counts whole, so 54 rows take 2 pages and 55 take 3.
    // No rows still take one page.
    void rubroVPages_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("none") << 0 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("27") << 27 << 1;
        QTest::newRow("28") << 28 << 2;
        QTest::newRow("54") << 54 << 2;
        QTest::newRow("55") << 55 << 3;
        QTest::newRow("81") << 81 << 3;
    }
    void rubroVPages() {
        QFETCH(int, rows);
        QFETCH(int, pages);
        // The qualification is needed because this slot's own name hides the function under test.
        QCOMPARE(reten::rubroVPages(rows), pages);
    }
};

// No widgets are used, so the run needs no display.
QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formatos.moc"
