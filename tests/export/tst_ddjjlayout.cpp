/*
 * Checks the fixed-width text of a declaration at each level: the place of every field, the
 * encoding of one value, one whole record, and the complete file with its section names and line
 * ends. Expected texts are written out by hand, so a change in a width, a rule or the order of
 * fields shows up as a difference. Text is laid out first in characters and turned into
 * Windows-1252 bytes afterwards, one byte for each character, which is why lengths agree in both
 * forms. Bad values must raise an Error with a set number and description instead of being cut or
 * replaced.
 */
#include "core/Error.h"
#include "export/DdjjLayout.h"
#include "store/Schema.h"
#include "support/Fixtures.h"
#include "validation/Windows1252.h"

#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;
using ddjj::Rule;

// Lets a Rule travel inside a QVariant, which addColumn and QFETCH need. It has to stand at global
// scope, outside any namespace.
Q_DECLARE_METATYPE(reten::ddjj::Rule)

namespace {

// The text must fit entirely in Windows-1252: the optional is dereferenced without a check.
QByteArray bytes(const QString &text) { return *toWindows1252(text); }

} // namespace

// A slot whose name ends in _data only fills a table; Qt Test then runs the slot of the same name
// once for each row.
class TestDdjjLayout : public QObject {
    Q_OBJECT
  private slots:
    // Each length equals the start of the record's last field in fieldPlaces_data plus its width,
    // less one: for the agent's first line, 408 + 2 - 1 = 409.
    void recordLengths() {
        QCOMPARE(ddjj::agentFirstLine().length(), 409);
        QCOMPARE(ddjj::agentSecondLine().length(), 391);
        QCOMPARE(ddjj::activityRecord().length(), 77);
        QCOMPARE(ddjj::regimeRecord().length(), 353);
        QCOMPARE(ddjj::memberRecord().length(), 193);
        QCOMPARE(ddjj::annexRecord().length(), 93);
    }

    // Every field of every record: starting position, width, name and rule.
    void fieldPlaces_data() {
        // The record number is an index into the array of layouts in fieldPlaces, so the order of
        // both must change together.
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("places");
        // Each entry holds start, width, name and rule letter, with starts counted from 1. A field
        // starts where the one before it ends: nro_agente takes 1 to 6, so exento starts at 7 and,
        // two wide, leaves 9 to norma.
        QTest::newRow("agent, first line")
            << 0
            << u"1 6 nro_agente K|7 2 exento T|9 38 norma T|47 5 nro_norma T|52 2 imp T|"
               "54 14 nro_ib_cm T|68 30 razon_social T|98 5 ccallef T|103 30 nombre_callef T|"
               "133 5 nro_puertaf T|138 3 pisof T|141 4 deptof T|145 6 cpf T|151 20 localf T|"
               "171 20 provf T|191 40 mailf T|231 12 telef T|243 5 ccallep T|"
               "248 30 nombre_callep T|278 5 nro_puertap T|283 3 pisop T|286 4 deptop T|"
               "290 6 cpp T|296 20 locap T|316 20 provp T|336 40 mailp T|376 12 telep T|"
               "388 20 tipo_cont T|408 2 sucesion T"_s;
        QTest::newRow("agent, second line")
            << 1
            << u"1 6 tipodoc T|7 8 nrodoc T|15 8 fechanac D|23 15 nacionalidad T|"
               "38 10 est_civil T|48 9 sexo T|57 8 fecha_insc D|65 6 num_insc T|71 6 libro T|"
               "77 6 tomo T|83 6 folio T|89 8 fecha_contsoc D|97 4 fecha_cierre_ejer M|"
               "101 30 natu_jurid T|131 3 duracion T|134 150 observaciones T|"
               "284 24 apenom_firmante T|308 15 en_caracter_de T|323 30 lugar T|"
               "353 8 fecha_firma D|361 11 cuit T|372 20 tipoddjj T"_s;
        QTest::newRow("activity") << 2
                                  << u"1 10 Código de Actividad T|11 59 Descripción T|"
                                     "70 8 Fec de Inicio D"_s;
        QTest::newRow("regime") << 3
                                << u"1 60 Regimen T|61 20 Disposicion T|81 255 Descripcion T|"
                                   "336 8 Fec Inicio D|344 10 Criterio Liq T"_s;
        QTest::newRow("member")
            << 4
            << u"1 30 ape_nom T|31 30 calle T|61 5 nro T|66 3 piso T|69 3 dpto T|72 6 codpos T|"
               "78 20 Localidad T|98 20 provincia T|118 6 tipodoc T|124 8 nrodoc T|"
               "132 30 cargo_ocupa T|162 32 facultad T"_s;
        QTest::newRow("annex") << 5
                               << u"1 3 Cuota C|4 4 Año Y|8 15 Imp Ret/Perc A|"
                                  "23 8 Fec Pres DDJJ D|31 20 Ori/Rec T|51 15 Imp Depositado A|"
                                  "66 8 Fec Deposito D|74 20 tipo T"_s;
    }

    void fieldPlaces() {
        QFETCH(int, record);
        QFETCH(QString, places);
        const ddjj::RecordLayout *layouts[] = {&ddjj::agentFirstLine(), &ddjj::agentSecondLine(),
                                               &ddjj::activityRecord(), &ddjj::regimeRecord(),
                                               &ddjj::memberRecord(),   &ddjj::annexRecord()};
        const ddjj::RecordLayout &layout = *layouts[record];
        // The letters stand in the order of the Rule enumerators, from T at 0 to A at 6. An
        // enumerator inserted or moved would give wrong letters here even with the layout
        // unchanged.
        const QString rules = u"TKDMCYA"_s;
        QStringList current;
        // The start is added up from the widths, so one wrong width shifts every later field of
        // the record in the comparison.
        int position = 1;
        for (const ddjj::FieldLayout &f : layout.fields) {
            // The name is looked up by the field's ordinal in the table, which also proves that
            // the layout takes its value from the right column.
            current << QString::number(position) + u' ' + QString::number(f.width) + u' ' +
                           layout.fieldNames->value(f.ordinal) + u' ' + rules[int(f.rule)];
            position += f.width;
        }
        QCOMPARE(current.join(u'|'), places);
    }

    // The amounts are 1234.50 written as 123450 centavos, filled with zeros to 15 digits. The ó
    // must come out as the single byte F3.
    void workedAnnexLineByteForByte() {
        const QByteArray expected = "005"
                                    "2000"
                                    "000000000123450"
                                    "15062000"
                                    "O                   "
                                    "000000000123450"
                                    "20062000"
                                    "Retenci\xF3n           ";
        // Checks the literal written by hand first, so that a miscounted space is not taken for an
        // encoding error.
        QCOMPARE(expected.size(), 93);
        QCOMPARE(bytes(ddjj::encodeRecord(test::annexLine(), ddjj::annexRecord())), expected);
    }

    // Text is filled with spaces on the right; instalments and amounts are filled with zeros on
    // the left. A null gives spaces under T, D and M, but zeros under C, Y and A.
    void fields_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<Rule>("rule");
        QTest::addColumn<QString>("expected");
        QTest::newRow("T null") << QVariant() << 5 << Rule::T << u"     "_s;
        QTest::newRow("T empty text") << QVariant(u""_s) << 5 << Rule::T << u"     "_s;
        QTest::newRow("T shorter") << QVariant(u"AB"_s) << 5 << Rule::T << u"AB   "_s;
        QTest::newRow("T exactly as wide") << QVariant(u"ABCDE"_s) << 5 << Rule::T << u"ABCDE"_s;
        // Leading spaces are part of the value and are not trimmed.
        QTest::newRow("T kept as stored") << QVariant(u" a b"_s) << 5 << Rule::T << u" a b "_s;
        QTest::newRow("T number") << QVariant(qlonglong(5200)) << 5 << Rule::T << u"5200 "_s;
        QTest::newRow("K") << QVariant(u"011116"_s) << 6 << Rule::K << u"011116"_s;
        // The slashes are dropped, so ten characters of date fit a field of 8.
        QTest::newRow("D") << QVariant(u"15/06/2000"_s) << 8 << Rule::D << u"15062000"_s;
        QTest::newRow("D null") << QVariant() << 8 << Rule::D << u"        "_s;
        QTest::newRow("D empty") << QVariant(u""_s) << 8 << Rule::D << u"        "_s;
        QTest::newRow("M") << QVariant(u"31/12"_s) << 4 << Rule::M << u"3112"_s;
        QTest::newRow("M null") << QVariant() << 4 << Rule::M << u"    "_s;
        // The field is one wider than a two-digit instalment, so 05 becomes 005.
        QTest::newRow("C two digits") << QVariant(u"05"_s) << 3 << Rule::C << u"005"_s;
        QTest::newRow("C one digit") << QVariant(u"7"_s) << 3 << Rule::C << u"007"_s;
        QTest::newRow("C 43") << QVariant(u"43"_s) << 3 << Rule::C << u"043"_s;
        QTest::newRow("C number") << QVariant(qlonglong(12)) << 3 << Rule::C << u"012"_s;
        QTest::newRow("C null") << QVariant() << 3 << Rule::C << u"000"_s;
        QTest::newRow("Y") << QVariant(u"2000"_s) << 4 << Rule::Y << u"2000"_s;
        QTest::newRow("Y null") << QVariant() << 4 << Rule::Y << u"0000"_s;
        // Amounts arrive as whole centavos and are written without a decimal mark: 1234.5 is
        // stored as 123450.
        QTest::newRow("A 1234.5") << QVariant(qlonglong(123450)) << 15 << Rule::A
                                  << u"000000000123450"_s;
        QTest::newRow("A 0.5") << QVariant(qlonglong(50)) << 15 << Rule::A << u"000000000000050"_s;
        QTest::newRow("A 0.07") << QVariant(qlonglong(7)) << 15 << Rule::A << u"000000000000007"_s;
        QTest::newRow("A zero") << QVariant(qlonglong(0)) << 15 << Rule::A << u"000000000000000"_s;
        QTest::newRow("A null") << QVariant() << 15 << Rule::A << u"000000000000000"_s;
        // Eleven digits after four zeros: the limit is well below what 15 digits can hold.
        QTest::newRow("A largest, 999.999.999,00")
            << QVariant(qlonglong(99999999900)) << 15 << Rule::A << u"000099999999900"_s;
    }

    void fields() {
        QFETCH(QVariant, value);
        QFETCH(int, width);
        QFETCH(Rule, rule);
        QFETCH(QString, expected);
        // The last two arguments name the field and its table; they appear in the messages that
        // failures checks.
        QCOMPARE(ddjj::encodeField(value, width, rule, u"campo"_s, u"tabla"_s), expected);
    }

    // Spanish of Argentina writes a decimal comma and the C locale a point, so an amount formatted
    // through the default locale would differ between the two passes.
    void amountsIgnoreTheDecimalSeparator() {
        // A QLocale built without arguments takes the current default, which is put back at the
        // end.
        const QLocale before;
        for (const QLocale &l : {QLocale(QLocale::Spanish, QLocale::Argentina), QLocale::c()}) {
            QLocale::setDefault(l);
            QCOMPARE(ddjj::encodeField(qlonglong(123450), 15, Rule::A, u"a"_s, u"t"_s),
                     u"000000000123450"_s);
        }
        // The default locale belongs to the whole process, and the tests that follow run under it.
        QLocale::setDefault(before);
    }

    // In these rows number 6 goes with a value too long or too large, 13 with one of the wrong
    // kind, and 5 with content that the field cannot take.
    void failures_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<Rule>("rule");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("too long") << QVariant(u"ABCDEF"_s) << 5 << Rule::T << 6
                                  << u"El campo campo de tabla tiene 6 caracteres y su ancho en el "
                                     "archivo es 5"_s;
        // The message names the first character that fails, Ł. The Ó after it does exist in
        // Windows-1252.
        QTest::newRow("outside Windows-1252")
            << QVariant(u"ŁÓDŹ"_s) << 10 << Rule::T << 5
            << u"El campo campo de tabla contiene un carácter que no puede grabarse en el archivo "
               "(U+0141)"_s;
        // A carriage return has a byte of its own in Windows-1252, but inside a field it would
        // break the record into two lines.
        QTest::newRow("line break") << QVariant(u"A\r\nB"_s) << 10 << Rule::T << 5
                                    << u"El campo campo de tabla contiene un carácter de control "
                                       "(U+000D)"_s;
        QTest::newRow("instalment not a number") << QVariant(u"AB"_s) << 3 << Rule::C << 13
                                                 << u"El campo campo de tabla no es un número: "
                                                    "\"AB\""_s;
        // Digits that do not fit are refused, not cut: 1234 must not become 123 or 234.
        QTest::newRow("instalment too long") << QVariant(u"1234"_s) << 3 << Rule::C << 6
                                             << u"El campo campo de tabla tiene 4 caracteres y su "
                                                "ancho en el archivo es 3"_s;
        QTest::newRow("negative amount") << QVariant(qlonglong(-1)) << 15 << Rule::A << 5
                                         << u"El campo campo de tabla tiene un importe negativo"_s;
        // This value has 11 digits and would fit the width of 15, so the failure comes from the
        // limit on amounts and not from the width.
        QTest::newRow("one centavo over the largest amount")
            << QVariant(qlonglong(99999999901)) << 15 << Rule::A << 6
            << u"El campo campo de tabla supera el importe máximo de 999.999.999,00"_s;
        // A value with a fraction is refused, not rounded to a whole centavo.
        QTest::newRow("amount not in centavos")
            << QVariant(12.5) << 15 << Rule::A << 13
            << u"El campo campo de tabla no es un importe en centavos: \"12.5\""_s;
        QTest::newRow("short year") << QVariant(u"99"_s) << 4 << Rule::Y << 5
                                    << u"El campo campo de tabla no tiene cuatro caracteres: "
                                       "\"99\""_s;
        QTest::newRow("short date") << QVariant(u"1/2"_s) << 8 << Rule::D << 5
                                    << u"El campo campo de tabla no es una fecha dd/mm/aaaa: "
                                       "\"1/2\""_s;
        // Unlike T, where a null becomes spaces, a key has to be there.
        QTest::newRow("key absent")
            << QVariant() << 6 << Rule::K << 5 << u"El campo campo de tabla está vacío"_s;
    }

    void failures() {
        QFETCH(QVariant, value);
        QFETCH(int, width);
        QFETCH(Rule, rule);
        QFETCH(int, number);
        QFETCH(QString, description);
        try {
            ddjj::encodeField(value, width, rule, u"campo"_s, u"tabla"_s);
            // Reached only if encodeField returned normally. QFAIL records the failure and leaves
            // the function; it does not throw, so the catch below does not see it.
            QFAIL("no failure");
        } catch (const Error &e) {
            QCOMPARE(e.description(), description);
            QCOMPARE(e.number(), number);
        }
    }

    // The faculty is the last field, so a lost filling would shorten the line without moving
    // anything else. It starts at place 162, which is index 161, and the document number at 124,
    // index 123.
    void memberWithoutFacultyKeepsItsWidth() {
        using namespace schema::rubroIV;
        const Record without =
            test::record(FieldCount, {{ape_nom, u"PEREZ JUAN"_s}, {nrodoc, 12345678}});
        Record with = test::record(
            FieldCount, {{ape_nom, u"PEREZ JUAN"_s}, {nrodoc, 12345678}, {facultad, u"01 - 04"_s}});
        const QString a = ddjj::encodeRecord(without, ddjj::memberRecord());
        const QString b = ddjj::encodeRecord(with, ddjj::memberRecord());
        QCOMPARE(a.size(), 193);
        QCOMPARE(b.size(), 193);
        QCOMPARE(a.mid(161), QString(32, u' '));
        QCOMPARE(b.mid(161), u"01 - 04"_s.leftJustified(32));
        QCOMPARE(a.mid(123, 8), u"12345678"_s);
    }

    // With all fields null, the line still has 3 + 4 + 15 + 8 + 20 + 15 + 28 = 93 characters. The
    // last 28 are the deposit date, 8, and tipo, 20.
    void nullAmountsInstalmentAndYear() {
        using namespace schema::anexo1;
        const QString line = ddjj::encodeRecord(test::record(FieldCount, {}), ddjj::annexRecord());
        QCOMPARE(line, u"000"_s + u"0000"_s + QString(15, u'0') + QString(8, u' ') +
                           QString(20, u' ') + QString(15, u'0') + QString(28, u' '));
    }

    // Five section names, two lines for the agent and one for each of the four child rows make
    // eleven.
    void oneRowEachGivesElevenLines() {
        const QByteArray file = ddjj::fileBytes(test::validDeclaration());
        QVERIFY(file.endsWith("\r\n"));
        // The file ends in a line break, so splitting at it leaves an empty last piece, taken off
        // before counting. Each remaining line still carries its carriage return, which is checked
        // and removed before its length is measured.
        QList<QByteArray> lines = file.split('\n');
        QCOMPARE(lines.takeLast(), QByteArray());
        QCOMPARE(lines.size(), 11);
        for (QByteArray &l : lines) {
            QVERIFY(l.endsWith('\r'));
            l.chop(1);
        }
        // In file order, each section name is followed by the lengths of its records: 6 is CONTRI,
        // then 409 and 391 for the agent.
        const QList<int> lengths{6, 409, 391, 7, 77, 8, 353, 7, 193, 6, 93};
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(lines[i].size(), lengths[i]);
        QCOMPARE(lines[0], "CONTRI");
        QCOMPARE(lines[3], "RUBROII");
        QCOMPARE(lines[5], "RUBROIII");
        QCOMPARE(lines[7], "RUBROIV");
        QCOMPARE(lines[9], "ANEXOI");
        // Accented letters and the euro sign take one byte each, at the field's place.
        QCOMPARE(lines[1].mid(67, 30), QByteArray("\xD1"
                                                  "AND\xDA \x80 SA")
                                           .leftJustified(30, ' '));
        // Indexes here are one less than the places in fieldPlaces_data: fecha_cierre_ejer starts
        // at 97 and is read from 96.
        QCOMPARE(lines[2].mid(96, 4), "3112");
        QCOMPARE(lines[2].mid(352, 8), "15082001");
        // A value as wide as its field runs straight into the next one.
        QCOMPARE(lines[2].mid(360), QByteArray("30700000008ORIGINAL").leftJustified(31, ' '));
        QCOMPARE(lines[6].left(9), "Retenci\xF3n");
        QCOMPARE(lines[8].mid(60, 5), "5200 ");
    }

    // The rows are given as 2 and then 1, so any sorting by code would be noticed. Indexes 0 to 3
    // hold CONTRI, the agent's two lines and RUBROII; the two rows take 4 and 5, which moves
    // RUBROIII to 6.
    void childRowsKeepTheirOrder() {
        Declaration d = test::validDeclaration();
        using namespace schema::rubroII;
        d.rubroII = {test::record(FieldCount, {{CodigoActividad, u"2"_s}}),
                     test::record(FieldCount, {{CodigoActividad, u"1"_s}})};
        const QStringList lines = ddjj::fileLines(d);
        QCOMPARE(lines[4].left(2), u"2 "_s);
        QCOMPARE(lines[5].left(2), u"1 "_s);
        QCOMPARE(lines[6], u"RUBROIII"_s);
    }

    // An empty section stops the whole file with an error that names the table, so a section name
    // without rows after it is not written.
    void sectionWithoutRowsFails() {
        Declaration d = test::validDeclaration();
        d.anexo1.clear();
        try {
            ddjj::fileBytes(d);
            QFAIL("no failure");
        } catch (const Error &e) {
            QCOMPARE(e.number(), 3021);
            QCOMPARE(e.description(), u"El agente no tiene filas en anexo1"_s);
        }
    }

    void tooLongValueInAFileFailsNamingTheField() {
        Declaration d = test::validDeclaration();
        // Changes a copy of the row's values and builds a new Record from it.
        Row values = d.contri.values();
        // One character more than the 30 places of razon_social. Here the message must carry the
        // real names of field and table, taken by the encoder itself and not passed by the test.
        values[schema::contri::razon_social] = QString(31, u'X');
        d.contri = Record(values);
        try {
            ddjj::fileBytes(d);
            QFAIL("no failure");
        } catch (const Error &e) {
            QCOMPARE(e.number(), 6);
            QCOMPARE(e.description(),
                     u"El campo razon_social de contri tiene 31 caracteres y su ancho en el "
                     "archivo es 30"_s);
        }
    }

    void windows1252Characters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("ascii") << u"AZ az 09"_s << QByteArray("AZ az 09");
        // For these letters the byte equals the Unicode code: ñ is U+00F1 and gives F1.
        QTest::newRow("latin letters")
            << u"ñÑáéíóúü°º"_s << QByteArray("\xF1\xD1\xE1\xE9\xED\xF3\xFA\xFC\xB0\xBA");
        // Here the byte and the Unicode code differ, as with € at U+20AC and byte 80, so each
        // character needs its own entry in a table. Bytes 81, 8D, 8F, 90 and 9D are skipped
        // because Windows-1252 assigns them no character.
        QTest::newRow("0x80 range") << u"€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"_s
                                    << QByteArray("\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B"
                                                  "\x8C\x8E\x91\x92\x93\x94\x95\x96\x97\x98\x99"
                                                  "\x9A\x9B\x9C\x9E\x9F");
    }

    void windows1252Characters() {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        // Compared as an optional, so a text that could not be converted fails the test instead of
        // being dereferenced.
        QCOMPARE(toWindows1252(text), std::optional<QByteArray>(expected));
    }

    // U+0081 and U+009D would fit in a byte, but Windows-1252 leaves those places unassigned, so
    // they must not pass through unchanged. U+1F600 takes two QChar units, which is why characters
    // are handled here as char32_t.
    void charactersOutsideWindows1252() {
        for (char32_t c : {char32_t(0x81), char32_t(0x9D), char32_t(0x0141), char32_t(0x4E2D),
                           char32_t(0x1F600)})
            QVERIFY2(!windows1252Byte(c), qPrintable(QString::number(uint(c), 16)));
    }
};

// Runs with a QCoreApplication only, since encoding text needs no screen.
QTEST_GUILESS_MAIN(TestDdjjLayout)
#include "tst_ddjjlayout.moc"
