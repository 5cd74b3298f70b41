/*
 * Drives the legal-entity screen through its widgets and compares the messages, the focus, the
 * closed state, the saved agents and the stored row. A struct of typed values describes a valid
 * company; the tests change single fields of it, fill the screen and accept, so a refusal can be
 * traced to the changed field. Some refusals come from a field when it is left and others from the
 * checks on accepting, and the messages are expected in the order they are told. The tests start
 * from a fresh database with three agents, and saving or deleting is verified in the row and often
 * by opening the screen again.
 */
#include "AgentRowFixture.h"
#include "screens/PERJURID/PERJURID.h"
#include "store/Schema.h"
#include "validation/fields/MaskedField.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace f = reten::schema::contri;

// What the user types, field by field; each member overrides one field of a
// valid company.
struct Entry {
    // The registration has the same date as the contract below, the closest case that is still
    // accepted. Dates are given as digits, without the slashes the fields supply.
    QString inscripcion = u"10051990"_s;
    QString number = u"1234"_s;
    QString libro = u"12"_s;
    QString tomo = u"3"_s;
    QString folio = u"45"_s;
    QString contract = u"10051990"_s;
    // Day and month only, shown as 31/12.
    QString closing = u"3112"_s;
    // The text shown in the list; the row stores its code, SRL.
    QString form = u"SOCIEDAD DE RESPONSABILIDAD LIMITADA"_s;
    QString duracion = u"50"_s;
};
// Needed so that QtTest can carry an `Entry` as a column of test data; it has to stand before the
// first use as one.
Q_DECLARE_METATYPE(Entry)

// The legal-entity screen driven as the user drives it.
class TstPerjurid : public QObject {
    Q_OBJECT

    AgentRowFixture<PERJURID> fx;

    // A company with no legal-entity data, a complete company (legal form
    // "SA"), and an individual with natural-person data.
    const QString newOne = u"000000"_s;
    const QString complete = u"011116"_s;
    const QString person = u"123451"_s;

    // Field 0 is the registration date and field 1 the date of the contract.
    DateField *day(int i) { return find<DateField>(fx.editor, u"dia_"_s + QString::number(i)); }
    // Fields 0 to 3 are the number, book, volume and folio of the registration, and field 4 is the
    // duration in years. The closing day has a name of its own.
    MaskedField *mask(int i) {
        return find<MaskedField>(fx.editor, u"mascara_"_s + QString::number(i));
    }
    MaskedField *closing() { return find<MaskedField>(fx.editor, "TDBMask1"); }
    QComboBox *form() { return find<QComboBox>(fx.editor, "DBCombo1"); }
    QPushButton *button(int i) {
        return find<QPushButton>(fx.editor, u"Command1_"_s + QString::number(i));
    }
    void accept() { click(button(0)); }

    // Fills the fields in the order in which Enter visits them. Moving to the next field leaves
    // the one before, so a field's own refusal can already be told in here, before a test accepts.
    void fill(const Entry &e) {
        type(day(0), e.inscripcion);
        const QString record[] = {e.number, e.libro, e.tomo, e.folio};
        for (int i = 0; i < 4; ++i)
            type(mask(i), record[i]);
        type(day(1), e.contract);
        type(closing(), e.closing);
        // An empty form leaves the list as it is, which for a new company means without a choice.
        if (!e.form.isEmpty())
            fx.choose(form(), e.form);
        type(mask(4), e.duracion);
    }
    // Leaves the closing field with Enter; the focus comes back after a refusal.
    void leaveClosing() {
        press(closing(), Qt::Key_Return);
        // A test that compared the focus straight after the key could still see it on the next
        // field.
        settle();
    }

  private slots:
    void initTestCase() { QVERIFY(fx.createModel()); }
    // The rows are made anew for each test, since the tests save and empty them. The individual
    // carries a full person block so that a save as a company has something to empty.
    void init() {
        QVERIFY(fx.freshDatabase());
        insertAgent(fx.db(), newOne, {{u"tipo_cont"_s, u"SOCIEDAD"_s}});
        insertCompleteAgent(fx.db(), complete);
        insertAgent(fx.db(), person,
                    {{u"tipo_cont"_s, u"INDIVIDUAL"_s},
                     {u"sucesion"_s, u"No"_s},
                     {u"tipodoc"_s, u"DNI"_s},
                     {u"nrodoc"_s, u"20111222"_s},
                     {u"fechanac"_s, u"28/02/1948"_s},
                     {u"nacionalidad"_s, u"Uruguaya"_s},
                     {u"est_civil"_s, u"Viudo"_s},
                     {u"sexo"_s, u"Femenino"_s}});
    }
    void cleanup() { fx.cleanup(); }

    void newEntityInitialState() {
        QVERIFY(fx.open(newOne));
        QCOMPARE(fx.editor->windowTitle(), u"Personas Jurídicas / Sociedades de Hecho "_s);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(day(i)->displayText(), u"__/__/____"_s);
            QCOMPARE(day(i)->minimumDate(), QDate(1851, 1, 1));
            QCOMPARE(day(i)->maximumDate(), QDate(2001, 12, 31));
        }
        // Six positions that take any character and show a blank when unfilled, unlike the closing
        // day and the duration, which show underscores.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(mask(i)->mask(), u"&&&&&&"_s);
            QCOMPARE(mask(i)->displayText(), u"      "_s);
        }
        QCOMPARE(closing()->displayText(), u"__/__"_s);
        QCOMPARE(mask(4)->displayText(), u"__"_s);
        // The legal form has no preset: a new company starts without a choice and must be given
        // one before it can be accepted.
        QCOMPARE(form()->currentIndex(), -1);
        QCOMPARE(form()->count(), 21);
        QCOMPARE(form()->itemText(0), u"SOCIEDAD ANONIMA"_s);
        // The entry's data holds the code for the row and its text is what the user reads.
        QCOMPARE(form()->itemData(0).toString(), u"SA"_s);
        QStringList captions;
        // Collects the texts of the labels and asks only whether each caption is among them, so
        // their order is free but their blanks count, as the two after "Inscripción en".
        for (const QLabel *label : fx.editor->findChildren<QLabel *>())
            captions << label->text();
        for (const QString &caption :
             {u"Inscripción en  "_s, u"Insp. Gral. de Justicia"_s, u"Número"_s, u"Libro"_s,
              u"Tomo"_s, u"Folio"_s, u"Contrato Social"_s, u"Cierre de Ejercicio Día/Mes"_s,
              u"Naturaleza Jurídica"_s, u"Duración en Años"_s})
            QVERIFY2(captions.contains(caption), qPrintable(caption));
        QCOMPARE(button(0)->toolTip(), u"Aceptar los Cambios"_s);
        QCOMPARE(button(1)->toolTip(), u"Volver a la Pantalla Inicial"_s);
        QCOMPARE(button(2)->toolTip(),
                 u"Borrar los Datos de las Personas Jurídicas / Sociedades de Hecho"_s);
        QCOMPARE(fx.focused(), u"dia_0"_s);
    }

    void loadsAStoredCompany() {
        QVERIFY(fx.open(complete));
        QCOMPARE(day(0)->displayText(), u"10/05/1990"_s);
        // The stored "1234" is filled up with blanks to the six positions of its mask.
        QCOMPARE(mask(0)->displayText(), u"1234  "_s);
        QCOMPARE(mask(1)->displayText(), u"12    "_s);
        QCOMPARE(mask(2)->displayText(), u"3     "_s);
        QCOMPARE(mask(3)->displayText(), u"45    "_s);
        QCOMPARE(day(1)->displayText(), u"01/03/1990"_s);
        QCOMPARE(closing()->displayText(), u"31/12"_s);
        QCOMPARE(form()->currentText(), u"SOCIEDAD ANONIMA"_s); // stored as "SA"
        QCOMPARE(mask(4)->displayText(), u"99"_s);
    }

    // Each row changes one field of a valid company, so the message and the focus can only come
    // from that field.
    void checks_data() {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        Entry e;
        e.inscripcion = u""_s;
        QTest::newRow("1 registration")
            << e << u"Debe completar el campo Insp. Gral. de Justicia"_s << u"dia_0"_s;
        // Back to the valid values, so that the missing field of one row isn't carried into the
        // next.
        e = {};
        e.number = u""_s;
        QTest::newRow("2 number") << e << u"Debe completar el campo Número"_s << u"mascara_0"_s;
        // The last two positions are filled, yet the number counts as missing. Two leading blanks,
        // as in "  5678", are accepted by the save test below.
        e.number = u"    12"_s;
        QTest::newRow("2 number behind four blanks")
            << e << u"Debe completar el campo Número"_s << u"mascara_0"_s;
        e = {};
        e.libro = u""_s;
        QTest::newRow("3 book") << e << u"Debe completar el campo Libro"_s << u"mascara_1"_s;
        e = {};
        e.tomo = u""_s;
        QTest::newRow("4 volume") << e << u"Debe completar el campo Tomo"_s << u"mascara_2"_s;
        e = {};
        // Six blanks fill the whole mask and still count as nothing typed.
        e.folio = u"      "_s;
        QTest::newRow("5 folio of blanks")
            << e << u"Debe completar el campo Folio"_s << u"mascara_3"_s;
        e = {};
        e.contract = u""_s;
        QTest::newRow("6 contract")
            << e << u"Debe completar el campo Contrato Social"_s << u"dia_1"_s;
        e = {};
        e.closing = u""_s;
        QTest::newRow("7 closing")
            << e << u"Debe completar el campo Cierre de Ejercicio, correctamente"_s
            << u"TDBMask1"_s;
        e = {};
        e.form = u""_s;
        QTest::newRow("8 legal form")
            << e << u"Debe completar el campo Naturaleza Jurídica"_s << u"DBCombo1"_s;
        e = {};
        // Nothing typed, one zero and two zeros share one message; the value goes into the row's
        // name so that the three can be told apart.
        for (const QString &duracion : {u""_s, u"0"_s, u"00"_s}) {
            e.duracion = duracion;
            QTest::addRow("9 duration '%s'", qPrintable(duracion))
                << e << u"El campo Duración en Años está incompleto o es igual 0"_s
                << u"mascara_4"_s;
        }
        e = {};
        // One day after the registration of 10/05/1990, the smallest difference that is refused.
        // The focus goes to the registration, not to the contract.
        e.contract = u"11051990"_s;
        QTest::newRow("10 contract after registration")
            << e
            << u"La fecha de inscripción en I.G.J debe ser mayor o igual a la de Contrato Social"_s
            << u"dia_0"_s;
    }
    void checks() {
        QFETCH(Entry, entry);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        // Opened on the agent without company data, so a field left out of the entry really is
        // empty and no stored value fills it.
        QVERIFY(fx.open(newOne));
        fill(entry);
        accept();
        // The title ends in a blank here, which sets the checks on accepting apart from the
        // refusals of the date fields, told under "Atención".
        EXPECT_MESSAGE(fx.messages, text, u"Atención "_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(fx.messages);
        QCOMPARE(fx.focused(), focus);
        // A masked field takes the correction from its first position.
        if (auto *masked = qobject_cast<MaskedField *>(QApplication::focusWidget()))
            QCOMPARE(masked->cursorPosition(), 0);
        QVERIFY(!fx.closed());
        // The first column of the block stands for the rest: a refused accept leaves the
        // registration date unset.
        QVERIFY(!fx.row(newOne).isPresent(f::fecha_insc));
        QVERIFY(fx.saved.isEmpty());
    }

    // Equal dates are accepted; the natural-person block is emptied by the
    // same save; the legal form is stored by its code.
    void savesTheCompanyAndEmptiesTheNaturalPerson() {
        QVERIFY(fx.open(person));
        Entry e;
        // Leading blanks are part of the number and are stored, while the blanks that fill up the
        // mask behind a value are not: the book is stored as "12".
        e.number = u"  5678"_s;
        fill(e);
        accept();
        EXPECT_NO_MESSAGE(fx.messages);
        QVERIFY(fx.closed());
        QCOMPARE(fx.saved, QStringList{person});
        const Record r = fx.row(person);
        QCOMPARE(r.text(f::fecha_insc), u"10/05/1990"_s);
        QCOMPARE(r.text(f::num_insc), u"  5678"_s);
        QCOMPARE(r.text(f::libro), u"12"_s);
        QCOMPARE(r.text(f::tomo), u"3"_s);
        QCOMPARE(r.text(f::folio), u"45"_s);
        QCOMPARE(r.text(f::fecha_contsoc), u"10/05/1990"_s);
        // Stored with its slash, although `value` gives only the digits.
        QCOMPARE(r.text(f::fecha_cierre_ejer), u"31/12"_s);
        QCOMPARE(r.text(f::natu_jurid), u"SRL"_s);
        QCOMPARE(r.text(f::duracion), u"50"_s);
        // Relies on the person columns standing together in the schema, from succession to sex;
        // the column's number is printed when one still holds a value.
        for (int c = f::sucesion; c <= f::sexo; ++c)
            QVERIFY2(!r.isPresent(c), qPrintable(QString::number(c)));

        // Opened again to see the code SRL become its text and the two leading blanks return to
        // their positions.
        QVERIFY(fx.open(person));
        QCOMPARE(form()->currentText(), u"SOCIEDAD DE RESPONSABILIDAD LIMITADA"_s);
        QCOMPARE(mask(0)->displayText(), u"  5678"_s);
        QCOMPARE(closing()->displayText(), u"31/12"_s);
    }

    // The closing check gets "" when nothing was typed and the whole "dd/mm"
    // otherwise.
    void closingDayAndMonth_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("after");
        const int info = int(MessageIcon::Information);
        const QString days = u"Error en Cantidad de días"_s;
        for (const QString &typed : {u"3112"_s, u"3004"_s, u"2802"_s, u"0101"_s})
            QTest::newRow(qPrintable(typed)) << typed << u""_s << u""_s << 0 << typed;
        // Leaving the field empty is not refused here; a missing closing day is only told on
        // accepting.
        QTest::newRow("nothing typed") << u""_s << u""_s << u""_s << 0 << u""_s;
        // A closing day has no year, so February counts 28 days and 29/02 is refused; the next
        // four are the 31st of a month of 30 days.
        for (const QString &typed :
             {u"2902"_s, u"3104"_s, u"3106"_s, u"3109"_s, u"3111"_s, u"3102"_s})
            QTest::newRow(qPrintable(typed)) << typed << days << u"Atención"_s << info << u""_s;
        // Days 00 and 32 are outside any month and get a message of their own, different from that
        // for a day its month doesn't have.
        for (const QString &typed : {u"0005"_s, u"3201"_s})
            QTest::newRow(qPrintable(typed))
                << typed << u"Error en día"_s << u"Atención"_s << info << u""_s;
        // Months 00 and 13, just outside 1 to 12 on either side.
        for (const QString &typed : {u"1500"_s, u"1513"_s})
            QTest::newRow(qPrintable(typed))
                << typed << u"Error en Mes"_s << u"Atención"_s << info << u""_s;
        QTest::newRow("day half typed")
            << u"5"_s << u"Debe ingresar una fecha válida"_s << u"Atención "_s
            << int(MessageIcon::Exclamation) << u"5"_s;
        QTest::newRow("month missing")
            << u"15"_s << u"Debe ingresar una fecha válida"_s << u"Atención "_s
            << int(MessageIcon::Exclamation) << u"15"_s;
    }
    void closingDayAndMonth() {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(QString, after);
        QVERIFY(fx.open(newOne));
        type(closing(), typed);
        leaveClosing();
        if (!text.isEmpty())
            EXPECT_MESSAGE(fx.messages, text, title, MessageIcon(icon));
        EXPECT_NO_MESSAGE(fx.messages);
        QCOMPARE(closing()->value(), after);
        // Without a message Enter moves on to the legal form; after one the focus is back on the
        // closing day.
        QCOMPARE(fx.focused(), text.isEmpty() ? u"DBCombo1"_s : u"TDBMask1"_s);
    }

    // "5_/12": a day with one position unfilled keeps its text and is not
    // stored, whether the field is left or the access key accepts from it.
    void partialDayIsNeverStored() {
        QVERIFY(fx.open(newOne));
        Entry e;
        // Left empty while the other fields are filled with valid values, so only the closing day
        // can stop the accept.
        e.closing = u""_s;
        fill(e);
        type(closing(), u"5"_s);
        // Position 3 is the first of the month, behind the slash, so "12" goes there and the
        // second position of the day stays unfilled.
        closing()->setCursorPosition(3);
        typeMore(closing(), u"12"_s);
        QCOMPARE(closing()->displayText(), u"5_/12"_s);
        leaveClosing();
        EXPECT_MESSAGE(fx.messages, u"Debe ingresar una fecha válida"_s, u"Atención "_s,
                       MessageIcon::Exclamation);
        QCOMPARE(fx.focused(), u"TDBMask1"_s);
        QCOMPARE(closing()->displayText(), u"5_/12"_s);
        // The same half typed day gets another message here than on leaving the field: the save
        // treats the closing as not filled in and returns false.
        QVERIFY(!fx.editor->graba()); // the access key accepts without leaving the field
        EXPECT_MESSAGE(fx.messages, u"Debe completar el campo Cierre de Ejercicio, correctamente"_s,
                       u"Atención "_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(fx.messages);
        QVERIFY(!fx.closed());
        QVERIFY(!fx.row(newOne).isPresent(f::fecha_cierre_ejer));
    }

    // 31/02 refused when the field is left for the accept button, which then
    // finds the closing empty.
    void refusedClosingThenAccept() {
        QVERIFY(fx.open(newOne));
        Entry e;
        // The field refuses 31/02 and is emptied, so the check on accepting reports a missing
        // closing as well: two messages, the field's first.
        e.closing = u"3102"_s;
        fill(e);
        accept();
        EXPECT_MESSAGE(fx.messages, u"Error en Cantidad de días"_s, u"Atención"_s,
                       MessageIcon::Information);
        EXPECT_MESSAGE(fx.messages, u"Debe completar el campo Cierre de Ejercicio, correctamente"_s,
                       u"Atención "_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(fx.messages);
        // Lets the focus settle on the closing day before it is compared.
        settle();
        QCOMPARE(fx.focused(), u"TDBMask1"_s);
        QVERIFY(!fx.closed());
    }

    void datesOutOfRange_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("told");
        // One day before the lowest date, 01/01/1851; the next row is one day after the highest,
        // 31/12/2001, and the last is the 31st of a month of 30 days.
        QTest::newRow("registration too early") << 0 << u"31121850"_s << u"Fecha fuera de rango"_s;
        QTest::newRow("contract too late") << 1 << u"01012002"_s << u"Fecha fuera de rango"_s;
        QTest::newRow("contract impossible") << 1 << u"31041990"_s << u"Fecha inválida"_s;
    }
    void datesOutOfRange() {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, told);
        QVERIFY(fx.open(complete));
        // The complete company has both dates, so there is a former value that the field must show
        // again after the refusal.
        const QString before = day(field)->displayText();
        type(day(field), typed);
        press(day(field), Qt::Key_Return);
        EXPECT_MESSAGE(fx.messages, told, u"Atención"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(fx.messages);
        QCOMPARE(day(field)->displayText(), before);
        // The lowest and highest dates pass.
        type(day(field), u"01011851"_s);
        press(day(field), Qt::Key_Return);
        // `1 - field` is the other date. With field 0 this puts the registration in 1851 and the
        // contract in 2001, an order that accepting would refuse; no message comes because leaving
        // a field looks only at its own range.
        type(day(1 - field), u"31122001"_s);
        press(day(1 - field), Qt::Key_Return);
        EXPECT_NO_MESSAGE(fx.messages);
    }

    void unknownLegalFormShowsNone() {
        // Put straight into the row, since the list has no entry with this code.
        fx.db().execute(u"UPDATE contri SET [natu_jurid] = 'XYZ' WHERE [nro_agente] = ?1"_s,
                        {complete});
        QVERIFY(fx.open(complete));
        QCOMPARE(form()->currentIndex(), -1);
        // The form is required, so an unknown code stops the accept until the user chooses one.
        accept();
        EXPECT_MESSAGE(fx.messages, u"Debe completar el campo Naturaleza Jurídica"_s,
                       u"Atención "_s, MessageIcon::Exclamation);
    }

    void enterOrder() {
        QVERIFY(fx.open(complete));
        const QStringList order{u"dia_0"_s,     u"mascara_0"_s, u"mascara_1"_s, u"mascara_2"_s,
                                u"mascara_3"_s, u"dia_1"_s,     u"TDBMask1"_s,  u"DBCombo1"_s,
                                u"mascara_4"_s, u"Command1_0"_s};
        // The stored company is valid throughout, so no field holds the focus back; the walk ends
        // on the accept button without pressing it.
        for (qsizetype i = 0; i + 1 < order.size(); ++i) {
            press(find(fx.editor, order[i]), Qt::Key_Return);
            QCOMPARE(fx.focused(), order[i + 1]);
        }
        EXPECT_NO_MESSAGE(fx.messages);
    }

    void deleteAsksThenEmptiesTheBlock() {
        QVERIFY(fx.open(complete));
        // No answer is prepared, and without a Yes the screen stays open with the fields and the
        // row as they were.
        click(button(2));
        EXPECT_QUESTION(fx.messages, u"Está seguro de Borrar ?"_s, u"Verificación"_s,
                        MessageIcon::Exclamation);
        QVERIFY(!fx.closed());
        QCOMPARE(day(0)->displayText(), u"10/05/1990"_s);
        QVERIFY(fx.row(complete).isPresent(f::fecha_insc));

        // Set before the click, because the question is answered while the click is still being
        // handled.
        fx.messages.answerNext(MessageAnswer::Yes);
        click(button(2));
        EXPECT_QUESTION(fx.messages, u"Está seguro de Borrar ?"_s, u"Verificación"_s,
                        MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(fx.messages);
        QVERIFY(fx.closed());
        const Record r = fx.row(complete);
        // Checks the block by its column numbers, from the registration date to the duration; the
        // signer's name belongs to another section and must survive.
        for (int c = f::fecha_insc; c <= f::duracion; ++c)
            QVERIFY(!r.isPresent(c));
        QCOMPARE(r.text(f::apenom_firmante), u"PEREZ JUAN"_s);

        // The emptied company opens like a new one, with the legal form again without a choice.
        QVERIFY(fx.open(complete));
        QCOMPARE(day(0)->displayText(), u"__/__/____"_s);
        QCOMPARE(mask(0)->displayText(), u"      "_s);
        QCOMPARE(closing()->displayText(), u"__/__"_s);
        QCOMPARE(form()->currentIndex(), -1);
        QCOMPARE(mask(4)->displayText(), u"__"_s);
    }

    void backLeavesTheRow() {
        QVERIFY(fx.open(complete));
        // Typed over the stored "12" and not accepted, so going back must leave the row's book as
        // it was, without asking.
        type(mask(1), u"99"_s);
        click(button(1));
        QVERIFY(fx.closed());
        EXPECT_NO_MESSAGE(fx.messages);
        QCOMPARE(fx.row(complete).text(f::libro), u"12"_s);
    }
};

QTEST_MAIN(TstPerjurid)
#include "tst_perjurid.moc"
