/*
 * Drives the screen for an agent's activities, with its code lookup dialog, and compares fields,
 * grid, messages and the rubroII rows. Rows are inserted before open(); the tests then type a
 * code, which Enter looks up among the activities, and a date, and press Accept. A code that is
 * not known opens a modal dialog on Enter, so a driver for it has to be set up before the key is
 * pressed. The stored rows are compared by id where it matters which row was changed, and by value
 * otherwise.
 */
#include "screens/Actividad_Secundaria/Actividad_Secundaria.h"
#include "store/Schema.h"
#include "support/GridScreenFixture.h"
#include "validation/fields/MaskedField.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace f = reten::schema::rubroII;

namespace {

const QString testAgent = u"011116"_s;
const QString otherAgent = u"022226"_s;

// Has 80 characters, more than the 58 that are stored, and so shows where the description is cut.
const QString panaderia =
    u"Elaboración industrial de productos de panadería, excepto galletitas y bizcochos"_s;

// The buttons by their element in the screen's control array.
enum Button { Back = 1, Cancel = 2, Accept = 3, Delete = 4, Modify = 5, Add = 6 };

} // namespace

// The gross-income activities screen driven as the user drives it, over a
// real database with the 958 activities.
class TstActividadSecundaria : public QObject, public GridScreenFixture<Actividad_Secundaria> {
    Q_OBJECT

  public:
    // The strings expected from usable() list the enabled buttons in this order.
    TstActividadSecundaria() : GridScreenFixture({Add, Modify, Delete, Accept, Cancel, Back}) {}

  private:
    // Taken by code, as the grid shows them, so that the tests can pair the two: the row clicked
    // as 1 in the grid is stored()[1] here.
    QVector<StoredRow> stored(const QString &agent = testAgent) {
        return storedRows(tables::rubroII(), agent, {f::CodigoActividad});
    }
    // Leaves the ids out, for tests that state the whole expected content of the table.
    QVector<Row> storedValues(const QString &agent = testAgent) { return valuesOf(stored(agent)); }
    // Bypasses the screen, so the description has to be given the way the screen would store it,
    // with its closing blank: "Reaseguros ".
    void addStored(const QString &code, const QString &description, const QString &date,
                   const QString &agent = testAgent) {
        insertRubroII(db(), agent, {code, description, date});
    }
    void open(const QString &agent = testAgent) { QVERIFY(openScreen(agent)); }

    MaskedField *code() { return find<MaskedField>(editor, "TDBMask1"); }
    DateField *date() { return find<DateField>(editor, "TDBDate1"); }
    QLabel *description() { return find<QLabel>(editor, "Text1_1"); }
    // What the user can use: the enabled buttons, "grid" and "fields" (the
    // code, its lookup button and the date).
    QString usable() { return usableWith({code(), button(0), date()}); }
    // The code is read as its value, which is empty when nothing was typed; the date as displayed,
    // so that an empty one reads __/__/____.
    QStringList entry() { return {code()->value(), description()->text(), date()->displayText()}; }
    // Types the code and looks it up with Enter (a known code: no lookup).
    void enterCode(const QString &typed) {
        type(code(), typed);
        // With a code that is not known this opens the modal lookup, and the press does not return
        // until it is closed. Such a test needs an OnNextModal in place beforehand.
        press(code(), Qt::Key_Return);
    }
    // For known codes. It leaves the outcome to the caller: after a refusal the screen is still in
    // the Entry state, and Add cannot be used again.
    void add(const QString &typed, const QString &dateDigits) {
        click(button(Add));
        enterCode(typed);
        type(date(), dateDigits);
        click(button(Accept));
    }

  private slots:
    void initTestCase() { QVERIFY(createModel()); }
    // Runs before each row of a data table as well, so every case starts without stored
    // activities.
    void init() { QVERIFY(freshDatabase({testAgent, otherAgent})); }
    void cleanup() { closeScreen(); }

    void screenAndButtons() {
        open();
        QCOMPARE(editor->windowTitle(), u"Actividad Ingresos Brutos"_s);
        const QStringList tips{u"Agregar Actividad Secundaria"_s,
                               u"Modificar un Registro de la Grilla"_s,
                               u"Eliminar un Registro de la Grilla"_s,
                               u"Aceptar los Cambios"_s,
                               u"Cancelar los Cambios"_s,
                               u"Volver a la Pantalla Inicial"_s};
        // Counts from Add, 6, with tips.at(0), down to Back, 1, with tips.at(5); the lookup button
        // 0 is not among them.
        for (int i = Add; i >= Back; --i)
            QCOMPARE(button(i)->toolTip(), tips.at(Add - i));
        QStringList captions;
        for (int column = 0; column < grid()->model()->columnCount(); ++column)
            captions << grid()->model()->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(captions, (QStringList{u"Nro Insc"_s, u"Cód. Act."_s, u"Descripción"_s,
                                        u"Fec de Inicio"_s}));
    }

    void gridShowsTheAgentsActivitiesByCode() {
        // Inserted with the higher code first, so that the order expected below cannot come from
        // the order of insertion.
        addStored(u"652000"_s, u"Reaseguros "_s, u"01/02/1995"_s);
        addStored(u"014910"_s, u"Apicultura "_s, u"03/04/1990"_s);
        addStored(u"014910"_s, u"Apicultura "_s, u"03/04/1990"_s, otherAgent);
        open();
        // Two rows and not three: the other agent holds the same code, and that row must not
        // appear.
        QCOMPARE(shown(0), (QStringList{u"01111-6"_s, u"01111-6"_s}));
        QCOMPARE(shown(1), (QStringList{u"014910"_s, u"652000"_s}));
        QCOMPARE(shown(3), (QStringList{u"03/04/1990"_s, u"01/02/1995"_s}));
    }

    void states_data() {
        // Any number above 0 makes states() insert one row, which is enough for Modify and Delete
        // to be enabled.
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no activity") << 0 << u""_s << u"Add Back grid"_s;
        QTest::newRow("activities") << 1 << u""_s << u"Add Modify Delete Back grid"_s;
        QTest::newRow("adding") << 0 << u"add"_s << u"Accept Cancel fields"_s;
        QTest::newRow("modifying") << 1 << u"modify"_s << u"Accept Cancel fields"_s;
        QTest::newRow("after the first add")
            << 0 << u"add accept"_s << u"Add Modify Delete Back grid"_s;
        // Cancelling leaves the grid as empty as before, so Modify and Delete stay disabled, in
        // contrast to the accepted entry above.
        QTest::newRow("add cancelled") << 0 << u"add cancel"_s << u"Add Back grid"_s;
        QTest::newRow("last one deleted") << 1 << u"delete"_s << u"Add Back grid"_s;
    }
    void states() {
        QFETCH(int, rows);
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        if (rows > 0)
            addStored(u"652000"_s, u"Reaseguros "_s, u"01/02/1995"_s);
        open();
        for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts)) {
            if (step == u"add"_s) {
                click(button(Add));
                QCOMPARE(QApplication::focusWidget(), code());
                // A known code, so Enter fills in the description without opening the lookup,
                // which nothing here would close.
                enterCode(u"014910"_s);
                type(date(), u"15031995"_s);
            } else if (step == u"modify"_s) {
                click(button(Modify));
                QCOMPARE(QApplication::focusWidget(), code());
            } else if (step == u"accept"_s) {
                click(button(Accept));
            } else if (step == u"cancel"_s) {
                click(button(Cancel));
            } else if (step == u"delete"_s) {
                // Laid ready before the click, because the question is asked and answered while
                // the click is handled.
                messages.answerNext(MessageAnswer::Yes);
                click(button(Delete));
                EXPECT_QUESTION(messages, u"Está Seguro de Borrar ?"_s, u"Atención"_s,
                                MessageIcon::Exclamation);
            }
        }
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(usable(), expected);
        // Whatever led back to browsing, be it accept, cancel or delete, the entry must be empty.
        // In the Entry state its content depends on the steps and is not compared.
        if (editor->state() == GridEditor::State::Browsing)
            QCOMPARE(entry(), (QStringList{u""_s, u""_s, u"__/__/____"_s}));
    }

    // The description is stored as its first 58 characters and one blank.
    void addStoresTheActivity_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shownDescription");
        QTest::addColumn<QString>("storedDescription");
        QTest::newRow("10 characters") << u"014910"_s << u"Apicultura"_s << u"Apicultura "_s;
        // The 58th character is the blank after "excepto", and one more blank is added. Hence the
        // two blanks at the end and a length of 59.
        QTest::newRow("80 characters")
            << u"107121"_s << panaderia
            << u"Elaboración industrial de productos de panadería, excepto  "_s;
    }
    void addStoresTheActivity() {
        QFETCH(QString, typed);
        QFETCH(QString, shownDescription);
        QFETCH(QString, storedDescription);
        // Guards the table above against slips: 10 characters give 11 stored, 80 give 58 + 1 = 59.
        // The cast is there because std::min needs both arguments of one type.
        QCOMPARE(storedDescription.size(), std::min(shownDescription.size(), qsizetype(58)) + 1);
        open();
        click(button(Add));
        enterCode(typed);
        // The label shows the full text without the added blank; the cut applies to what is stored
        // and to the grid.
        QCOMPARE(description()->text(), shownDescription);
        QCOMPARE(QApplication::focusWidget(), date());
        type(date(), u"15031995"_s);
        click(button(Accept));

        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(storedValues(),
                 (QVector<Row>{{testAgent, typed, storedDescription, u"15/03/1995"_s}}));
        QCOMPARE(shown(1), QStringList{typed});
        QCOMPARE(shown(2), QStringList{storedDescription});
        QCOMPARE(entry(), (QStringList{u""_s, u""_s, u"__/__/____"_s}));
        QCOMPARE(editor->state(), GridEditor::State::Browsing);
    }

    // Accepting without Enter in the code stores the code's own activity.
    void descriptionFollowsTheCodeAccepted() {
        open();
        click(button(Add));
        enterCode(u"014910"_s);
        // Typed without Enter. The description of 014910 has to vanish at once, so that it does
        // not stand beside a code it does not belong to.
        type(code(), u"652000"_s);
        QCOMPARE(description()->text(), u""_s);
        type(date(), u"15031995"_s);
        // Accept has to find the description by itself, since the label is empty at this point.
        click(button(Accept));
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(storedValues(),
                 (QVector<Row>{{testAgent, u"652000"_s, u"Reaseguros "_s, u"15/03/1995"_s}}));
    }

    // Codes that Actividades does not hold, or no code: refused, nothing
    // stored, the entry kept.
    void addRefusesTheCode_data() {
        QTest::addColumn<QString>("typed");
        // What the field holds after typing, which is compared before Accept: characters other
        // than digits do not get in.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const QString missing =
            u"Código de Actividad Inexistente, verifique en la tabla de actividades"_s;
        QTest::newRow("unknown") << u"999999"_s << u"999999"_s << missing << u"Atención"_s;
        QTest::newRow("five digits") << u"01491"_s << u"01491"_s << missing << u"Atención"_s;
        // Dropping a and b from 01a49b10 leaves 014910, a known code. The empty message marks the
        // case as one that is stored.
        QTest::newRow("letters are not typed")
            << u"01a49b10"_s << u"014910"_s << QString() << QString();
        // The blank and the x are dropped, which leaves the five digits 01491, and these match no
        // activity.
        QTest::newRow("blanks and letters")
            << u"0 149x1"_s << u"01491"_s << missing << u"Atención"_s;
        // When adding, an empty code is reported as a missing field. When modifying it is reported
        // as an unknown code, see modifyChecksTheCodeFirst().
        QTest::newRow("no code") << u""_s << u""_s
                                 << u"Debe completar el campo Código de Actividad"_s
                                 << u"Error de Datos"_s;
    }
    void addRefusesTheCode() {
        QFETCH(QString, typed);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(QString, title);
        open();
        click(button(Add));
        // Typed without Enter, since Enter would open the lookup for these codes and the check
        // made by Accept would not be reached.
        type(code(), typed);
        QCOMPARE(code()->value(), value);
        type(date(), u"15031995"_s);
        click(button(Accept));
        if (message.isEmpty()) {
            EXPECT_NO_MESSAGE(messages);
            QCOMPARE(stored().size(), 1);
            return;
        }
        EXPECT_MESSAGE(messages, message, title, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(stored().isEmpty());
        QCOMPARE(editor->state(), GridEditor::State::Entry);
        // The refused entry stays as it was typed, so the user can correct the code without
        // entering the date again.
        QCOMPARE(code()->value(), value);
        QCOMPARE(date()->dateText(), u"15/03/1995"_s);
    }

    // The date must be within 01/01/1850 and 31/12/2001; a refused one
    // leaves the field empty, and the entry then lacks its date.
    void dateRange_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("lowest") << u"01011850"_s << u"01/01/1850"_s;
        QTest::newRow("highest") << u"31122001"_s << u"31/12/2001"_s;
        // One day before the lowest date and, in the next row, one day after the highest: both
        // limits are themselves allowed.
        QTest::newRow("before") << u"31121849"_s << QString();
        QTest::newRow("after") << u"01012002"_s << QString();
        // February has no 31st day, so this is refused although the year is within the range.
        QTest::newRow("impossible") << u"31021995"_s << QString();
        QTest::newRow("none") << u""_s << QString();
    }
    void dateRange() {
        QFETCH(QString, typed);
        // Hides the method of the same name, which is why the rows are read through this->stored()
        // below.
        QFETCH(QString, stored);
        open();
        click(button(Add));
        enterCode(u"014910"_s);
        type(date(), typed);
        click(button(Accept));
        if (!stored.isEmpty()) {
            EXPECT_NO_MESSAGE(messages);
            QCOMPARE(this->stored().size(), 1);
            QCOMPARE(this->stored().first().record.text(f::FecInicio), stored);
            return;
        }
        // The date field may have told first why it refused the date.
        QVERIFY(!messages.shown.isEmpty());
        // The last message is compared, not the whole sequence, so that it does not matter whether
        // the field reported the date beforehand.
        QCOMPARE(messages.last().text, u"Debe completar el campo Fecha de Alta"_s);
        QCOMPARE(messages.last().title, u"Error de Datos"_s);
        QVERIFY(this->stored().isEmpty());
        QCOMPARE(editor->state(), GridEditor::State::Entry);
    }

    void sameCodeTwiceForOneAgentOnly() {
        addStored(u"014910"_s, u"Apicultura "_s, u"03/04/1990"_s, otherAgent);
        open();
        add(u"014910"_s, u"15031995"_s); // another agent's code
        EXPECT_NO_MESSAGE(messages);
        // Another date does not make it a new activity; the code alone decides within one agent.
        // The stored count therefore stays at 1.
        add(u"014910"_s, u"16031995"_s);
        EXPECT_MESSAGE(messages, u"Código de Actividad Existente"_s, u"Atención"_s,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(stored().size(), 1);
        QCOMPARE(stored(otherAgent).size(), 1);
        QCOMPARE(editor->state(), GridEditor::State::Entry);
    }

    // Enter in the code field: a known code shows its activity; any other
    // opens the lookup, whose choice fills code and description. Then the
    // date has the focus.
    void enterLooksTheCodeUp_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("lookup");
        QTest::addColumn<QString>("search");    // typed in the lookup's description box
        QTest::addColumn<QStringList>("entry"); // code, description afterwards
        QTest::newRow("known") << u"652000"_s << false << QString()
                               << QStringList{u"652000"_s, u"Reaseguros"_s};
        // Typed in small letters here and in capitals in the next case; both find their activity,
        // so the search does not heed case.
        QTest::newRow("unknown, chosen")
            << u"999999"_s << true << u"apicul"_s << QStringList{u"014910"_s, u"Apicultura"_s};
        QTest::newRow("empty, chosen")
            << u""_s << true << u"REASEG"_s << QStringList{u"652000"_s, u"Reaseguros"_s};
        // Closing the lookup without a choice keeps the typed code and leaves the description
        // empty. The focus goes on to the date all the same.
        QTest::newRow("unknown, closed")
            << u"12345"_s << true << QString() << QStringList{u"12345"_s, u""_s};
    }
    void enterLooksTheCodeUp() {
        QFETCH(QString, typed);
        QFETCH(bool, lookup);
        QFETCH(QString, search);
        QFETCH(QStringList, entry);
        open();
        click(button(Add));
        // Has to exist before the key is pressed: the dialog runs inside that press, and the
        // driver is what operates and closes it.
        OnNextModal driver([&](QDialog *dialog) {
            QCOMPARE(dialog->objectName(), u"Busca_act"_s);
            // An empty search stands for the user who closes the lookup without choosing.
            if (search.isEmpty()) {
                click(find<QPushButton>(dialog, "Command1_1"));
                return;
            }
            type(find<QLineEdit>(dialog, "Text1_1"), search);
            // Enter in the search box takes the activity found and ends the dialog.
            press(find<QLineEdit>(dialog, "Text1_1"), Qt::Key_Return);
        });
        enterCode(typed);
        // Counts in both directions: for a known code the lookup must not have opened at all.
        QCOMPARE(driver.ran(), lookup);
        QCOMPARE((QStringList{code()->value(), description()->text()}), entry);
        // The window's field with the focus (the window is active again once
        // the lookup is gone).
        QCOMPARE(editor->focusWidget(), date());
        EXPECT_NO_MESSAGE(messages);
    }

    void lookupButtonAssignsTheChosenActivity() {
        open();
        click(button(Add));
        // A known code is in the field already. The button opens the lookup regardless, and the
        // choice replaces this code.
        type(code(), u"652000"_s);
        OnNextModal driver([&](QDialog *dialog) {
            auto *dialogGrid = find<QTableView>(dialog, "DBGrid1");
            // Before anything is searched for, the dialog lists all the activities, whatever code
            // the field holds.
            QCOMPARE(dialogGrid->model()->rowCount(), 958);
            // Part of a code is enough. Both 107110 and 107121 begin with 1071, and the lower one
            // is expected to be taken.
            type(find<QLineEdit>(dialog, "Text1_0"), u"1071"_s);
            click(find<QPushButton>(dialog, "Command1_0"));
        });
        click(button(0));
        QVERIFY(driver.ran());
        QCOMPARE(code()->value(), u"107110"_s);
        QCOMPARE(description()->text(), u"Elaboración de galletitas y bizcochos"_s);
        QCOMPARE(editor->focusWidget(), date());
    }

    void modifyRewritesTheChosenRow() {
        addStored(u"014910"_s, u"Apicultura "_s, u"03/04/1990"_s);
        addStored(u"652000"_s, u"Reaseguros "_s, u"01/02/1995"_s);
        open();
        // Read before the change, so that ids and values can be compared afterwards.
        const QVector<StoredRow> before = stored();
        clickRow(grid(), 1);
        click(button(Modify));
        // The description appears without the blank it is stored with.
        QCOMPARE(entry(), (QStringList{u"652000"_s, u"Reaseguros"_s, u"01/02/1995"_s}));
        enterCode(u"107121"_s);
        type(date(), u"02031996"_s);
        click(button(Accept));

        EXPECT_NO_MESSAGE(messages);
        const QVector<StoredRow> after = stored();
        QCOMPARE(after.size(), 2);
        // The row that was not chosen must be untouched. 107121 still sorts after 014910, so the
        // indexes mean the same rows before and after.
        QCOMPARE(after[0].id, before[0].id);
        QCOMPARE(after[0].record.values(), before[0].record.values());
        // The id is kept, which shows an update in place and not a new row.
        QCOMPARE(after[1].id, before[1].id);
        QCOMPARE(after[1].record.values(),
                 (Row{testAgent, u"107121"_s, panaderia.left(58) + u' ', u"02/03/1996"_s}));
        QCOMPARE(editor->state(), GridEditor::State::Browsing);
    }

    // A modified row may keep its own code, not take another row's: a code
    // held twice would put the activity twice into DDJJ.TXT. The refusal is
    // the program's own rule, kept on purpose (docs/architecture.md).
    void modifyRefusesAnotherRowsCode_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("its own code") << u"652000"_s << false;
        QTest::newRow("the other row's code") << u"014910"_s << true;
    }
    void modifyRefusesAnotherRowsCode() {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        addStored(u"014910"_s, u"Apicultura "_s, u"03/04/1990"_s);
        addStored(u"652000"_s, u"Reaseguros "_s, u"01/02/1995"_s);
        open();
        // Row 1 is 652000, as the grid goes by code; 014910 in row 0 belongs to the other row.
        clickRow(grid(), 1);
        click(button(Modify));
        enterCode(typed);
        type(date(), u"02031996"_s);
        click(button(Accept));
        if (refused) {
            EXPECT_MESSAGE(messages, u"Código de Actividad Existente"_s, u"Atención"_s,
                           MessageIcon::Exclamation);
            QCOMPARE(editor->state(), GridEditor::State::Entry);
        }
        EXPECT_NO_MESSAGE(messages);
        // The date tells whether the row was written: 02/03/1996 after an accepted change, the old
        // 01/02/1995 after a refusal.
        QCOMPARE(stored()[1].record.text(f::FecInicio),
                 refused ? u"01/02/1995"_s : u"02/03/1996"_s);
        // Whatever was typed, each code is held once.
        QStringList codes;
        for (const StoredRow &row : stored())
            codes << row.record.text(f::CodigoActividad);
        QCOMPARE(codes, (QStringList{u"014910"_s, u"652000"_s}));
    }

    // Modifying checks the code before the fields.
    void modifyChecksTheCodeFirst() {
        addStored(u"652000"_s, u"Reaseguros "_s, u"01/02/1995"_s);
        open();
        click(button(Modify));
        // Both fields are emptied, so both checks have something to refuse and the message that
        // comes up shows which of them runs first.
        type(code(), QString());
        type(date(), QString());
        click(button(Accept));
        EXPECT_MESSAGE(messages,
                       u"Código de Actividad Inexistente, verifique en la tabla de actividades"_s,
                       u"Atención"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        // With the code valid again, Accept gets as far as the missing date.
        enterCode(u"652000"_s);
        click(button(Accept));
        EXPECT_MESSAGE(messages, u"Debe completar el campo Fecha de Alta"_s, u"Error de Datos"_s,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
    }

    void deleteAsksAndRemovesTheChosenRow_data() {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("yes") << MessageAnswer::Yes << QStringList{u"014910"_s};
        // Answering No must leave both rows in the table and in the grid.
        QTest::newRow("no") << MessageAnswer::No << QStringList{u"014910"_s, u"652000"_s};
    }
    void deleteAsksAndRemovesTheChosenRow() {
        QFETCH(MessageAnswer, answer);
        QFETCH(QStringList, left);
        addStored(u"014910"_s, u"Apicultura "_s, u"03/04/1990"_s);
        addStored(u"652000"_s, u"Reaseguros "_s, u"01/02/1995"_s);
        open();
        // The second row is clicked so that a deletion that went for the first one would be
        // noticed.
        clickRow(grid(), 1);
        messages.answerNext(answer);
        click(button(Delete));
        EXPECT_QUESTION(messages, u"Está Seguro de Borrar ?"_s, u"Atención"_s,
                        MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QStringList codes;
        for (const StoredRow &row : stored())
            codes << row.record.text(f::CodigoActividad);
        QCOMPARE(codes, left);
        QCOMPARE(shown(1), left);
    }

    // Another program removed the chosen row in the meantime.
    void rowGoneMeanwhile_data() {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("message");
        QTest::newRow("modify") << false << u"No existen Códigos de Actividad para Modificar "_s;
        QTest::newRow("delete") << true << u"No existen Códigos de Actividad para Borrar "_s;
    }
    void rowGoneMeanwhile() {
        QFETCH(bool, deleting);
        QFETCH(QString, message);
        addStored(u"652000"_s, u"Reaseguros "_s, u"01/02/1995"_s);
        open();
        // Modifying starts while the row still exists; it is gone by the time Accept tries to
        // write it.
        if (!deleting)
            click(button(Modify));
        // Uses a connection of its own, so the screen still shows the row when the button is
        // clicked.
        Database::open(db().path(), testKey)->execute(u"DELETE FROM rubroII"_s);
        messages.answerNext(MessageAnswer::Yes);
        click(button(deleting ? Delete : Accept));
        EXPECT_MESSAGE(messages, message, u"Atención"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        // The screen is back in browsing, even from an open entry, and has noticed that no row is
        // left.
        QCOMPARE(usable(), u"Add Back grid"_s);
        QCOMPARE(grid()->model()->rowCount(), 0);
        QVERIFY(stored().isEmpty());
    }

    void cancelEmptiesTheEntry() {
        addStored(u"652000"_s, u"Reaseguros "_s, u"01/02/1995"_s);
        open();
        click(button(Add));
        // The entry is complete and could have been accepted, so it is Cancel alone that keeps it
        // out of the table.
        enterCode(u"014910"_s);
        type(date(), u"15031995"_s);
        click(button(Cancel));
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(entry(), (QStringList{u""_s, u""_s, u"__/__/____"_s}));
        QCOMPARE(usable(), u"Add Modify Delete Back grid"_s);
        QCOMPARE(storedValues(),
                 (QVector<Row>{{testAgent, u"652000"_s, u"Reaseguros "_s, u"01/02/1995"_s}}));
    }

    // Another program holds the write lock: reported, nothing changes.
    void databaseFailureKeepsTheRows() {
        addStored(u"652000"_s, u"Reaseguros "_s, u"01/02/1995"_s);
        open();
        // Makes the write fail at once. The lock is held by this same thread and could not be
        // released while the click is handled.
        db().setBusyTimeout(0);
        auto other = Database::open(db().path(), testKey);
        // A pointer, so that the transaction can be ended before the rows are counted. It is
        // declared after its connection and so goes first if a check leaves the test early.
        auto lock = std::make_unique<Transaction>(*other);
        add(u"014910"_s, u"15031995"_s);
        EXPECT_MESSAGE(messages, u"3260  : El registro está bloqueado por otro usuario"_s,
                       u"ERROR"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        lock.reset();
        QCOMPARE(stored().size(), 1);
        QCOMPARE(shown(1), QStringList{u"652000"_s});
        // The entry stays open after the failure, whereas a row that has vanished sends the screen
        // back to browsing.
        QCOMPARE(editor->state(), GridEditor::State::Entry);
    }

    // Closing with no activity left tells the host so.
    void closingEmpty_data() {
        QTest::addColumn<bool>("withRow");
        QTest::newRow("no activity") << false;
        QTest::newRow("an activity") << true;
    }
    void closingEmpty() {
        QFETCH(bool, withRow);
        if (withRow)
            addStored(u"652000"_s, u"Reaseguros "_s, u"01/02/1995"_s);
        open();
        // Attached before Back is clicked, because the signal comes while the screen closes. The
        // spy keeps its count after the screen is gone.
        QSignalSpy empty(editor.data(), &SectionEditor::closedEmpty);
        click(button(Back));
        // The screen's deletion is awaited here; the check that follows expects the guarded
        // pointer to have become null.
        settle();
        QVERIFY(editor.isNull());
        QCOMPARE(empty.count(), withRow ? 0 : 1);
    }
};

// The generated moc code is included below, because the class with Q_OBJECT is defined in this
// .cpp and not in a header.
QTEST_MAIN(TstActividadSecundaria)
#include "tst_actividad_secundaria.moc"
