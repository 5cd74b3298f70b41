/*
 * Runs four check-digit functions against one table of arguments and expected results, malformed
 * arguments included. digits_data fills the rows, digits calls the function that a row names and
 * compares the result, and a last test checks that the malformed result differs from plain
 * integers.
 */
#include "validation/CheckDigits.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;

Q_DECLARE_METATYPE(reten::CheckDigit)

namespace {
using Function = CheckDigit (*)(const QString &);
// An empty optional is the expected result for an argument of the wrong length or with a blank
// inside it.
const CheckDigit malformed = std::nullopt;
} // namespace

class TestCheckDigits : public QObject {
    Q_OBJECT
  private slots:
    void digits_data() {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<CheckDigit>("expected");
        auto row = [](const char *name, const QString &f, const QString &arg, CheckDigit d) {
            QTest::newRow(name) << f << arg << d;
        };
        row("agente 123456", u"agente"_s, u"123456"_s, 1);
        row("agente 000000 (11 es 0)", u"agente"_s, u"000000"_s, 0);
        row("agente 011116", u"agente"_s, u"011116"_s, 6);
        // Outer blanks do not count, so the result is that of 011116; a blank in the middle is
        // refused in the C.M. and I.B.L. rows.
        row("agente con blancos", u"agente"_s, u" 011116 "_s, 6);
        row("agente 10 es 0", u"agente"_s, u"000080"_s, 0);
        row("agente cinco digitos", u"agente"_s, u"01111"_s, malformed);
        row("agente siete digitos", u"agente"_s, u"0111161"_s, malformed);
        row("agente vacio", u"agente"_s, QString(), malformed);
        row("cuit 2000000000", u"cuit"_s, u"2000000000"_s, 1);
        row("cuit 3070000000", u"cuit"_s, u"3070000000"_s, 8);
        row("cuit 11 es 0", u"cuit"_s, u"0000000000"_s, 0);
        row("cuit nueve", u"cuit"_s, u"200000000"_s, malformed);
        row("cuit once", u"cuit"_s, u"20000000001"_s, malformed);
        row("cm 9011234567", u"cm"_s, u"9011234567"_s, 3);
        row("cm r=0 da 1", u"cm"_s, u"9010000000"_s, 1);
        row("cm 9010000011", u"cm"_s, u"9010000011"_s, 8);
        row("cm r=1 da 0", u"cm"_s, u"9010000040"_s, 0);
        row("cm nueve", u"cm"_s, u"901123456"_s, malformed);
        row("cm con blanco", u"cm"_s, u"901 234567"_s, malformed);
        row("ibl 123456700", u"ibl"_s, u"123456700"_s, 9);
        // I.B.L. results are not folded into one digit: 11 and 10 come back as they are, while
        // agente and cuit give 0 for 11.
        row("ibl 000000000", u"ibl"_s, u"000000000"_s, 11);
        row("ibl 000000600", u"ibl"_s, u"000000600"_s, 10);
        row("ibl seis", u"ibl"_s, u"123456"_s, malformed);
        row("ibl con blanco", u"ibl"_s, u"1234 6700"_s, malformed);
    }

    void digits() {
        QFETCH(QString, function);
        QFETCH(QString, argument);
        QFETCH(CheckDigit, expected);
        const QMap<QString, Function> functions{{u"agente"_s, &DigitoAgente},
                                                {u"cuit"_s, &DigitoCuit},
                                                {u"cm"_s, &DigitoCM},
                                                {u"ibl"_s, &DigitoIBL}};
        // value() returns a null pointer for an unknown name, so each function name in digits_data
        // must be a key of this map.
        QCOMPARE(functions.value(function)(argument), expected);
    }

    void markNeverEqualsADigit() {
        // An empty optional compares unequal to every integer, so a malformed argument cannot
        // match a typed digit by accident.
        for (int value = 0; value <= 99; ++value)
            QVERIFY(DigitoAgente(u"1234"_s) != value);
        QVERIFY(DigitoCuit(u"1"_s) != 99999);
    }
};

QTEST_GUILESS_MAIN(TestCheckDigits)
#include "tst_checkdigits.moc"
