/*
 * Checks the verifier of exported files with one clean file and many damaged copies of it. Each
 * damage is a function that rebuilds the clean bytes and spoils one thing, so the rows do not
 * affect each other, and the problems found must match the expected list in text and order. The
 * same damages then go through the version that reads from disk with a limit on the list. A last
 * group uses files larger than one read, to check that the place where a read ends does not change
 * the result.
 */
#include "export/DdjjLayout.h"
#include "export/VerificarArchivo.h"
#include "store/Schema.h"
#include "support/Fixtures.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {

// Lines: 1 CONTRI, 2-3 the agent, 4 RUBROII, 5 activity, 6 RUBROIII,
// 7 regime, 8 RUBROIV, 9 member, 10 ANEXOI, 11-12 Annex I.
Declaration declaration() {
    Declaration d = test::validDeclaration();
    Row contri = d.contri.values();
    contri[schema::contri::fechanac] = u"29/02/1960"_s;
    d.contri = Record(contri);
    Row activity = d.rubroII[0].values();
    activity[schema::rubroII::FecInicio] = u"01/03/1999"_s;
    d.rubroII[0] = Record(activity);
    d.anexo1.append(test::annexLine(123450, 123450, u"06"_s));
    return d;
}

// Splitting at LF leaves a CR on each line and an empty item after the last end: "A\r\nB\r\n"
// gives "A\r", "B\r" and "". The empty item has to go first, then the CRs are cut. The lines are
// built afresh on every call, so callers may change them freely.
QByteArrayList cleanLines() {
    QByteArrayList lines = ddjj::fileBytes(declaration()).split('\n');
    lines.removeLast(); // after the last line end
    for (QByteArray &line : lines)
        line.chop(1); // CR
    return lines;
}

// The inverse of cleanLines: with no edit between them the two give back the exporter's bytes.
QByteArray joined(const QByteArrayList &lines) { return lines.join("\r\n") + "\r\n"; }

// Replaces `width` characters of line `line` (1-based) at `position` (1-based).
std::function<QByteArray()> field(int line, int position, QByteArray value) {
    // The width is the length of `value`, so the line keeps its length and the fault stays within
    // the field. field(2, 1, "011117") replaces the first six bytes of lines[1]. The copy captured
    // by value lets the function run long after the row was added.
    return [=] {
        QByteArrayList lines = cleanLines();
        lines[line - 1].replace(position - 1, value.size(), value);
        return joined(lines);
    };
}

// Hands the whole list to `edit`, for damages that remove, move or add lines. The line ends are
// put back afterwards, so they remain correct.
std::function<QByteArray()> edited(std::function<void(QByteArrayList &)> edit) {
    return [=] {
        QByteArrayList lines = cleanLines();
        edit(lines);
        return joined(lines);
    };
}

} // namespace

// Makes the function type known to Qt's meta-type system, through which test columns pass, so a
// row can carry the code that builds its damaged file.
Q_DECLARE_METATYPE(std::function<QByteArray()>)

class TestFileCheck : public QObject {
    Q_OBJECT
  private slots:
    void fileFromTheExporterIsClean() {
        const QByteArray bytes = ddjj::fileBytes(declaration());
        // The line numbers in the rows below rest on these twelve lines; a change in the fixture
        // shows up here first.
        QCOMPARE(cleanLines().size(), 12);
        QCOMPARE(ddjj::asLines(ddjj::checkFile(bytes)), QStringList());
    }

    // Each damaged copy names its line and what is wrong, and nothing else.
    void damagedCopies_data() {
        QTest::addColumn<std::function<QByteArray()>>("damage");
        QTest::addColumn<QStringList>("problems");

        QTest::newRow("record one short") << edited([](QByteArrayList &l) { l[1].chop(1); })
                                          << QStringList{u"línea 2: largo 408, se esperaban 409"_s};
        QTest::newRow("LF without CR") << std::function<QByteArray()>([] {
            QByteArray b = joined(cleanLines());
            // RUBROIII cannot match by mistake, because the CR must follow the second I. The tag
            // has 7 characters, so fourth + 7 is the CR, and removing it leaves the LF alone.
            const qsizetype fourth = b.indexOf("RUBROII\r\n");
            return b.remove(fourth + 7, 1);
        }) << QStringList{u"línea 4: el fin de línea es LF sin CR"_s};
        QTest::newRow("last line without its end")
            << std::function<QByteArray()>([] { return joined(cleanLines()).chopped(2); })
            << QStringList{u"línea 12: falta el fin de línea CR LF"_s};
        QTest::newRow("unknown tag")
            << edited([](QByteArrayList &l) { l[7] = "RUBROV"; })
            << QStringList{u"línea 8: etiqueta desconocida \"RUBROV\""_s,
                           u"línea 10: falta la etiqueta RUBROIV antes de ANEXOI"_s};
        QTest::newRow("byte outside Windows-1252")
            << field(2, 70, "\x81")
            << QStringList{
                   u"línea 2: posición 70: el byte 0x81 no es un carácter de Windows-1252"_s};
        QTest::newRow("tab in a text")
            << field(9, 5, "\t") << QStringList{u"línea 9: posición 5: carácter de control 0x09"_s};
        // ó is the single byte F3 in Windows-1252 and the two bytes C3 B3 in UTF-8, so the line
        // grows from 93 to 94. Just the length is reported, as the fields after the ó are shifted.
        QTest::newRow("written as UTF-8")
            << edited([](QByteArrayList &l) { l[11].replace("\xf3", "\xc3\xb3"); })
            << QStringList{u"línea 12: largo 94, se esperaban 93"_s};
        QTest::newRow("amount with a comma")
            << field(11, 8, "00000000001234,")
            << QStringList{
                   u"línea 11: Imp Ret/Perc (posición 8) \"00000000001234,\" no es un importe de 15 dígitos"_s};
        QTest::newRow("blank amount")
            << field(12, 51, "               ")
            << QStringList{
                   u"línea 12: Imp Depositado (posición 51) \"               \" no es un importe de 15 dígitos"_s};
        // The fields follow one another: the instalment takes positions 1 to 3, the year 4 to 7
        // and the first amount 8 to 22.
        QTest::newRow("instalment with a blank")
            << field(11, 1, " 5 ")
            << QStringList{u"línea 11: Cuota (posición 1) \" 5 \" no es una cuota de 3 dígitos"_s};
        // The third character is the letter O, not a zero.
        QTest::newRow("year not a number")
            << field(11, 4, "20O0")
            << QStringList{u"línea 11: Año (posición 4) \"20O0\" no es un año de 4 dígitos"_s};
        QTest::newRow("31st of February")
            << field(3, 15, "31021960")
            << QStringList{
                   u"línea 3: fechanac (posición 15) \"31021960\" no es una fecha ddmmaaaa"_s};
        // 1999 is not a leap year, whereas the clean file has the same day in 1960.
        QTest::newRow("29th of February of a common year")
            << field(5, 70, "29021999")
            << QStringList{
                   u"línea 5: Fec de Inicio (posición 70) \"29021999\" no es una fecha ddmmaaaa"_s};
        QTest::newRow("date cut short")
            << field(12, 66, "2006200 ")
            << QStringList{
                   u"línea 12: Fec Deposito (posición 66) \"2006200 \" no es una fecha ddmmaaaa"_s};
        QTest::newRow("closing day 30/02")
            << field(3, 97, "3002")
            << QStringList{
                   u"línea 3: fecha_cierre_ejer (posición 97) \"3002\" no es un día y mes ddmm"_s};
        QTest::newRow("agent number check digit")
            << field(2, 1, "011117")
            << QStringList{
                   u"línea 2: nro_agente (posición 1) \"011117\": dígito verificador erróneo"_s};
        QTest::newRow("agent number with a hyphen")
            << field(2, 1, "01111-")
            << QStringList{
                   u"línea 2: nro_agente (posición 1) \"01111-\" no es un número de agente de 6 dígitos"_s};
        QTest::newRow("CUIT check digit")
            << field(3, 361, "30700000009")
            << QStringList{
                   u"línea 3: cuit (posición 361) \"30700000009\": dígito verificador erróneo"_s};
        QTest::newRow("blank CUIT")
            << field(3, 361, "           ")
            << QStringList{
                   u"línea 3: cuit (posición 361) \"           \" no es un CUIT de 11 dígitos"_s};
        QTest::newRow("child records without their tag")
            << edited([](QByteArrayList &l) { l.removeAt(3); })
            << QStringList{u"línea 4: registro de RUBROII sin la etiqueta RUBROII"_s,
                           u"línea 5: falta la etiqueta RUBROII antes de RUBROIII"_s};
        QTest::newRow("agent lines without CONTRI")
            << edited([](QByteArrayList &l) { l.removeFirst(); })
            << QStringList{u"línea 1: registro antes de la etiqueta CONTRI"_s,
                           u"línea 2: registro antes de la etiqueta CONTRI"_s,
                           u"línea 3: falta la etiqueta CONTRI antes de RUBROII"_s};
        QTest::newRow("a record in another section")
            << edited([](QByteArrayList &l) { l.move(4, 6); })
            << QStringList{u"línea 4: la sección RUBROII no tiene registros"_s,
                           u"línea 7: registro de RUBROII dentro de la sección RUBROIII"_s};
        QTest::newRow("agent second line missing")
            << edited([](QByteArrayList &l) { l.removeAt(2); })
            << QStringList{u"línea 1: la sección CONTRI tiene 1 de sus 2 registros"_s};
        QTest::newRow("a third agent line")
            << edited([](QByteArrayList &l) { l.insert(3, l[2]); })
            << QStringList{u"línea 4: la sección CONTRI lleva 2 registros; este sobra"_s};
        // Ten lines end with the ANEXOI tag, so the section is open but empty. Nine lines, in the
        // next row, lose the tag too, and the problem is put at the end of the file.
        QTest::newRow("Annex I without lines")
            << edited([](QByteArrayList &l) { l.resize(10); })
            << QStringList{u"línea 10: la sección ANEXOI no tiene registros"_s};
        QTest::newRow("file cut after the members")
            << edited([](QByteArrayList &l) { l.resize(9); })
            << QStringList{u"fin del archivo: falta la etiqueta ANEXOI"_s};
        QTest::newRow("tag written twice")
            << edited([](QByteArrayList &l) { l.insert(10, "RUBROIV"); })
            << QStringList{u"línea 10: la sección ANEXOI no tiene registros"_s,
                           u"línea 11: etiqueta RUBROIV repetida"_s,
                           u"línea 12: registro de ANEXOI dentro de la sección RUBROIV"_s,
                           u"línea 13: registro de ANEXOI dentro de la sección RUBROIV"_s};
        // An empty file gives this one problem and not a missing tag for each section.
        QTest::newRow("empty file") << std::function<QByteArray()>([] { return QByteArray(); })
                                    << QStringList{u"fin del archivo: el archivo está vacío"_s};
    }

    void damagedCopies() {
        QFETCH(std::function<QByteArray()>, damage);
        QFETCH(QStringList, problems);
        QCOMPARE(ddjj::asLines(ddjj::checkFile(damage())), problems);
    }

    // The file read from disk, with a bound on the list: the first problems
    // of the whole list, in the same order (those found when a section
    // closes included), and the count of all of them.
    void boundedListIsTheStartOfTheWholeOne_data() { damagedCopies_data(); }
    void boundedListIsTheStartOfTheWholeOne() {
        QFETCH(std::function<QByteArray()>, damage);
        QFETCH(QStringList, problems);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"DDJJ.TXT"_s);
        QVERIFY(test::writeBytes(path, damage()));
        // 0 must list nothing and still count everything, 1 and 2 cut some of the lists short, and
        // 200 is more than any row has. For a row with four problems, a limit of 2 gives a total
        // of 4 and the first two.
        for (const qsizetype listed : {qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(200)}) {
            const ddjj::FileCheck v = ddjj::checkFile(path, listed);
            QCOMPARE(v.total, problems.size());
            // The minimum is needed because first() may not be asked for more items than the list
            // has.
            QCOMPARE(ddjj::asLines(v.problems), problems.first(std::min(listed, problems.size())));
        }
    }

    // A file larger than one read (64 KiB): lines that straddle two reads
    // are read as whole lines, a CR LF split between them as one line end,
    // and a file of one long line as one line.
    void linesAcrossReads_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("clean, a line across the reads") << u"none"_s;
        QTest::newRow("LF without CR on the line across the reads") << u"lf"_s;
        QTest::newRow("CR ending the first read, LF starting the next") << u"split"_s;
        QTest::newRow("one line of 200,000 bytes") << u"long"_s;
    }
    void linesAcrossReads() {
        QFETCH(QString, damage);
        const qsizetype read = 64 * 1024;
        Declaration d = declaration();
        for (int i = 0; i < 1000; ++i)
            d.anexo1.append(test::annexLine(100 + i, 100 + i));
        QByteArray bytes = ddjj::fileBytes(d);
        QVERIFY(bytes.size() > read + 10'000);
        QStringList problems;
        if (damage == u"lf"_s) {
            // The first LF from offset 65,536 on ends the line that straddles the reads, and the
            // byte before it is its CR. After the removal that LF sits at lf - 1, so the LFs
            // before it, plus one, give the line number.
            const qsizetype lf = bytes.indexOf('\n', read);
            bytes.remove(lf - 1, 1);
            problems << u"línea "_s + QString::number(bytes.left(lf - 1).count('\n') + 1) +
                            u": el fin de línea es LF sin CR"_s;
        } else if (damage == u"split"_s) {
            // Each activity line more moves the Annex I lines by 79 bytes,
            // until one of their CRs is the last byte of the first read.
            while (bytes.at(read - 1) != '\r') {
                d.rubroII.append(d.rubroII.first());
                bytes = ddjj::fileBytes(d);
                QVERIFY(d.rubroII.size() < 100);
            }
        } else if (damage == u"long"_s) {
            // With no LF the whole file is one line that spans four reads. It must give its two
            // problems once, not once per read, and then the five missing tags.
            bytes = QByteArray(200'000, 'A');
            problems << u"línea 1: falta el fin de línea CR LF"_s
                     << u"línea 1: registro antes de la etiqueta CONTRI"_s;
            for (const char *tag : {"CONTRI", "RUBROII", "RUBROIII", "RUBROIV", "ANEXOI"})
                problems << u"fin del archivo: falta la etiqueta "_s + QLatin1StringView(tag);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(u"DDJJ.TXT"_s);
        QVERIFY(test::writeBytes(path, bytes));
        // The check in memory and the one from disk must agree, so the limits of the reads leave
        // no trace in the list.
        QCOMPARE(ddjj::asLines(ddjj::checkFile(bytes)), problems);
        QCOMPARE(ddjj::asLines(ddjj::checkFile(path, 200)), problems);
    }
};

QTEST_GUILESS_MAIN(TestFileCheck)
#include "tst_verificararchivo.moc"
