#include "screens/AnexoI/AnexoI.h"
#include "store/Schema.h"
#include "support/GridScreenFixture.h"
#include "validation/fields/AmountField.h"
#include "validation/fields/MaskedField.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>

#include <limits>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace f = reten::schema::anexo1;

namespace {

const QString testAgent = u"011116"_s;
// Owns lines that must stay out of the first agent's grid and out of its duplicate check.
const QString otherAgent = u"022226"_s;

// The buttons by their element in the screen's control array.
enum Button { Back = 1, Cancel = 2, Accept = 3, Delete = 4, Modify = 5, Add = 6 };

// A line as the user types it: instalment, year, amount withheld, filing
// date (digits), mark, amount deposited, deposit date (digits), kind.
using Line = QStringList;
// Passes every check on its own: instalment 5 lies in 1 to 12, which the year 2000 allows, and the
// mark is O. Tests spoil single fields of it, so a change here moves many expectations.
const Line valid{u"5"_s, u"2000"_s, u"1500"_s,     u"15062000"_s,
                 u"O"_s, u"1500"_s, u"20062000"_s, u"Retención"_s};

// Works on a copy, so the shared line stays intact. Calls nest to change several fields:
// with(Anio, "2001", with(Cuota, "5")) gives instalment 5 of 2001.
Line with(int field, const QString &value, Line line = valid) {
    line[field] = value;
    return line;
}
// Positions in a Line and in fields(), not in the grid: the grid has the agent number in column 0,
// so Cuota is 0 here but shown(1) there. Cuota to FechaDeposito, 0 to 6, are typed; Tipo, 7, is
// chosen from a list.
enum Column { Cuota, Anio, Importe, Fecha, Marca, Depositado, FechaDeposito, Tipo };

} // namespace

// The Annex I screen driven as the user drives it, over a real database.
class TstAnexoI : public QObject, public GridScreenFixture<AnexoI> {
    Q_OBJECT

  public:
    TstAnexoI() : GridScreenFixture({Add, Modify, Delete, Accept, Cancel, Back}) {}

  private:
    // Reads the table and not the grid, so tests can tell a line that was stored from one that is
    // merely displayed. Rows come by year, then instalment.
    QVector<Row> stored(const QString &agent = testAgent) {
        return valuesOf(storedRows(tables::anexo1(), agent, {f::Anio, f::Cuota}));
    }
    // A stored line: instalment, year, amounts in centavos, filing date,
    // mark and kind; the deposit date is the filing date.
    void addStored(const QString &cuota, const QString &year, const QVariant &amount,
                   const QVariant &depositado, const QString &date = u"15/06/2000"_s,
                   const QString &mark = u"O"_s, const QString &tipo = u"Retención"_s,
                   const QString &agent = testAgent) {
        // The date is passed twice, for filing and for deposit.
        insertAnexo1(db(), agent, {cuota, year, amount, date, mark, depositado, date, tipo});
    }
    void open(const QString &agent = testAgent) { QVERIFY(openScreen(agent)); }

    MaskedField *cuota() { return find<MaskedField>(editor, "TDBMask1_0"); }
    MaskedField *year() { return find<MaskedField>(editor, "TDBMask1_1"); }
    MaskedField *mark() { return find<MaskedField>(editor, "TDBMask1_3"); }
    // Index 0 is the amount withheld and 1 the amount deposited; date() follows the same split,
    // with the filing date at 0 and the deposit date at 1.
    AmountField *amount(int i) {
        return find<AmountField>(editor, u"TDBNumber1_"_s + QString::number(i));
    }
    DateField *date(int i) { return find<DateField>(editor, u"TDBDate1_"_s + QString::number(i)); }
    QComboBox *tipo() { return find<QComboBox>(editor, "Combo1"); }
    // The totals in the order withheld, deposited. Both texts are empty when the agent has no
    // line, which differs from a total of zero, shown as "$ 0,00".
    QStringList totalTexts() {
        return {find<QLabel>(editor, "Label2_0")->text(), find<QLabel>(editor, "Label2_1")->text()};
    }
    // The entry fields in screen order (the eighth, "Tipo", is a list).
    QWidgetList fields() {
        // The order has to match Column, because enter() pairs the widget at i with the text at i.
        return {cuota(), year(), amount(0), date(0), mark(), amount(1), date(1), tipo()};
    }
    // What the user can use: the enabled buttons, "grid", "fields" when the
    // seven entry fields are, "tipo" when the list is.
    QString usable() {
        QStringList parts = usableControls();
        // The list is left out of the count and reported apart, since it stays enabled while the
        // seven typed fields are switched on and off together.
        const QWidgetList entry = fields().mid(0, 7);
        const auto enabled = std::count_if(entry.cbegin(), entry.cend(),
                                           [](const QWidget *w) { return w->isEnabled(); });
        // A count from 1 to 6 gives "some fields", a text that no expected state contains, so a
        // form that is only partly enabled fails the comparison.
        if (enabled == 7)
            parts << u"fields"_s;
        else if (enabled != 0)
            parts << u"some fields"_s;
        if (tipo()->isEnabled())
            parts << u"tipo"_s;
        return parts.join(u' ');
    }
    // Reads each kind of field in the form it shows: plain values for the masks, formatted text
    // for the amounts, and the dates with their placeholders. The list is not included, as its
    // choice outlives an entry.
    QStringList entry() {
        return {cuota()->value(), year()->value(),   amount(0)->text(),     date(0)->displayText(),
                mark()->value(),  amount(1)->text(), date(1)->displayText()};
    }
    // What entry() gives for blank fields: an amount reads "0,00" and a date shows its bare mask.
    const QStringList emptyEntry{u""_s, u""_s,     u"0,00"_s,      u"__/__/____"_s,
                                 u""_s, u"0,00"_s, u"__/__/____"_s};
    // An empty text leaves its field as blank as Add made it, which is how the tests of missing
    // data work. The list is chosen last, from its own position in the line.
    void enter(const Line &line) {
        for (int i = Cuota; i <= FechaDeposito; ++i)
            type(fields().at(i), line.at(i));
        choose(tipo(), line.at(Tipo));
    }
    // Checks nothing itself, so it serves for accepted and refused lines alike; the caller has to
    // look at the messages.
    void add(const Line &line) {
        click(button(Add));
        enter(line);
        click(button(Accept));
    }

  private slots:
    // Runs once for the class, while init() and cleanup() run around every test function and data
    // row, cleanup() even after a failure. No line therefore carries over from one row to the
    // next.
    void initTestCase() { QVERIFY(createModel()); }
    void init() { QVERIFY(freshDatabase({testAgent, otherAgent})); }
    void cleanup() { closeScreen(); }

    void screenButtonsAndGrid() {
        open();
        // Titles and captions are compared exactly, so the trailing space here and the leading
        // spaces in the grid headers count.
        QCOMPARE(editor->windowTitle(), u"Anexo I "_s);
        // Modify is missing from this list because the screen keeps that button hidden, as checked
        // below.
        const QVector<std::pair<int, QString>> tips{{Add, u"Agregar una Cuota"_s},
                                                    {Delete, u"Eliminar una Cuota"_s},
                                                    {Accept, u"Aceptar"_s},
                                                    {Cancel, u"Cancelar"_s},
                                                    {Back, u"Volver a la Pantalla Inicial"_s}};
        for (const auto &[index, tip] : tips)
            QCOMPARE(button(index)->toolTip(), tip);
        QVERIFY(button(Modify)->isHidden());
        QStringList captions;
        for (int column = 0; column < grid()->model()->columnCount(); ++column)
            captions << grid()->model()->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(captions, (QStringList{u"Nro Agente"_s, u"  Cuota"_s, u"   Año"_s,
                                        u"Imp Ret/Perc"_s, u"Fec Pres DDJJ"_s, u"Ori/Rec"_s,
                                        u"Imp Depositado"_s, u"Fec Deposito"_s, u"Tipo"_s}));
        QCOMPARE(tipo()->count(), 2);
        QCOMPARE(tipo()->itemText(0), u"Retención"_s);
        QCOMPARE(tipo()->itemText(1), u"Percepción"_s);
        QCOMPARE(tipo()->currentText(), u"Retención"_s);
        QCOMPARE(date(0)->minimumDate(), QDate(1999, 1, 1));
        QCOMPARE(date(1)->maximumDate(), QDate(2001, 12, 31));
        QCOMPARE(entry(), emptyEntry);
    }

    // Ordered by year, then instalment; only the agent's lines; amounts in
    // the currency format.
    void gridShowsTheAgentsLinesByYearAndInstalment() {
        // Stored out of order on purpose: 20/2000, 03/2001, 05/2000 must show as 05, 20, 03.
        // Sorting by instalment alone would put 03 first.
        addStored(u"20"_s, u"2000"_s, qlonglong(123456), qlonglong(100));
        addStored(u"03"_s, u"2001"_s, qlonglong(99999999900), qlonglong(0));
        // The deposited amount is null here and must show as an empty cell, while the stored zero
        // of the line above shows as "$ 0,00".
        addStored(u"05"_s, u"2000"_s, qlonglong(5), QVariant());
        addStored(u"01"_s, u"1999"_s, qlonglong(1), qlonglong(1), u"15/06/2000"_s, u"O"_s,
                  u"Retención"_s, otherAgent);
        open();
        QCOMPARE(shown(0), (QStringList{u"01111-6"_s, u"01111-6"_s, u"01111-6"_s}));
        QCOMPARE(shown(1), (QStringList{u"05"_s, u"20"_s, u"03"_s}));
        QCOMPARE(shown(2), (QStringList{u"2000"_s, u"2000"_s, u"2001"_s}));
        // Amounts are stored in centavos: 5 shows as 0,05, 123456 as 1.234,56 and 99999999900 as
        // 999.999.999,00.
        QCOMPARE(shown(3), (QStringList{u"$ 0,05"_s, u"$ 1.234,56"_s, u"$ 999.999.999,00"_s}));
        QCOMPARE(shown(6), (QStringList{u""_s, u"$ 1,00"_s, u"$ 0,00"_s}));
        QCOMPARE(shown(8), (QStringList{u"Retención"_s, u"Retención"_s, u"Retención"_s}));
    }

    // Steps are words that states() carries out from left to right; the expected text is what
    // usable() gives after the last one. Delete appears only in browsing states with at least one
    // line, and tipo in all of them.
    void states_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no line") << 0 << u""_s << u"Add Back grid tipo"_s;
        QTest::newRow("lines") << 1 << u""_s << u"Add Delete Back grid tipo"_s;
        QTest::newRow("adding") << 0 << u"add"_s << u"Accept Cancel fields tipo"_s;
        QTest::newRow("after the first add")
            << 0 << u"add accept"_s << u"Add Delete Back grid tipo"_s;
        QTest::newRow("refused line") << 0 << u"add refused"_s << u"Accept Cancel fields tipo"_s;
        QTest::newRow("add cancelled") << 0 << u"add cancel"_s << u"Add Back grid tipo"_s;
        QTest::newRow("last one deleted") << 1 << u"delete"_s << u"Add Back grid tipo"_s;
    }
    void states() {
        QFETCH(int, rows);
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        if (rows > 0)
            addStored(u"20"_s, u"2000"_s, qlonglong(100), qlonglong(100));
        open();
        // Skipping empty parts matters for the rows without steps: splitting an empty text would
        // otherwise give one empty step.
        for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts)) {
            if (step == u"add"_s) {
                click(button(Add));
                QCOMPARE(QApplication::focusWidget(), cuota());
                enter(valid);
            } else if (step == u"accept"_s) {
                click(button(Accept));
                // A successful add hands the focus back to Add, ready for the next line.
                QCOMPARE(QApplication::focusWidget(), button(Add));
            } else if (step == u"refused"_s) {
                // Replaces the valid year with the first one above the allowed range, so the entry
                // is refused and stays open.
                type(year(), u"2002"_s);
                click(button(Accept));
                EXPECT_MESSAGE(messages, u"Solo puede ingresar Año 1999,2000 o 2001"_s,
                               u"Error de Datos"_s, MessageIcon::Exclamation);
            } else if (step == u"cancel"_s) {
                click(button(Cancel));
            } else if (step == u"delete"_s) {
                // The answer is set first because the question comes up while the click is being
                // handled.
                messages.answerNext(MessageAnswer::Yes);
                click(button(Delete));
                EXPECT_QUESTION(messages, u"Está Seguro de Borrar la Cuota ?"_s, u"Atención"_s,
                                MessageIcon::Exclamation);
            }
        }
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(usable(), expected);
        QVERIFY(!button(Modify)->isEnabled());
        // Fields are blank only while browsing. During an entry they still hold the typed line,
        // also after a refusal, so the check is skipped there.
        if (editor->state() == GridEditor::State::Browsing)
            QCOMPARE(entry(), emptyEntry);
    }

    // The instalments each year takes, at the edges of their ranges.
    void instalmentRanges_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("cuota");
        QTest::addColumn<QString>("message"); // empty: stored
        // Both years share two ranges, 1 to 12 and 20 to 43. The rows test each edge and its outer
        // neighbour: 0 and 1, 12 and 13, 19 and 20, 43 and 44.
        const QString upTo43 = u"Rango de Cuotas: 1 a 12 o 20 a 43"_s;
        const QString upTo27 = u"Rango de Cuotas: 1 a 4 o 20 a 27"_s;
        for (const QString &year : {u"1999"_s, u"2000"_s}) {
            // Puts the year into the row names, so the two passes of the loop do not produce the
            // same names.
            const QByteArray y = year.toLatin1() + ' ';
            QTest::newRow(y + "0") << year << u"00"_s << upTo43;
            QTest::newRow(y + "1") << year << u"01"_s << QString();
            QTest::newRow(y + "5") << year << u"05"_s << QString();
            QTest::newRow(y + "12") << year << u"12"_s << QString();
            QTest::newRow(y + "13") << year << u"13"_s << upTo43;
            QTest::newRow(y + "19") << year << u"19"_s << upTo43;
            QTest::newRow(y + "20") << year << u"20"_s << QString();
            QTest::newRow(y + "43") << year << u"43"_s << QString();
            QTest::newRow(y + "44") << year << u"44"_s << upTo43;
        }
        QTest::newRow("2001 1") << u"2001"_s << u"01"_s << QString();
        QTest::newRow("2001 4") << u"2001"_s << u"04"_s << QString();
        QTest::newRow("2001 5") << u"2001"_s << u"05"_s << upTo27;
        // Instalment 12 is accepted in 1999 and 2000 but lies outside 1 to 4 and 20 to 27, so this
        // row shows that the range depends on the year.
        QTest::newRow("2001 12") << u"2001"_s << u"12"_s << upTo27;
        QTest::newRow("2001 13") << u"2001"_s << u"13"_s << upTo27;
        QTest::newRow("2001 19") << u"2001"_s << u"19"_s << upTo27;
        QTest::newRow("2001 20") << u"2001"_s << u"20"_s << QString();
        QTest::newRow("2001 27") << u"2001"_s << u"27"_s << QString();
        QTest::newRow("2001 28") << u"2001"_s << u"28"_s << upTo27;
        const QString years = u"Solo puede ingresar Año 1999,2000 o 2001"_s;
        // Instalment 05 lies within the ranges of 1999 and 2000, and the message about the year is
        // still the one expected, as the year is checked before the range.
        QTest::newRow("1998") << u"1998"_s << u"05"_s << years;
        QTest::newRow("2002") << u"2002"_s << u"05"_s << years;
        QTest::newRow("three digits") << u"200"_s << u"05"_s << years;
    }
    void instalmentRanges() {
        QFETCH(QString, year);
        QFETCH(QString, cuota);
        QFETCH(QString, message);
        open();
        // Only the year and instalment vary. The dates stay in 2000 even for 1999 and 2001, so the
        // accepted rows also show that the year need not match them.
        add(with(Anio, year, with(Cuota, cuota)));
        if (message.isEmpty()) {
            EXPECT_NO_MESSAGE(messages);
            QCOMPARE(stored().size(), 1);
            QCOMPARE(stored().first().at(f::Cuota).toString(), cuota);
            QCOMPARE(stored().first().at(f::Anio).toString(), year);
            return;
        }
        EXPECT_MESSAGE(messages, message, u"Error de Datos"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(stored().isEmpty());
        // A refusal leaves the entry open, with nothing stored and the focus on the field at
        // fault.
        QCOMPARE(editor->state(), GridEditor::State::Entry);
        // A range message points at the instalment, any other at the year. The accessors need
        // "this" because the fetched texts named cuota and year hide them, and the cast gives both
        // sides of the comparison the same pointer type.
        QCOMPARE(QApplication::focusWidget(), message.startsWith(u"Rango"_s)
                                                  ? static_cast<QWidget *>(this->cuota())
                                                  : this->year());
    }

    // ControlarCuota's steps in order: each line is valid but for what the
    // step tests; the first failure is the one shown.
    void theElevenSteps_data() {
        // Rows named "before" hold two or more faults and fix the order of the checks: the message
        // and focus must belong to the earlier step. The others hold a single fault.
        QTest::addColumn<Line>("line");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // The two texts differ only in the capital C. Steps 1 to 5 give the first and steps 7 and
        // 8 the second, so they cannot be merged without failing rows.
        const QString missing = u"Faltan Completar Datos"_s;
        const QString faltanc = u"Faltan completar Datos"_s;
        const QString mark = u"Solo puede ingresar 'O' para Original o 'R' para Rectificativa"_s;
        QTest::newRow("1 instalment") << with(Cuota, u""_s) << missing << u"TDBMask1_0"_s;
        QTest::newRow("1 before all")
            << Line{u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"Retención"_s} << missing
            << u"TDBMask1_0"_s;
        QTest::newRow("2 year") << with(Anio, u""_s) << missing << u"TDBMask1_1"_s;
        QTest::newRow("2 before the mark")
            << with(Anio, u""_s, with(Marca, u"X"_s)) << missing << u"TDBMask1_1"_s;
        QTest::newRow("3 amount withheld") << with(Importe, u""_s) << missing << u"TDBNumber1_0"_s;
        QTest::newRow("4 filing date") << with(Fecha, u""_s) << missing << u"TDBDate1_0"_s;
        QTest::newRow("5 mark") << with(Marca, u""_s) << missing << u"TDBMask1_3"_s;
        QTest::newRow("6 lower-case o") << with(Marca, u"o"_s) << mark << u"TDBMask1_3"_s;
        QTest::newRow("6 lower-case r") << with(Marca, u"r"_s) << mark << u"TDBMask1_3"_s;
        QTest::newRow("6 another letter") << with(Marca, u"X"_s) << mark << u"TDBMask1_3"_s;
        QTest::newRow("6 before the deposit")
            << with(Marca, u"X"_s, with(Depositado, u""_s)) << mark << u"TDBMask1_3"_s;
        QTest::newRow("7 amount deposited")
            << with(Depositado, u""_s) << faltanc << u"TDBNumber1_1"_s;
        QTest::newRow("8 deposit date") << with(FechaDeposito, u""_s) << faltanc << u"TDBDate1_1"_s;
        // The year 1998 is filled in, so step 2 lets it pass; its value is not looked at until
        // step 9, and the missing deposit date is reported first.
        QTest::newRow("8 before the year")
            << with(FechaDeposito, u""_s, with(Anio, u"1998"_s)) << faltanc << u"TDBDate1_1"_s;
        QTest::newRow("9 year") << with(Anio, u"1998"_s)
                                << u"Solo puede ingresar Año 1999,2000 o 2001"_s << u"TDBMask1_1"_s;
        // The year is 2000 here, whose ranges leave out 13 to 19.
        QTest::newRow("10 range of 1999 and 2000")
            << with(Cuota, u"13"_s) << u"Rango de Cuotas: 1 a 12 o 20 a 43"_s << u"TDBMask1_0"_s;
        // Instalment 5 would do for 2000 but is just past the first range of 2001.
        QTest::newRow("11 range of 2001")
            << with(Anio, u"2001"_s, with(Cuota, u"5"_s)) << u"Rango de Cuotas: 1 a 4 o 20 a 27"_s
            << u"TDBMask1_0"_s;
    }
    void theElevenSteps() {
        QFETCH(Line, line);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        open();
        add(line);
        EXPECT_MESSAGE(messages, message, u"Error de Datos"_s, MessageIcon::Exclamation);
        // Even a line with several faults gives one message, since the checks stop at the first
        // failure.
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(editor->state(), GridEditor::State::Entry);
        QVERIFY(stored().isEmpty());
        // The entry is kept; a one-digit instalment has its leading zero.
        QCOMPARE(mark()->value(), line.at(Marca));
        // Covers the lines with instalment 5; the blank one and 13 have nothing to pad.
        if (line.at(Cuota).size() == 1)
            QCOMPARE(cuota()->value(), u'0' + line.at(Cuota));
    }

    // The line is stored as typed: the instalment with two digits, the
    // amounts in centavos, the dates as "dd/mm/yyyy", the kind as listed.
    void addStoresTheLine() {
        open();
        // One amount is typed with a point and the other with a comma and a single decimal:
        // 1234.56 is stored as 123456 centavos and 1234,5 as 123450. The dates are typed as digits
        // only and stored with slashes.
        add(Line{u"7"_s, u"1999"_s, u"1234.56"_s, u"10081999"_s, u"R"_s, u"1234,5"_s, u"12081999"_s,
                 u"Percepción"_s});
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(stored(),
                 (QVector<Row>{{testAgent, u"07"_s, u"1999"_s, qlonglong(123456), u"10/08/1999"_s,
                                u"R"_s, qlonglong(123450), u"12/08/1999"_s, u"Percepción"_s}}));
        QCOMPARE(shown(1), QStringList{u"07"_s});
        QCOMPARE(shown(3), QStringList{u"$ 1.234,56"_s});
        QCOMPARE(editor->state(), GridEditor::State::Browsing);
        QCOMPARE(QApplication::focusWidget(), button(Add));
        QCOMPARE(entry(), emptyEntry);
    }

    // In an amount a typed point is the decimal comma; a pasted amount in
    // another convention is refused with a message, never guessed.
    void amountsTyped_data() {
        // Each row gives the text during editing and again after leaving the field. Typing 1500.5
        // reads "1500,5" at first; leaving adds the thousands point and the second decimal, giving
        // "1.500,50".
        QTest::addColumn<bool>("pasting");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("whileTyping");
        QTest::addColumn<QString>("shown"); // once left
        QTest::addColumn<QString>("message");
        QTest::newRow("point typed")
            << false << u"1500.5"_s << u"1500,5"_s << u"1.500,50"_s << QString();
        QTest::newRow("letters typed") << false << u"1x5"_s << u"15"_s << u"15,00"_s << QString();
        QTest::newRow("regional form pasted")
            << true << u"1.234,56"_s << u"1234,56"_s << u"1.234,56"_s << QString();
        // A refused paste puts nothing in the field, which stays at "0,00" before and after it is
        // left.
        QTest::newRow("other form pasted")
            << true << u"1,234.56"_s << u"0,00"_s << u"0,00"_s
            << u"\"1,234.56\" no es un importe: escriba los miles con \".\" y los decimales con "
               u"\",\" (por ejemplo 1.234,56)."_s;
    }
    void amountsTyped() {
        QFETCH(bool, pasting);
        QFETCH(QString, text);
        QFETCH(QString, message);
        open();
        click(button(Add));
        amount(0)->setFocus();
        if (pasting)
            paste(amount(0), text);
        else
            type(amount(0), text);
        // QTEST compares with the data column of that name, so this column needs no QFETCH; the
        // same goes for "shown" below.
        QTEST(amount(0)->text(), "whileTyping");
        if (!message.isEmpty())
            EXPECT_MESSAGE(messages, message, u"Atención"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        // Moving the focus elsewhere is what makes the amount take its final format.
        mark()->setFocus();
        QTEST(amount(0)->text(), "shown");
    }

    // Refused: a line equal to one stored in year, instalment, filing date,
    // kind and mark. Another kind or mark makes another line.
    void duplicateOnFiveValues_data() {
        // Each accepted row changes exactly one of the five values, which proves that each of them
        // counts. The refused rows change amounts or the deposit date, which do not.
        QTest::addColumn<Line>("line");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same five values") << valid << true;
        QTest::newRow("same five, other amounts")
            << with(Importe, u"99"_s, with(Depositado, u"1"_s)) << true;
        QTest::newRow("same five, other deposit date")
            << with(FechaDeposito, u"01072000"_s) << true;
        QTest::newRow("other kind") << with(Tipo, u"Percepción"_s) << false;
        QTest::newRow("other mark") << with(Marca, u"R"_s) << false;
        QTest::newRow("other filing date") << with(Fecha, u"16062000"_s) << false;
        QTest::newRow("other instalment") << with(Cuota, u"6"_s) << false;
        QTest::newRow("other year") << with(Anio, u"1999"_s) << false;
    }
    void duplicateOnFiveValues() {
        QFETCH(Line, line);
        QFETCH(bool, refused);
        // Equals the valid line in the five values, with 1500 pesos as 150000 centavos; its
        // deposit date is 15/06 against 20/06. The other agent's line has mark R, so the "other
        // mark" row would be refused if the check mixed agents.
        addStored(u"05"_s, u"2000"_s, qlonglong(150000), qlonglong(150000));
        // The same line of another agent is no duplicate.
        addStored(u"05"_s, u"2000"_s, qlonglong(150000), qlonglong(150000), u"15/06/2000"_s, u"R"_s,
                  u"Retención"_s, otherAgent);
        open();
        add(line);
        if (refused) {
            EXPECT_MESSAGE(messages, u"Cuota Existente"_s, u"Atención"_s, MessageIcon::Exclamation);
            QCOMPARE(editor->state(), GridEditor::State::Entry);
        }
        EXPECT_NO_MESSAGE(messages);
        // Counts only the first agent's lines: the stored one, plus the new one if it was
        // accepted.
        QCOMPARE(stored().size(), refused ? 1 : 2);
        QCOMPARE(stored(otherAgent).size(), 1);
    }

    void totalsFollowTheLines() {
        open();
        QCOMPARE(totalTexts(), (QStringList{u""_s, u""_s}));
        QVERIFY(!button(Delete)->isEnabled());

        add(with(Importe, u"1234,56"_s, with(Depositado, u"999999999"_s)));
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(totalTexts(), (QStringList{u"$ 1.234,56"_s, u"$ 999.999.999,00"_s}));
        add(with(Cuota, u"6"_s, with(Importe, u"0,44"_s, with(Depositado, u"999999999"_s))));
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(totalTexts(), (QStringList{u"$ 1.235,00"_s, u"$ 1.999.999.998,00"_s}));

        // Row 0 is instalment 05, as the grid sorts it before 06. Removing it must leave the
        // amounts of the second line, 0,44 and 999.999.999,00.
        clickRow(grid(), 0);
        messages.answerNext(MessageAnswer::Yes);
        click(button(Delete));
        EXPECT_QUESTION(messages, u"Está Seguro de Borrar la Cuota ?"_s, u"Atención"_s,
                        MessageIcon::Exclamation);
        QCOMPARE(totalTexts(), (QStringList{u"$ 0,44"_s, u"$ 999.999.999,00"_s}));
        messages.answerNext(MessageAnswer::Yes);
        // No row is clicked this time: after the first deletion the remaining line is already the
        // chosen one.
        click(button(Delete));
        EXPECT_QUESTION(messages, u"Está Seguro de Borrar la Cuota ?"_s, u"Atención"_s,
                        MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        // With the last line gone the totals go back to empty texts, not to zero.
        QCOMPARE(totalTexts(), (QStringList{u""_s, u""_s}));
        QVERIFY(!button(Delete)->isEnabled());
    }

    // Lines another program stored: an absent amount adds nothing; amounts
    // whose sum leaves 64 bits, or a text, are reported, never wrapped.
    void totalsOfStoredLines_data() {
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QString>("message");
        // This is 2 to the power 62. Together with half - 1 it gives exactly the largest signed
        // 64-bit value, 9223372036854775807 centavos; half plus half is one more and no longer
        // fits.
        const qlonglong half = std::numeric_limits<qint64>::max() / 2 + 1;
        QTest::newRow("absent amount") << QVariant() << QVariant(qlonglong(250))
                                       << QStringList{u"$ 2,50"_s, u"$ 0,00"_s} << QString();
        QTest::newRow("largest total")
            << QVariant(qlonglong(half - 1)) << QVariant(half)
            << QStringList{u"$ 92.233.720.368.547.758,07"_s, u"$ 0,00"_s} << QString();
        QTest::newRow("overflow") << QVariant(half) << QVariant(half) << QStringList{u""_s, u""_s}
                                  << u" ERROR  #6  : Un total de anexo1 es demasiado grande"_s;
        // One value that cannot be summed blanks both totals, even though the deposited column
        // holds plain zeros.
        QTest::newRow("text") << QVariant(u"12,50"_s) << QVariant(qlonglong(1))
                              << QStringList{u""_s, u""_s}
                              << u" ERROR  #13  : Un valor que se suma en anexo1 no es un número "
                                 u"entero"_s;
    }
    void totalsOfStoredLines() {
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        QFETCH(QStringList, totals);
        QFETCH(QString, message);
        addStored(u"01"_s, u"2000"_s, first, qlonglong(0));
        addStored(u"02"_s, u"2000"_s, second, qlonglong(0));
        open();
        if (!message.isEmpty())
            EXPECT_MESSAGE(messages, message, u"ERROR"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(totalTexts(), totals);
        // A failed sum does not cost the user the grid: both lines are still listed.
        QCOMPARE(grid()->model()->rowCount(), 2);
    }

    // The totals move with each line added or deleted; a sum that would
    // leave 64 bits is reported as on opening, and the totals shown stay.
    void totalsPastTheLargestOnAnAdd() {
        const qlonglong largest = std::numeric_limits<qint64>::max();
        // Leaves room for 100 centavos. The 2 pesos added below are 200, so the new sum would pass
        // the limit by 100.
        addStored(u"01"_s, u"2000"_s, qlonglong(largest - 100), qlonglong(0));
        open();
        const QStringList before{u"$ 92.233.720.368.547.757,07"_s, u"$ 0,00"_s};
        QCOMPARE(totalTexts(), before);
        add(with(Importe, u"2"_s, with(Depositado, u"0"_s)));
        EXPECT_MESSAGE(messages, u" ERROR  #6  : Un total de anexo1 es demasiado grande"_s,
                       u"ERROR"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        // The sum fails, not the add: the new line is in the table and in the grid, and just the
        // totals stay behind.
        QCOMPARE(stored().size(), 2);
        QCOMPARE(grid()->model()->rowCount(), 2);
        QCOMPARE(totalTexts(), before);
        // Known again once the line that does not fit is gone.
        clickRow(grid(), 1);
        // The chosen row 1 is the line just added, instalment 05, which sorts after 01.
        messages.answerNext(MessageAnswer::Yes);
        click(button(Delete));
        EXPECT_QUESTION(messages, u"Está Seguro de Borrar la Cuota ?"_s, u"Atención"_s,
                        MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        // Matches the opening totals again, so the failed sum left no trace in them.
        QCOMPARE(totalTexts(), before);
    }

    void deleteAsksAndRemovesTheChosenLine_data() {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("yes") << MessageAnswer::Yes << QStringList{u"05"_s};
        QTest::newRow("no") << MessageAnswer::No << QStringList{u"05"_s, u"20"_s};
    }
    void deleteAsksAndRemovesTheChosenLine() {
        QFETCH(MessageAnswer, answer);
        QFETCH(QStringList, left);
        // Stored in reverse of the grid order, so that row 1, clicked below, is instalment 20 and
        // not the second line inserted. Answering yes must leave 05.
        addStored(u"20"_s, u"2000"_s, qlonglong(100), qlonglong(100));
        addStored(u"05"_s, u"2000"_s, qlonglong(100), qlonglong(100));
        open();
        clickRow(grid(), 1);
        messages.answerNext(answer);
        click(button(Delete));
        EXPECT_QUESTION(messages, u"Está Seguro de Borrar la Cuota ?"_s, u"Atención"_s,
                        MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QStringList cuotas;
        for (const Row &row : stored())
            cuotas << row.at(f::Cuota).toString();
        QCOMPARE(cuotas, left);
        QCOMPARE(shown(1), left);
        // Each line holds 100 centavos, so the total reads "$ 1,00" per line left; answering no
        // keeps it at "$ 2,00".
        QCOMPARE(totalTexts().first(), left.size() == 1 ? u"$ 1,00"_s : u"$ 2,00"_s);
    }

    // Another program removed the chosen line in the meantime.
    void lineGoneMeanwhile() {
        addStored(u"05"_s, u"2000"_s, qlonglong(100), qlonglong(100));
        open();
        // A second connection empties the table while the screen still lists the line, so the
        // deletion finds nothing to remove.
        Database::open(db().path(), testKey)->execute(u"DELETE FROM anexo1"_s);
        messages.answerNext(MessageAnswer::Yes);
        click(button(Delete));
        EXPECT_MESSAGE(messages, u"No existen Códigos de Actividad para Borrar "_s, u"Atención"_s,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        // The stale line leaves the grid as well, and the screen is in the same state as one
        // opened without lines.
        QCOMPARE(usable(), u"Add Back grid tipo"_s);
        QCOMPARE(grid()->model()->rowCount(), 0);
        QCOMPARE(totalTexts(), (QStringList{u""_s, u""_s}));
    }

    // "Tipo" is never disabled and keeps its choice from line to line, also
    // across a cancelled entry.
    void tipoKeepsItsChoice() {
        open();
        choose(tipo(), u"Percepción"_s);
        click(button(Add));
        QCOMPARE(tipo()->currentText(), u"Percepción"_s);
        // The seven fields are typed directly because enter() would also choose the kind and hide
        // whether the earlier choice survived.
        for (int i = Cuota; i <= FechaDeposito; ++i)
            type(fields().at(i), valid.at(i));
        click(button(Accept));
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(tipo()->currentText(), u"Percepción"_s);
        QVERIFY(tipo()->isEnabled());
        click(button(Add));
        click(button(Cancel));
        QCOMPARE(tipo()->currentText(), u"Percepción"_s);
        click(button(Add));
        // Instalment 6 keeps this line from being refused as a duplicate of the first one.
        for (int i = Cuota; i <= FechaDeposito; ++i)
            type(fields().at(i), with(Cuota, u"6"_s).at(i));
        click(button(Accept));
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(shown(8), (QStringList{u"Percepción"_s, u"Percepción"_s}));
    }

    // Enter moves through the fields in screen order.
    void enterAdvances() {
        open();
        click(button(Add));
        const QWidgetList order = fields();
        // Stops one short of the end, as each step needs a next field; what Enter does on the list
        // is not tested.
        for (int i = 0; i + 1 < order.size(); ++i) {
            order.at(i)->setFocus();
            press(order.at(i), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), order.at(i + 1));
        }
    }

    // Another program holds the write lock: reported, the entry is kept and
    // nothing is stored.
    void databaseFailureKeepsTheLines() {
        addStored(u"20"_s, u"2000"_s, qlonglong(100), qlonglong(100));
        open();
        // Without a wait for the lock, the add fails at once while the other connection holds it.
        db().setBusyTimeout(0);
        auto other = Database::open(db().path(), testKey);
        // Held by pointer so that the lock can be given up in the middle of the test.
        auto lock = std::make_unique<Transaction>(*other);
        add(valid);
        EXPECT_MESSAGE(messages, u"3260  : El registro está bloqueado por otro usuario"_s,
                       u"ERROR"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        // Released before the table is read, so the checks below run without the lock in the way.
        lock.reset();
        QCOMPARE(stored().size(), 1);
        QCOMPARE(shown(1), QStringList{u"20"_s});
        QCOMPARE(editor->state(), GridEditor::State::Entry);
        // Neither the grid nor the total may count the line that was not stored.
        QCOMPARE(totalTexts().first(), u"$ 1,00"_s);
    }

    void closingEmpty_data() {
        QTest::addColumn<bool>("withLine");
        QTest::newRow("no line") << false;
        QTest::newRow("a line") << true;
    }
    void closingEmpty() {
        QFETCH(bool, withLine);
        if (withLine)
            addStored(u"20"_s, u"2000"_s, qlonglong(100), qlonglong(100));
        open();
        // The spy is attached before Back is clicked, as the signal comes with the closing. It
        // keeps its count after the editor is gone.
        QSignalSpy empty(editor.data(), &SectionEditor::closedEmpty);
        click(button(Back));
        settle();
        // The editor pointer is cleared when the widget is destroyed, so this shows that closing
        // deletes the screen and does not just hide it.
        QVERIFY(editor.isNull());
        // The signal is sent once when the agent is left without lines and not at all otherwise.
        QCOMPARE(empty.count(), withLine ? 0 : 1);
    }
};

QTEST_MAIN(TstAnexoI)
#include "tst_anexoi.moc"
