/*
 * Feeds the declaration check good and bad values and pins down the exact error number and text
 * expected for each. The refusal cases take a declaration that passes, swap in one value, and run
 * it through checkDeclaration, which throws an Error, and reviewDeclaration, which returns the
 * same fault as a message. Further tests cover the upper limits of a single amount and of a 64-bit
 * sum.
 */
#include "core/Error.h"
#include "declaration/DeclarationCheck.h"
#include "store/Schema.h"
#include "support/Fixtures.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {

enum class Section { Contri, RubroIV, Anexo1 };

Record with(Record record, int ordinal, const QVariant &value) {
    Row values = record.values();
    values[ordinal] = value;
    return Record(values);
}

// Returns a valid declaration with exactly one value replaced, so that a refusal can be put down
// to that value. The RubroIV case needs at least one entry in the valid declaration's rubroIV
// list.
Declaration changed(Section section, int ordinal, const QVariant &value) {
    Declaration d = test::validDeclaration();
    switch (section) {
    case Section::Contri:
        d.contri = with(d.contri, ordinal, value);
        break;
    case Section::RubroIV:
        d.rubroIV[0] = with(d.rubroIV[0], ordinal, value);
        break;
    case Section::Anexo1:
        d.anexo1.append(with(test::annexLine(100, 100), ordinal, value));
        break;
    }
    return d;
}

} // namespace

// Needed for Section to serve as a column type in the test data. The macro specialises a Qt
// template, so it has to stand at global scope, after the unnamed namespace has closed.
Q_DECLARE_METATYPE(Section)

class TestDeclarationCheck : public QObject {
    Q_OBJECT
  private slots:
    void validDeclarationPasses() {
        checkDeclaration(test::validDeclaration());
        QCOMPARE(reviewDeclaration(test::validDeclaration()), std::nullopt);
    }

    // Values another program may have stored: the first one at fault is
    // named, with the message print and export both show.
    void refusals_data() {
        // In these rows 5 goes with a value that is not allowed, 6 with one too large or too wide,
        // and 13 with one that cannot be read as centavos.
        QTest::addColumn<Section>("section");
        QTest::addColumn<int>("ordinal");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        namespace a = schema::anexo1;
        namespace c = schema::contri;
        const QString name = u"El campo razon_social de contri contiene un carácter "_s;
        QTest::newRow("negative amount")
            << Section::Anexo1 << int(a::ImpRetPerc) << QVariant(qlonglong(-2)) << 5
            << u"El campo Imp Ret/Perc de anexo1 tiene un importe negativo"_s;
        QTest::newRow("largest integer")
            << Section::Anexo1 << int(a::ImpDepositado)
            << QVariant(std::numeric_limits<qlonglong>::max()) << 6
            << u"El campo Imp Depositado de anexo1 supera el importe máximo de 999.999.999,00"_s;
        QTest::newRow("one centavo over the largest amount")
            << Section::Anexo1 << int(a::ImpRetPerc) << QVariant(ddjj::MaximumAmount + 1) << 6
            << u"El campo Imp Ret/Perc de anexo1 supera el importe máximo de 999.999.999,00"_s;
        // 1e300 is also far above the maximum, yet the expected error is the one for a malformed
        // amount: the form is judged before the size.
        QTest::newRow("binary floating point")
            << Section::Anexo1 << int(a::ImpRetPerc) << QVariant(1e300) << 13
            << u"El campo Imp Ret/Perc de anexo1 no es un importe en centavos: \"1e+300\""_s;
        QTest::newRow("text in an amount")
            << Section::Anexo1 << int(a::ImpDepositado) << QVariant(u"mucho"_s) << 13
            << u"El campo Imp Depositado de anexo1 no es un importe en centavos: \"mucho\""_s;
        QTest::newRow("tab") << Section::Contri << int(c::razon_social)
                             << QVariant(u"LA\tESTRELLA"_s) << 5 << name + u"de control (U+0009)"_s;
        QTest::newRow("escape") << Section::Contri << int(c::razon_social)
                                << QVariant(u"LA \x1b[2J"_s) << 5
                                << name + u"de control (U+001B)"_s;
        // Two control characters in a row: the message names the first, U+000D, and the line feed
        // after it goes unmentioned.
        QTest::newRow("line break")
            << Section::Contri << int(c::razon_social) << QVariant(u"LA\r\nESTRELLA"_s) << 5
            << name + u"de control (U+000D)"_s;
        QTest::newRow("line feed")
            << Section::Contri << int(c::razon_social) << QVariant(u"LA\nESTRELLA"_s) << 5
            << name + u"de control (U+000A)"_s;
        QTest::newRow("delete") << Section::Contri << int(c::razon_social) << QVariant(u"LA\x7f"_s)
                                << 5 << name + u"de control (U+007F)"_s;
        // U+0085 gets the message for characters that cannot be encoded, unlike U+007F above:
        // Windows-1252 uses byte 0x85 for the ellipsis, U+2026, and has no place for this control.
        QTest::newRow("C1 control")
            << Section::Contri << int(c::razon_social) << QVariant(u"LA\u0085"_s) << 5
            << name + u"que no puede grabarse en el archivo (U+0085)"_s;
        QTest::newRow("letter outside Windows-1252")
            << Section::Contri << int(c::razon_social) << QVariant(u"ŁÓDŹ SA"_s) << 5
            << name + u"que no puede grabarse en el archivo (U+0141)"_s;
        // QString holds this character as the surrogate pair D83D DE00, so the two units have to
        // be joined before the message can say U+1F600.
        QTest::newRow("beyond the basic plane")
            << Section::Contri << int(c::razon_social) << QVariant(u"SOL \U0001F600"_s) << 5
            << name + u"que no puede grabarse en el archivo (U+1F600)"_s;
        QTest::newRow("text wider than its field")
            << Section::RubroIV << int(schema::rubroIV::ape_nom) << QVariant(QString(31, u'X')) << 6
            << u"El campo ape_nom de rubroIV tiene 31 caracteres y su ancho en el archivo es 30"_s;
        // Width is measured on the number's text: 1e300 becomes "1e+300", six characters for a
        // field of five.
        QTest::newRow("number wider than its field")
            << Section::RubroIV << int(schema::rubroIV::nro) << QVariant(1e300) << 6
            << u"El campo nro de rubroIV tiene 6 caracteres y su ancho en el archivo es 5"_s;
        QTest::newRow("date that is no date")
            << Section::Anexo1 << int(a::FecDeposito) << QVariant(u"1/2"_s) << 5
            << u"El campo Fec Deposito de anexo1 no es una fecha dd/mm/aaaa: \"1/2\""_s;
        QTest::newRow("date one character short")
            << Section::Anexo1 << int(a::FecDeposito) << QVariant(u"01/2"_s) << 5
            << u"El campo Fec Deposito de anexo1 no es una fecha dd/mm/aaaa: \"01/2\""_s;
    }

    void refusals() {
        QFETCH(Section, section);
        QFETCH(int, ordinal);
        QFETCH(QVariant, value);
        QFETCH(int, number);
        QFETCH(QString, description);
        const Declaration d = changed(section, ordinal, value);
        try {
            checkDeclaration(d);
            QFAIL("no failure");
        } catch (const Error &e) {
            QCOMPARE(e.description(), description);
            QCOMPARE(e.number(), number);
        }
        // The same fault must come back as a message instead of an exception. For the negative
        // amount the text reads: Error N°: 5 - Descripción: El campo Imp Ret/Perc de anexo1 tiene
        // un importe negativo.-
        const std::optional<Message> message = reviewDeclaration(d);
        QVERIFY(message);
        QCOMPARE(message->text, u"Error N°: "_s + QString::number(number) + u" - Descripción: "_s +
                                    description + u".-"_s);
        QCOMPARE(message->title, u"ATENCION.-"_s);
        QCOMPARE(message->icon, MessageIcon::Exclamation);
    }

    void amountsUpToTheLargestPass() {
        Declaration d = test::validDeclaration();
        d.anexo1 = {test::annexLine(ddjj::MaximumAmount, 0),
                    test::annexLine(0, ddjj::MaximumAmount),
                    test::record(schema::anexo1::FieldCount, {})};
        // Digits stored as text count as centavos. They replace a deposit of 0, so the deposits
        // add up to 99999999900 + 99999999900, twice the maximum: the limit applies to each field,
        // not to the total.
        d.anexo1[0] = with(d.anexo1[0], schema::anexo1::ImpDepositado, u"99999999900"_s);
        checkDeclaration(d);
        const AnnexTotals totals = annexTotals(d);
        QCOMPARE(totals.withheld, ddjj::MaximumAmount);
        QCOMPARE(totals.deposited, 2 * ddjj::MaximumAmount);
    }

    void sumsDoNotOverflow_data() {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<bool>("fits");
        constexpr qint64 largest = std::numeric_limits<qint64>::max();
        QTest::newRow("zero") << qint64(0) << qint64(0) << true;
        // 9223372036854775802 + 5 gives exactly the largest qint64; with 6, as in the next row,
        // the sum would pass it, and signed overflow is undefined in C++.
        QTest::newRow("up to the largest") << largest - 5 << qint64(5) << true;
        QTest::newRow("one past the largest") << largest - 5 << qint64(6) << false;
        QTest::newRow("largest twice") << largest << largest << false;
    }

    void sumsDoNotOverflow() {
        QFETCH(qint64, total);
        QFETCH(qint64, amount);
        QFETCH(bool, fits);
        try {
            const qint64 sum = addAmount(total, amount, u"Imp Ret/Perc de anexo1"_s);
            QVERIFY(fits);
            QCOMPARE(sum - amount, total);
        } catch (const Error &e) {
            QVERIFY(!fits);
            QCOMPARE(e.number(), 6);
            QCOMPARE(e.description(), u"El total de Imp Ret/Perc de anexo1 es demasiado grande"_s);
        }
    }
};

QTEST_GUILESS_MAIN(TestDeclarationCheck)
#include "tst_declarationcheck.moc"
