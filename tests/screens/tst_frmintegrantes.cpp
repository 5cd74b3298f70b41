/*
 * Drives the company members screen with clicks and keys and compares three things: the stored
 * rows, the grid and the entry fields. The fields follow the grid's current member while browsing;
 * Add or Modify switches to entry, and Accept checks, stores and returns to browsing, or reports a
 * message and stays in entry. Each test begins with a fresh database holding two agents, inserts
 * the members it needs, and then opens the screen, since the rows are expected to be there on
 * opening. Messages are recorded instead of shown, so expected ones are taken off the record and
 * the rest must be empty.
 */
#include "screens/FrmIntegrantes/FrmIntegrantes.h"
#include "store/Schema.h"
#include "support/GridScreenFixture.h"
#include "validation/fields/InputField.h"
#include "validation/fields/NumberField.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace f = reten::schema::rubroIV;

namespace {

// The agent whose members are on screen; the other one below proves that rules and rows stay
// within one agent.
const QString testAgent = u"011116"_s;
const QString otherAgent = u"022226"_s;

// The values are the indexes of the screen's buttons. They must stay contiguous from 0, because
// the tool tip check loops from StreetSearch to Back and uses them as list positions.
enum Button { StreetSearch = 0, Add = 1, Modify = 2, Delete = 3, Accept = 4, Cancel = 5, Back = 6 };

// One member as typed: the eight texts (Text1_0..7), the three numbers
// (TDBNumber1_0..2, empty when not typed) and the document type shown.
struct Partner {
    // In field order: name, street, apartment, postal code, locality, province, position,
    // faculties.
    QStringList texts;
    // Door, floor and document number, kept as text so that an empty one or one with leading zeros
    // can be typed.
    QStringList numbers;
    QString tipo = u"D.N.I."_s;
};

// A member that passes every check, in mixed case so that the stored upper case is seen to come
// from the screen.
Partner perez() {
    return {{u"Perez Juan"_s, u"Av. de Mayo"_s, u"b"_s, u"1084"_s, u"Capital Federal"_s,
             u"Buenos Aires"_s, u"Presidente"_s, u"01"_s},
            {u"575"_s, u"3"_s, u"20123456"_s}};
}

// A stored member: values in table order without the agent number.
QVariantList saved(const QString &name, qlonglong document, const QVariant &dpto = {},
                   const QString &tipodoc = u"DNI"_s) {
    // The two null values are the floor and the province. The order is the table's, not that of
    // the fields: door and floor come before the apartment, and the document type before its
    // number.
    return {name,       u"FLORIDA"_s, 100,      QVariant(), dpto,   u"1005"_s, u"CAPITAL FEDERAL"_s,
            QVariant(), tipodoc,      document, u"SOCIO"_s, u"01"_s};
}

} // namespace

Q_DECLARE_METATYPE(Partner)

// The company members screen driven as the user drives it, over a real
// database with its streets and ten faculties.
class TstFrmIntegrantes : public QObject, public GridScreenFixture<FrmIntegrantes> {
    Q_OBJECT

  public:
    TstFrmIntegrantes() : GridScreenFixture({Add, Modify, Delete, Accept, Cancel, Back}) {}

  private:
    QVector<StoredRow> stored(const QString &agent = testAgent) {
        return storedRows(tables::rubroIV(), agent);
    }
    // Names in the order of the stored rows, which lets a test check both who is stored and in
    // which order.
    QStringList storedNames(const QString &agent = testAgent) {
        QStringList names;
        for (const StoredRow &row : stored(agent))
            names << row.record.text(f::ape_nom);
        return names;
    }
    void open(const QString &agent = testAgent) { QVERIFY(openScreen(agent)); }
    // The window is active again once a lookup is gone.
    void backToScreen() {
        // Focus checks need this: with no active window the application reports no focus widget.
        // Activation may arrive later, so it is waited for.
        settle();
        editor->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), editor.data());
    }

    TextField *text(int index) {
        return find<TextField>(editor, u"Text1_"_s + QString::number(index));
    }
    NumberField *number(int index) {
        return find<NumberField>(editor, u"TDBNumber1_"_s + QString::number(index));
    }
    QComboBox *tipo() { return find<QComboBox>(editor, "Combo1"); }
    // What the fields show: the eight texts, the three numbers, the type.
    QStringList fields() {
        // Twelve entries: eight texts, three numbers and the type last. Tests that compare the
        // whole list depend on this order.
        QStringList values;
        for (int i = 0; i < 8; ++i)
            values << text(i)->text();
        for (int i = 0; i < 3; ++i)
            values << number(i)->text();
        return values << tipo()->currentText();
    }
    static QStringList fieldsOf(const Partner &partner) {
        return QStringList(partner.texts) << partner.numbers << partner.tipo;
    }
    // Types every field, empty values included, so that nothing is left over from what the field
    // showed before.
    void fill(const Partner &partner) {
        for (int i = 0; i < partner.texts.size(); ++i)
            type(text(i), partner.texts.at(i));
        for (int i = 0; i < partner.numbers.size(); ++i)
            type(number(i), partner.numbers.at(i));
        // The type is chosen from the list only when it differs from the one shown.
        if (tipo()->currentText() != partner.tipo)
            choose(tipo(), partner.tipo);
    }
    // Whether the member was accepted is left to the caller to check, since several tests expect a
    // refusal or an error.
    void add(const Partner &partner) {
        click(button(Add));
        fill(partner);
        click(button(Accept));
    }
    // Chooses faculty codes in the lookup opened by Command2; an empty code
    // closes it with Esc.
    void chooseFaculty(const QString &code) {
        // Set up before the click, because the lookup is modal and has to be answered while it is
        // open.
        OnNextModal driver([&](QDialog *dialog) {
            auto *box = find<QLineEdit>(dialog, "Text1");
            if (code.isEmpty()) {
                press(box, Qt::Key_Escape);
                return;
            }
            // Typing the code takes the lookup grid to that faculty; Return in the grid then
            // chooses it.
            type(box, code);
            press(find<QTableView>(dialog, "DBGrid1"), Qt::Key_Return);
        });
        click(find<QPushButton>(editor, "Command2"));
        // Fails if the button opened no dialog, in which case the lambda would never have been
        // called.
        QVERIFY(driver.ran());
        backToScreen();
    }

  private slots:
    void initTestCase() { QVERIFY(createModel()); }
    // Both agents exist in every test, so a member can be given to the other one without further
    // preparation.
    void init() { QVERIFY(freshDatabase({testAgent, otherAgent})); }
    void cleanup() { closeScreen(); }

    void screenAsOpened() {
        open();
        QCOMPARE(editor->windowTitle(), u"Rubro IV:Integrantes de la Sociedad"_s);
        const QStringList tips{u"Nomenclador de calles Capital Federal"_s,
                               u"Agregar un Integrante"_s,
                               u"Modificar un Integrante de la Grilla"_s,
                               u"Elilinar un Integrante de la Grilla"_s,
                               u"Aceptar los Cambios"_s,
                               u"Cancelar los Cambios"_s,
                               u"Volver a la Pantalla inicial"_s};
        // The tips are listed in the order of the Button values, so the enum value serves as
        // index.
        for (int i = StreetSearch; i <= Back; ++i)
            QCOMPARE(button(i)->toolTip(), tips.at(i));
        QStringList captions;
        for (int column = 0; column < grid()->model()->columnCount(); ++column)
            captions << grid()->model()->headerData(column, Qt::Horizontal).toString();
        // The agent number is column 0, which is why shown(1) in the other tests reads the names.
        QCOMPARE(captions, (QStringList{u"Nro Agente"_s, u"Apellido y Nombre"_s, u"Nombre Calle"_s,
                                        u"Nro. "_s, u"P."_s, u"D."_s, u"C. Pos."_s, u"Localidad"_s,
                                        u"Provincia"_s, u"Tipo Doc."_s, u"Nro. Doc."_s, u"Cargo"_s,
                                        u"Facultad"_s}));
        QStringList items;
        for (int i = 0; i < tipo()->count(); ++i)
            items << tipo()->itemText(i);
        QCOMPARE(items, (QStringList{u"D.N.I."_s, u"Cédula Identidad"_s, u"Pasaporte"_s, u"L.E."_s,
                                     u"L.C."_s}));
        QVERIFY(!tipo()->isEditable());

        QList<int> lengths;
        for (int i = 0; i < 8; ++i)
            lengths << text(i)->maxLength();
        // The last length, 32, is the limit the faculty codes run into in facultiesLookup.
        QCOMPARE(lengths, (QList<int>{30, 30, 2, 5, 20, 20, 30, 32}));
        QList<qint64> maximum;
        for (int i = 0; i < 3; ++i)
            maximum << number(i)->maximum();
        // The largest values with five, two and eight digits, for door, floor and document.
        QCOMPARE(maximum, (QList<qint64>{99999, 99, 99999999}));
        for (int i : {2, 3})
            QVERIFY(text(i)->alignment() & Qt::AlignRight);
        // Browsing with no member: only add and back; the fields disabled.
        QVERIFY(button(Add)->isEnabled() && button(Back)->isEnabled());
        // Modify and Delete need a current member, and this agent has none yet.
        QVERIFY(!button(Modify)->isEnabled() && !button(Delete)->isEnabled());
        QVERIFY(!text(0)->isEnabled() && !button(StreetSearch)->isEnabled());
        QCOMPARE(tipo()->currentText(), u"D.N.I."_s);
    }

    // Accepted: every text in upper case, the list text as its code, quotes
    // and % kept as typed.
    void addStoresTheMember() {
        open();
        Partner partner = perez();
        // Quotes and % have a meaning in SQL. They must arrive as plain characters, which a
        // statement pasted together from the typed text would not ensure.
        partner.texts[0] = u"o'brien \"el 100%\""_s;
        partner.tipo = u"Pasaporte"_s;
        click(button(Add));
        // Add puts the cursor in the name, ready for typing.
        QCOMPARE(QApplication::focusWidget(), text(0));
        fill(partner);
        click(button(Accept));
        EXPECT_NO_MESSAGE(messages);
        const QVector<StoredRow> rows = stored();
        QCOMPARE(rows.size(), 1);
        // The row in table order, agent number first. Door, floor and document come back as
        // numbers, the position follows the document, and "Pasaporte" is stored as its code
        // PASAPO.
        QCOMPARE(rows.first().record.values(),
                 (Row{testAgent, u"O'BRIEN \"EL 100%\""_s, u"AV. DE MAYO"_s, 575, 3, u"B"_s,
                      u"1084"_s, u"CAPITAL FEDERAL"_s, u"BUENOS AIRES"_s, u"PASAPO"_s, 20123456,
                      u"PRESIDENTE"_s, u"01"_s}));
        // A successful Accept ends the entry; the new member is in the grid and can be modified or
        // deleted at once.
        QCOMPARE(editor->state(), GridEditor::State::Browsing);
        QCOMPARE(shown(1), QStringList{u"O'BRIEN \"EL 100%\""_s});
        // The fields show the member saved.
        QCOMPARE(text(0)->text(), u"O'BRIEN \"EL 100%\""_s);
        QVERIFY(button(Modify)->isEnabled() && button(Delete)->isEnabled());
    }

    // Floor, apartment and province may stay empty.
    void optionalFields() {
        open();
        Partner partner = perez();
        partner.texts[2].clear();
        partner.texts[5].clear();
        partner.numbers[1].clear();
        add(partner);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(stored().size(), 1);
        const Record row = stored().first().record; // a copy: stored() is a temporary
        // An empty floor is stored as null, not as 0. For the two texts below, the comparison is
        // just with empty text.
        QVERIFY(!row.isPresent(f::piso));
        QCOMPARE(row.text(f::dpto), QString());
        QCOMPARE(row.text(f::provincia), QString());
    }

    // The eight checks in order: with field `order` and every later one
    // missing, the message names field `order` and it gets the focus.
    void requiredFields_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("focus");
        QTest::newRow("1 name") << 1 << u"Nombre y Apellido"_s << u"Text1_0"_s;
        QTest::newRow("2 street") << 2 << u"Domicilio"_s << u"Text1_1"_s;
        QTest::newRow("3 door") << 3 << u"N° Puerta"_s << u"TDBNumber1_0"_s;
        QTest::newRow("4 postal code") << 4 << u"C. Postal"_s << u"Text1_3"_s;
        QTest::newRow("5 locality") << 5 << u"Localidad"_s << u"Text1_4"_s;
        QTest::newRow("6 document") << 6 << u"Número Doc."_s << u"TDBNumber1_2"_s;
        QTest::newRow("7 position") << 7 << u"Cargo que Ocupa"_s << u"Text1_6"_s;
        QTest::newRow("8 faculties") << 8 << u"Facultad"_s << u"Text1_7"_s;
    }
    void requiredFields() {
        QFETCH(int, order);
        QFETCH(QString, name);
        QFETCH(QString, focus);
        // The fields of the checks in order, each with a missing value (a
        // number is missing when 0 or empty; blanks are no text).
        const QList<std::pair<QString, QString>> checked{
            {u"Text1_0"_s, u"  "_s}, {u"Text1_1"_s, u""_s}, {u"TDBNumber1_0"_s, u"0"_s},
            {u"Text1_3"_s, u""_s},   {u"Text1_4"_s, u""_s}, {u"TDBNumber1_2"_s, u""_s},
            {u"Text1_6"_s, u""_s},   {u"Text1_7"_s, u""_s}};
        open();
        click(button(Add));
        fill(perez());
        // Blanks the field under test and all later ones. With order 4 the name, street and door
        // stay filled, while postal code, locality, document, position and faculties are missing;
        // the message must name "C. Postal", so a check made out of turn would show up as another
        // name.
        for (int i = order - 1; i < checked.size(); ++i)
            type(find<QLineEdit>(editor, checked.at(i).first), checked.at(i).second);
        click(button(Accept));
        // Takes the one expected message off the record. The check after it then proves that the
        // first missing field ended the checking, with no further messages.
        EXPECT_MESSAGE(messages, u"Debe Completar el Campo: "_s + name, u"Atención  "_s,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // The refusal keeps the entry open, so that the missing field can be filled in and
        // accepted again.
        QCOMPARE(editor->state(), GridEditor::State::Entry);
        QVERIFY(stored().isEmpty());
    }

    // A document number is the agent's own member's, compared as a number;
    // another agent's member may have it.
    void duplicateOnAdd_data() {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<qlonglong>("existing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same agent") << testAgent << 20123456LL << u"20123456"_s << true;
        // 00123456 typed and 123456 stored are the same number, though different as texts.
        QTest::newRow("leading zeros") << testAgent << 123456LL << u"00123456"_s << true;
        QTest::newRow("another number") << testAgent << 20123456LL << u"20123457"_s << false;
        QTest::newRow("another agent") << otherAgent << 20123456LL << u"20123456"_s << false;
    }
    void duplicateOnAdd() {
        QFETCH(QString, owner);
        QFETCH(qlonglong, existing);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        insertRubroIV(db(), owner, saved(u"GOMEZ ANA"_s, existing));
        // A second member in the grid, so that moving to the one with the duplicate number is a
        // visible step.
        insertRubroIV(db(), testAgent, saved(u"LOPEZ LUIS"_s, 30111222));
        open();
        // Puts the grid on the last row. In the refused cases that is LOPEZ LUIS in row 1, and the
        // refusal must move it to GOMEZ ANA in row 0.
        clickRow(grid(), grid()->model()->rowCount() - 1);
        Partner partner = perez();
        partner.numbers[2] = typed;
        add(partner);
        if (!refused) {
            EXPECT_NO_MESSAGE(messages);
            // With the existing member under the same agent there are GOMEZ, LOPEZ and the new
            // one, 3 rows. When it belongs to the other agent, LOPEZ and the new one make 2.
            QCOMPARE(stored().size(), owner == testAgent ? 3 : 2);
            return;
        }
        EXPECT_MESSAGE(messages, u"      Alta Rechazada: SOCIO EXISTENTE!!!!"_s, u"ERROR "_s,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(storedNames(), (QStringList{u"GOMEZ ANA"_s, u"LOPEZ LUIS"_s}));
        // The typed member is not lost: the screen stays in entry, with the cursor back in the
        // name.
        QCOMPARE(editor->state(), GridEditor::State::Entry);
        QCOMPARE(QApplication::focusWidget(), text(0));
        // The grid shows the member that has the number.
        QCOMPARE(grid()->currentIndex().row(), 0);
    }

    // Modifying checks the number only when it changed. Two members share a
    // number stored by another program: keeping it is accepted all the same.
    void duplicateOnModify_data() {
        // The member modified is B, whose number 22222222 is also that of C. Just the second row
        // types a number that belongs to someone else and differs from B's own.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("unchanged, shared") << u"22222222"_s << false;
        QTest::newRow("another member's") << u"11111111"_s << true;
        QTest::newRow("a new number") << u"33333333"_s << false;
    }
    void duplicateOnModify() {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        insertRubroIV(db(), testAgent, saved(u"A"_s, 11111111));
        insertRubroIV(db(), testAgent, saved(u"B"_s, 22222222));
        insertRubroIV(db(), testAgent, saved(u"C"_s, 22222222));
        open();
        // Row 1 is B; the rows stand in the order they were inserted.
        clickRow(grid(), 1);
        click(button(Modify));
        QCOMPARE(text(0)->text(), u"B"_s);
        type(number(2), typed);
        // A second change, so that the "unchanged" case still has something to store and can be
        // seen to have been saved.
        type(text(6), u"Gerente"_s);
        click(button(Accept));
        QVector<qlonglong> documents;
        // A missing number would appear as -1, which no member here has.
        for (const StoredRow &row : stored())
            documents << row.record.integer(f::nrodoc).value_or(-1);
        if (!refused) {
            EXPECT_NO_MESSAGE(messages);
            QCOMPARE(documents, (QVector<qlonglong>{11111111, typed.toLongLong(), 22222222}));
            QCOMPARE(stored().at(1).record.text(f::cargo_ocupa), u"GERENTE"_s);
            return;
        }
        EXPECT_MESSAGE(messages, u"Modificación Rechazada: SOCIO EXISTENTE!!!!"_s, u"ERROR "_s,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(documents, (QVector<qlonglong>{11111111, 22222222, 22222222}));
        // The grid has moved to A, the owner of 11111111, while the entry still belongs to B.
        QCOMPARE(grid()->currentIndex().row(), 0);
        QCOMPARE(editor->state(), GridEditor::State::Entry);
        // The member being modified is still the one accepted afterwards.
        type(number(2), u"44444444"_s);
        click(button(Accept));
        EXPECT_NO_MESSAGE(messages);
        // The number goes to row 1 although the grid stands on row 0. The screen must remember the
        // member being modified apart from the grid's current row, or A would be overwritten.
        QCOMPARE(stored().at(1).record.integer(f::nrodoc).value_or(-1), 44444444LL);
        QCOMPARE(stored().at(0).record.integer(f::nrodoc).value_or(-1), 11111111LL);
    }

    // Faculty codes accumulate, joined by " - ", up to 32 characters.
    void facultiesLookup() {
        open();
        click(button(Add));
        // The first lookup is driven by hand, to check the dialog's captions and its ten rows and
        // to choose by double click; chooseFaculty covers the keyboard way.
        OnNextModal driver([&](QDialog *dialog) {
            QCOMPARE(dialog->objectName(), u"facultades"_s);
            QCOMPARE(dialog->windowTitle(), u"Tabla General de Facultades"_s);
            auto *lookupGrid = find<QTableView>(dialog, "DBGrid1");
            QCOMPARE(lookupGrid->model()->rowCount(), 10);
            QCOMPARE(lookupGrid->model()->headerData(0, Qt::Horizontal).toString(), u"Cod."_s);
            QCOMPARE(lookupGrid->model()->headerData(1, Qt::Horizontal).toString(),
                     u"Descripción"_s);
            doubleClickRow(lookupGrid, 0);
        });
        click(find<QPushButton>(editor, "Command2"));
        QVERIFY(driver.ran());
        backToScreen();
        QCOMPARE(text(7)->text(), u"01"_s);
        chooseFaculty(u"03"_s);
        QCOMPARE(text(7)->text(), u"01 - 03"_s);
        // The empty code closes the lookup with Esc, which must leave the codes as they were.
        chooseFaculty(QString());
        QCOMPARE(text(7)->text(), u"01 - 03"_s);
        EXPECT_NO_MESSAGE(messages);

        // 27 characters take one more code (32), not two.
        type(text(7), u"01 - 02 - 03 - 04 - 05 - 06"_s);
        // Each further code takes five characters, the three of " - " and two digits: 27 + 5 = 32,
        // just within the limit.
        chooseFaculty(u"07"_s);
        QCOMPARE(text(7)->text(), u"01 - 02 - 03 - 04 - 05 - 06 - 07"_s);
        EXPECT_NO_MESSAGE(messages);
        // 32 + 5 = 37 would be too long. The code is refused as a whole, with a message, and the
        // field keeps its text instead of being cut.
        chooseFaculty(u"08"_s);
        EXPECT_MESSAGE(messages,
                       u"No se puede agregar la facultad 08: el campo Facultades admite hasta "
                       u"32 caracteres"_s,
                       u"Atención  "_s, MessageIcon::Exclamation);
        QCOMPARE(text(7)->text(), u"01 - 02 - 03 - 04 - 05 - 06 - 07"_s);
    }

    // The street lookup writes the street, its postal code and the locality.
    void streetLookup() {
        open();
        click(button(Add));
        // Types a street name in the lookup and accepts with its button, without touching the
        // grid.
        OnNextModal driver([&](QDialog *dialog) {
            type(find<QLineEdit>(dialog, "Text1"), u"ACASSUSO"_s);
            click(find<QPushButton>(dialog, "Command1_0"));
        });
        click(button(StreetSearch));
        QVERIFY(driver.ran());
        backToScreen();
        QCOMPARE(text(1)->text(), u"ACASSUSO"_s);
        QCOMPARE(text(3)->text(), u"1408"_s);
        QCOMPARE(text(4)->text(), u"CAPITAL FEDERAL"_s);
        // The door number is the next thing to type, so the focus goes there. The editor's own
        // focus widget is asked, which does not depend on the window being active.
        QCOMPARE(editor->focusWidget(), number(0));
    }

    // Text fields select their text on entry and are upper-cased when left;
    // Enter in the street skips the lookup button.
    void keys() {
        open();
        click(button(Add));
        type(text(1), u"av. de mayo"_s);
        // Enter leaves the street, which triggers the upper-casing, and goes straight to the door
        // number.
        press(text(1), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), number(0));
        QCOMPARE(text(1)->text(), u"AV. DE MAYO"_s);
        press(number(0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), number(1));
        // The tab reason makes this count as entering by keyboard, the case in which the text is
        // to be selected.
        text(1)->setFocus(Qt::TabFocusReason);
        QCOMPARE(text(1)->selectedText(), u"AV. DE MAYO"_s);
        // Adds to the field key by key. The letter is refused and the digits around it are kept:
        // 12a3 gives 123.
        typeMore(number(2), u"12a3"_s);
        QCOMPARE(number(2)->text(), u"123"_s);
    }

    // The list text is shown, the code stored; they come back alike.
    void documentTypes_data() {
        // The codes are not all a plain shortening: the dots of D.N.I. go, those of L.E. and L.C.
        // stay.
        QTest::addColumn<QString>("listText");
        QTest::addColumn<QString>("code");
        QTest::newRow("D.N.I.") << u"D.N.I."_s << u"DNI"_s;
        QTest::newRow("Cédula") << u"Cédula Identidad"_s << u"C IDEN"_s;
        QTest::newRow("Pasaporte") << u"Pasaporte"_s << u"PASAPO"_s;
        QTest::newRow("L.E.") << u"L.E."_s << u"L.E."_s;
        QTest::newRow("L.C.") << u"L.C."_s << u"L.C."_s;
    }
    void documentTypes() {
        QFETCH(QString, listText);
        QFETCH(QString, code);
        open();
        Partner partner = perez();
        partner.tipo = listText;
        add(partner);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(stored().first().record.text(f::tipodoc), code);
        // The screen is closed and opened again so that the type comes from the stored code, not
        // from what the list still showed. It is checked while browsing and again after Modify.
        delete editor.data();
        open();
        QCOMPARE(tipo()->currentText(), listText);
        click(button(Modify));
        QCOMPARE(tipo()->currentText(), listText);
    }

    // Browsing, the fields show the grid's current member; a null column
    // shows empty, a code the list lacks leaves it at its first text.
    void fieldsFollowTheGrid() {
        insertRubroIV(db(), testAgent, saved(u"GOMEZ ANA"_s, 20123456, u"B"_s, u"L.C."_s));
        // No apartment, and a type code that is not in the list. Both must replace what the first
        // member showed, not leave its "B" and "L.C." standing.
        insertRubroIV(db(), testAgent, saved(u"LOPEZ LUIS"_s, 30111222, {}, u"XX"_s));
        open();
        // In the order of fields(): the eight texts with the null province empty, then door 100,
        // the null floor empty, the document and the type.
        QCOMPARE(fields(), (QStringList{u"GOMEZ ANA"_s, u"FLORIDA"_s, u"B"_s, u"1005"_s,
                                        u"CAPITAL FEDERAL"_s, u""_s, u"SOCIO"_s, u"01"_s, u"100"_s,
                                        u""_s, u"20123456"_s, u"L.C."_s}));
        QVERIFY(!text(0)->isEnabled());
        clickRow(grid(), 1);
        QCOMPARE(text(0)->text(), u"LOPEZ LUIS"_s);
        QCOMPARE(text(2)->text(), u""_s);
        QCOMPARE(tipo()->currentText(), u"D.N.I."_s);
        // Moving by key must update the fields as a click does.
        press(grid(), Qt::Key_Up);
        QCOMPARE(text(2)->text(), u"B"_s);
    }

    // Cancel during add: the typed member is dropped and the grid's
    // current member shown again.
    void cancelDuringAdd() {
        insertRubroIV(db(), testAgent, saved(u"GOMEZ ANA"_s, 20123456, u"B"_s));
        open();
        // The fields as they show GOMEZ ANA, to be found again after cancelling.
        const QStringList before = fields();
        click(button(Add));
        // Add empties the eight texts and three numbers, 11 in all, and puts the type back to the
        // first in the list.
        QCOMPARE(fields(), (QStringList(11, QString()) << u"D.N.I."_s));
        fill(perez());
        click(button(Cancel));
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(fields(), before);
        QCOMPARE(editor->state(), GridEditor::State::Browsing);
        QCOMPARE(storedNames(), QStringList{u"GOMEZ ANA"_s});
    }

    // The second column holds the names that must remain, both in the table and in the grid.
    void deleteAsks_data() {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("ok") << MessageAnswer::Ok << QStringList{u"GOMEZ ANA"_s};
        QTest::newRow("cancel") << MessageAnswer::Cancel
                                << QStringList{u"GOMEZ ANA"_s, u"LOPEZ LUIS"_s};
    }
    void deleteAsks() {
        QFETCH(MessageAnswer, answer);
        QFETCH(QStringList, left);
        insertRubroIV(db(), testAgent, saved(u"GOMEZ ANA"_s, 20123456));
        insertRubroIV(db(), testAgent, saved(u"LOPEZ LUIS"_s, 30111222));
        open();
        clickRow(grid(), 1);
        // Set before the click, because the question is asked and answered while the click is
        // being handled.
        messages.answerNext(answer);
        click(button(Delete));
        EXPECT_OK_CANCEL(messages, u"Está Seguro de Borrar ?"_s, u"Atención"_s,
                         MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(storedNames(), left);
        QCOMPARE(shown(1), left);
        // The fields show the member the grid is on now.
        QCOMPARE(text(0)->text(), left.last());
    }

    // Another program holds the write lock: the numbered report, nothing
    // stored, the entry kept for a retry.
    void databaseFailureKeepsTheRows() {
        // Her document number differs from the one typed below, so the duplicate check cannot be
        // what stops the entry.
        insertRubroIV(db(), testAgent, saved(u"GOMEZ ANA"_s, 30111222));
        open();
        // Without a waiting time the write fails at once instead of holding up the test until the
        // lock is given up.
        db().setBusyTimeout(0);
        auto other = Database::open(db().path(), testKey);
        // Held through a pointer so that the lock can be released in the middle of the test, while
        // the second connection stays open.
        auto lock = std::make_unique<Transaction>(*other);
        add(perez());
        QCOMPARE(messages.shown.size(), 1);
        // Just the start with the error number is compared; the wording after it is left open.
        QVERIFY2(messages.last().text.startsWith(u"N° de error 3260: "_s),
                 qPrintable(messages.last().text));
        QCOMPARE(messages.last().title, u"ERROR"_s);
        // Empties the record, so that the check after the retry sees new messages alone.
        messages.clear();
        // Ends the other transaction and with it the lock. It was still held during the failed
        // Accept, so the rows read next show that nothing was stored.
        lock.reset();
        QCOMPARE(storedNames(), QStringList{u"GOMEZ ANA"_s});
        QCOMPARE(shown(1), QStringList{u"GOMEZ ANA"_s});
        QCOMPARE(editor->state(), GridEditor::State::Entry);
        // Accepts again without typing anything: PEREZ JUAN can be stored now only because the
        // failed attempt kept the entry.
        click(button(Accept));
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(storedNames(), (QStringList{u"GOMEZ ANA"_s, u"PEREZ JUAN"_s}));
    }
};

// Starts a full widget application, which the screen, its dialogs and the focus checks need.
QTEST_MAIN(TstFrmIntegrantes)
#include "tst_frmintegrantes.moc"
