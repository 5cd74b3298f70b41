/*
 * The program accepts only a system that formats money, dates and numbers in the Argentine way,
 * and these tests fix what counts as such. A settings object produces a sample of three texts, and
 * the acceptance rule sees nothing but that sample. The rule is tried first with literal texts,
 * then with a fixed double whose date pattern can be changed, and last with the real settings
 * under two process locales.
 */
#include "platform/RegionalSettings.h"
#include "shell/ConfiguracionRegional.h"

#include <QTest>

#include <clocale>

using namespace Qt::StringLiterals;
using namespace reten;

class TestRegional : public QObject {
    Q_OBJECT
  private slots:
    // The first row is the accepted form, and the symbol may also stand behind the amount. The
    // refused rows spoil the currency, the date or the number, and a single wrong text is enough
    // to refuse.
    void acceptance_data() {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("argentina") << u"$ 1.000,00"_s << u"05/03/2026"_s << u"1111,25"_s << true;
        QTest::newRow("simbolo detras")
            << u"1.000,00 $"_s << u"05/03/2026"_s << u"1111,25"_s << true;
        QTest::newRow("punto decimal")
            << u"$ 1,000.00"_s << u"05/03/2026"_s << u"1111.25"_s << false;
        QTest::newRow("punto solo en numeros")
            << u"$ 1.000,00"_s << u"05/03/2026"_s << u"1111.25"_s << false;
        QTest::newRow("otra moneda") << u"€ 1.000,00"_s << u"05/03/2026"_s << u"1111,25"_s << false;
        QTest::newRow("sin simbolo") << u"1.000,00"_s << u"05/03/2026"_s << u"1111,25"_s << false;
        QTest::newRow("anio de dos") << u"$ 1.000,00"_s << u"05/03/26"_s << u"1111,25"_s << false;
        QTest::newRow("d/m/aaaa un digito")
            << u"$ 1.000,00"_s << u"5/3/2026"_s << u"1111,25"_s << false;
        // A pattern without leading zeros passes on this day, because 15/12/2026 looks the same
        // under d/M and dd/MM. The rule judges the text of the sample and cannot see the pattern
        // behind it.
        QTest::newRow("d/m/aaaa dos digitos")
            << u"$ 1.000,00"_s << u"15/12/2026"_s << u"1111,25"_s << true;
    }

    void acceptance() {
        QFETCH(QString, currency);
        QFETCH(QString, date);
        QFETCH(QString, number);
        QFETCH(bool, accepted);
        QCOMPARE(regionalSettingsAccepted({currency, date, number}), accepted);
    }

    // The same effect starting from the pattern: d/M/yyyy writes 5 March as 5/3/2026 and is
    // refused, but on 15 December it is accepted. The result therefore depends on the day passed
    // in.
    void doubleSample_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("dd/MM/yyyy 5 de marzo") << u"dd/MM/yyyy"_s << QDate(2026, 3, 5) << true;
        QTest::newRow("d/M/yyyy 5 de marzo") << u"d/M/yyyy"_s << QDate(2026, 3, 5) << false;
        QTest::newRow("d/M/yyyy 15 de diciembre") << u"d/M/yyyy"_s << QDate(2026, 12, 15) << true;
    }

    void doubleSample() {
        QFETCH(QString, pattern);
        QFETCH(QDate, today);
        QFETCH(bool, accepted);
        // The double is Argentine by default, so replacing the date pattern leaves the date as the
        // only thing that can cause a refusal.
        FixedRegionalSettings regional;
        regional.shortDatePattern = pattern;
        QCOMPARE(regionalSettingsAccepted(regionalSample(regional, today)), accepted);
    }

    void argentineDouble() {
        FixedRegionalSettings regional;
        const RegionalSample m = regionalSample(regional, QDate(2026, 3, 5));
        QCOMPARE(m.currency1000, u"$ 1.000,00"_s);
        QCOMPARE(m.shortDate, u"05/03/2026"_s);
        QCOMPARE(m.number111125, u"1111,25"_s);
        // The amount is in cents: 123456789 is 1.234.567,89. The minus sign goes between the
        // symbol and the digits.
        QCOMPARE(regional.currency(-123456789), u"$ -1.234.567,89"_s);
    }

    // The text is compared exactly, including the blank after aaaa and the line ends written as
    // \n\r, in that order.
    void message() {
        QCOMPARE(regionalSettingsMessage(),
                 u"Debe cambiar la configuración regional de su sistema\n\r"
                 u"formato fecha = dd/mm/aaaa \n\r"
                 u"formato números ejemplo: 1.000,99\n\r"
                 u"formato moneda ejemplo: $ 1.000,99"_s);
    }

    // The real settings come from the process locale.
    void cLocaleSystem() {
        // LC_ALL takes precedence over the other locale variables, so setting it before the
        // settings object is created makes the result independent of the user's environment.
        qputenv("LC_ALL", "C");
        SystemRegionalSettings regional;
        const RegionalSample m = regionalSample(regional, QDate(2026, 3, 5));
        QCOMPARE(m.number111125, u"1111.25"_s);
        // The C locale writes the month first and the year with two digits, so 5 March 2026 comes
        // out as 03/05/26.
        QCOMPARE(m.shortDate, u"03/05/26"_s);
        QVERIFY(!regionalSettingsAccepted(m));
        QCOMPARE(regional.time(QTime(9, 5, 7)), u"09:05:07"_s);
        QCOMPARE(regional.separators().decimal, u"."_s);
        // The C locale has no thousands separator; the empty text is the expected value and code
        // that groups digits must cope with it.
        QCOMPARE(regional.separators().thousands, u""_s);
    }

    void argentineSystem() {
        qputenv("LC_ALL", "es_AR.UTF-8");
        // setlocale returns null when the locale is not installed and leaves the current one in
        // place, so the test can be skipped with nothing to restore.
        if (!std::setlocale(LC_ALL, ""))
            QSKIP("the es_AR.UTF-8 locale of the build tree is not compiled (scripts/setup.sh)");
        SystemRegionalSettings regional;
        const RegionalSample m = regionalSample(regional, QDate(2026, 3, 5));
        QCOMPARE(m.currency1000, u"$ 1.000,00"_s);
        QCOMPARE(m.shortDate, u"05/03/2026"_s);
        QCOMPARE(m.number111125, u"1111,25"_s);
        QVERIFY(regionalSettingsAccepted(m));
        QCOMPARE(regional.longDate(QDate(2026, 3, 5)), u"jueves, 5 de marzo de 2026"_s);
        QCOMPARE(regional.time(QTime(21, 5, 7)), u"21:05:07"_s);
        QCOMPARE(regional.separators().decimal, u","_s);
        QCOMPARE(regional.separators().thousands, u"."_s);
        // The count is in cents again, and the value is larger than 32 bits can hold: 99999999900
        // cents are 999.999.999,00.
        QCOMPARE(amountWithSeparators(99999999900, regional.separators()), u"999.999.999,00"_s);
        // The locale belongs to the whole process, so it is put back for whatever runs afterwards.
        std::setlocale(LC_ALL, "C");
    }
};

QTEST_GUILESS_MAIN(TestRegional)
#include "tst_regional.moc"
