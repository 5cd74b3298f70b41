/*
 * Drives the collection regimes screen through its widgets and compares what the grid and fields
 * show, which messages came up and which rubroIII rows are left. Tests that need stored rows
 * insert them before open(), so that the grid starts out with them. Entries go in through fill()
 * and add(), regime before disposition, because a change of regime empties the disposition.
 * Results are read back through stored() from the table as well as through shown() from the grid,
 * so the two can be held against one another.
 */
#include "screens/Actividad_agente/Actividad_agente.h"
#include "store/Schema.h"
#include "support/GridScreenFixture.h"
#include "validation/fields/MaskedField.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace f = reten::schema::rubroIII;

namespace {

// Held as six digits; the grid shows this one with a dash before the last digit, 01111-6.
const QString testAgent = u"011116"_s;
const QString otherAgent = u"022226"_s;

// The description expected for code R03. P03 carries the same caption, RES 963/11, so the caption
// alone does not settle which Norma is meant.
const QString res963R = u"Res. 963/2011: régimen general de agentes de recaudación, retenciones "
                        u"(vigencia 1/1/2012 a 31/12/2012)."_s;
// The description expected for P02. It is compared letter for letter with the label and with the
// stored row.
const QString res155 = u"Res. 155/2010: percepción del 2% sobre el precio neto de la operación "
                       u"por los sujetos nominados en la Res. 430/2001."_s;

// The values are the numbers given to button(). They must stay contiguous from Add down to Back,
// since screenAndLists() counts through them to pair each button with its tip.
enum Button { Back = 1, Cancel = 2, Accept = 3, Delete = 4, Modify = 5, Add = 6 };

// One entry as the user makes it; an empty member is left untouched.
struct Entry {
    // Doubles as the key to the disposition list: fill() chooses it first, and the captions on
    // offer depend on it.
    QString regimen;
    QString norma;
    // Day, month and year without separators, as typed into the masked field: 01012002 ends up
    // stored as 01/01/2002.
    QString date; // digits
    QString criterion;
};

} // namespace

// Lets addColumn() and QFETCH carry an Entry in the data tables. The macro specialises a Qt
// template and therefore has to stand outside the namespace above.
Q_DECLARE_METATYPE(Entry)

// The collection regimes screen driven as the user drives it, over a real
// database with its nine Normas (R01, P01, P02, R03, P03, R04, P04, R05, P05).
class TstActividadAgente : public QObject, public GridScreenFixture<Actividad_agente> {
    Q_OBJECT

  public:
    // The strings expected from usable() name the buttons in this same order, for example "Add
    // Modify Delete Back grid".
    TstActividadAgente() : GridScreenFixture({Add, Modify, Delete, Accept, Cancel, Back}) {}

  private:
    // The tests count on the rows coming back in the order they were added: with R03 and then R04
    // inserted, stored()[1] is the R04 row.
    QVector<StoredRow> stored(const QString &agent = testAgent) {
        return storedRows(tables::rubroIII(), agent);
    }
    // Writes to the table directly, past the checks of the screen. That is how a test gets states
    // the screen refuses to produce, such as the unknown code X99 or the same regime and
    // disposition twice.
    void addStored(const QString &regimen, const QString &codigo, const QString &date,
                   const QString &agent = testAgent) {
        insertRubroIII(db(), agent,
                       {regimen, codigo, u"Descripción guardada"_s, date, u"Percibido"_s});
    }
    // QVERIFY returns without a value when it fails, so a helper that uses it has to be void.
    void open() { QVERIFY(openScreen(testAgent)); }

    // The widgets are looked up by object name at each call instead of being kept, because
    // savedRowTakesItsPlace() deletes the screen and opens a new one within a single test.
    QComboBox *regimen() { return find<QComboBox>(editor, "Combo1_0"); }
    QComboBox *disposicion() { return find<QComboBox>(editor, "DBCombo1"); }
    DateField *date() { return find<DateField>(editor, "TDBDate1"); }
    QComboBox *criterion() { return find<QComboBox>(editor, "Combo2"); }
    QLabel *descripcion() { return find<QLabel>(editor, "Text1_1"); }

    // The display role gives the captions, Qt::UserRole the codes. The codes are needed to tell
    // R03 from P03, which both read RES 963/11.
    static QStringList items(QComboBox *list, int role = Qt::DisplayRole) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemData(i, role).toString();
        return texts;
    }
    // The four widgets listed are what the word "fields" stands for in the result, so an open
    // entry reads "Accept Cancel fields".
    QString usable() { return usableWith({regimen(), disposicion(), date(), criterion()}); }
    // Regime, disposition, description, date, criterion as shown.
    QStringList entry() {
        return {regimen()->currentText(), disposicion()->currentText(), descripcion()->text(),
                date()->displayText(), criterion()->currentText()};
    }
    // Leaves the disposition list as Enter does.
    // The screen answers once the focus has moved: its queued reaction is
    // delivered (and only it, so that the window stays the active one).
    void leaveDisposition() {
        press(disposicion(), Qt::Key_Return);
        // Queued calls reach their receiver as MetaCall events. Until they are delivered, the
        // description and any refusal are not yet there to compare.
        QCoreApplication::sendPostedEvents(editor, QEvent::MetaCall);
    }
    // The order counts: choosing a regime narrows the disposition list and empties a disposition
    // of the other regime, so the regime has to come first. Members left empty keep what the field
    // holds; when modifying, {Percepción, RES 963/11, {}, {}} changes the regime and disposition
    // and leaves the stored date and criterion.
    void fill(const Entry &e) {
        if (!e.regimen.isEmpty())
            choose(regimen(), e.regimen);
        if (!e.norma.isEmpty()) {
            choose(disposicion(), e.norma);
            leaveDisposition();
        }
        if (!e.date.isEmpty())
            type(date(), e.date);
        if (!e.criterion.isEmpty())
            choose(criterion(), e.criterion);
    }
    // Needs the screen browsing, where Add is enabled. It checks nothing itself: after a refused
    // entry the screen stays in the Entry state, and the caller looks at the messages.
    void add(const Entry &e) {
        click(button(Add));
        fill(e);
        click(button(Accept));
    }

  private slots:
    void initTestCase() { QVERIFY(createModel()); }
    // Qt Test runs init() and cleanup() around each row of a data table too, so no row sees what
    // an earlier one stored.
    void init() { QVERIFY(freshDatabase({testAgent, otherAgent})); }
    void cleanup() { closeScreen(); }

    void screenAndLists() {
        open();
        QCOMPARE(editor->windowTitle(), u"Actividad de Agente de Recaudación"_s);
        const QStringList tips{u"Agregar Actividad de Agente de Recaudación"_s,
                               u"Modificar un Registro de la Grilla"_s,
                               u"Eliminar un Registro de la Grilla"_s,
                               u"Aceptar los Cambios"_s,
                               u"Cancelar los Cambios"_s,
                               u"Volver a la Pantalla Inicial"_s};
        // Add is 6 and takes tips.at(0); Back is 1 and takes tips.at(5). The tips are therefore
        // listed from Add to Back.
        for (int i = Add; i >= Back; --i)
            QCOMPARE(button(i)->toolTip(), tips.at(Add - i));
        QStringList captions;
        for (int column = 0; column < grid()->model()->columnCount(); ++column)
            captions << grid()->model()->headerData(column, Qt::Horizontal).toString();
        // The position of a caption is the column number given to shown(): 2 is the disposition's
        // caption, 4 the date, 6 its code.
        QCOMPARE(captions,
                 (QStringList{u"Nro Agente"_s, u"Régimen"_s, u"Disposición"_s, u"Descripción"_s,
                              u"Fec Inicio"_s, u"Criterio Liq"_s, u"Código"_s}));
        QCOMPARE(items(regimen()), (QStringList{u"Retención"_s, u"Percepción"_s}));
        QCOMPARE(items(criterion()), (QStringList{u"Percibido"_s, u"Devengado"_s}));
        // While browsing, the dispositions of both regimes are listed, four R codes and five P
        // codes. The list is narrowed once a regime is chosen.
        QCOMPARE(items(disposicion(), Qt::UserRole),
                 (QStringList{u"R01"_s, u"P01"_s, u"P02"_s, u"R03"_s, u"P03"_s, u"R04"_s, u"P04"_s,
                              u"R05"_s, u"P05"_s}));
        QCOMPARE(entry(), (QStringList{u""_s, u""_s, u""_s, u"__/__/____"_s, u""_s}));
    }

    // Only the rows whose disposition is in Normas, by regime, with its Norma.
    void gridJoinsTheDispositions() {
        addStored(u"Retención"_s, u"R03"_s, u"01/02/1995"_s);
        addStored(u"Percepción"_s, u"X99"_s, u"01/02/1995"_s); // not in Normas
        addStored(u"Percepción"_s, u"P02"_s, u"03/04/1996"_s);
        // The same content as the row before it, under another agent. If the agent were not part
        // of the selection, Percepción would show up twice.
        addStored(u"Percepción"_s, u"P02"_s, u"03/04/1996"_s, otherAgent);
        open();
        // Four rows were inserted and two are shown: X99 has no Norma and the last row is another
        // agent's. P02 was added after R03 but comes first, as Percepción sorts before Retención.
        QCOMPARE(shown(0), (QStringList{u"01111-6"_s, u"01111-6"_s}));
        QCOMPARE(shown(1), (QStringList{u"Percepción"_s, u"Retención"_s}));
        QCOMPARE(shown(2), (QStringList{u"RES 155/10"_s, u"RES 963/11"_s}));
        QCOMPARE(shown(4), (QStringList{u"03/04/1996"_s, u"01/02/1995"_s}));
        QCOMPARE(shown(6), (QStringList{u"P02"_s, u"R03"_s}));
    }

    void states_data() {
        QTest::addColumn<QString>("stored"); // dispositions of the agent's rows
        // Words separated by blanks, which states() carries out from left to right before it
        // compares usable() with the expected string.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no regime") << u""_s << u""_s << u"Add Back grid"_s;
        // The agent does have a row in the table here, but the grid leaves it out. Modify and
        // Delete go by what the grid shows, so both stay disabled.
        QTest::newRow("only a removed disposition") << u"X99"_s << u""_s << u"Add Back grid"_s;
        QTest::newRow("a regime") << u"R03"_s << u""_s << u"Add Modify Delete Back grid"_s;
        QTest::newRow("adding") << u""_s << u"add"_s << u"Accept Cancel fields"_s;
        QTest::newRow("modifying") << u"R03"_s << u"modify"_s << u"Accept Cancel fields"_s;
        QTest::newRow("after the first add")
            << u""_s << u"add accept"_s << u"Add Modify Delete Back grid"_s;
        QTest::newRow("cancelled")
            << u"R03"_s << u"modify cancel"_s << u"Add Modify Delete Back grid"_s;
        QTest::newRow("last one deleted") << u"R03"_s << u"delete"_s << u"Add Back grid"_s;
    }
    void states() {
        // Hides the method stored() inside this test, which judges by the widgets and not by the
        // table.
        QFETCH(QString, stored);
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        if (!stored.isEmpty())
            addStored(u"Retención"_s, stored, u"01/02/1995"_s);
        open();
        for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts)) {
            if (step == u"add"_s) {
                click(button(Add));
                QCOMPARE(QApplication::focusWidget(), regimen());
                // A complete entry, so that a following "accept" has nothing to refuse and returns
                // to browsing.
                fill({u"Percepción"_s, u"RES 155/10"_s, u"15031995"_s, u"Devengado"_s});
            } else if (step == u"modify"_s) {
                click(button(Modify));
                QCOMPARE(QApplication::focusWidget(), regimen());
            } else if (step == u"accept"_s) {
                click(button(Accept));
            } else if (step == u"cancel"_s) {
                click(button(Cancel));
            } else if (step == u"delete"_s) {
                // The answer must be ready before the click, since the question comes up and is
                // answered while the click is being handled.
                messages.answerNext(MessageAnswer::Yes);
                click(button(Delete));
                EXPECT_QUESTION(messages, u"Está Seguro de Borrar ?"_s, u"Atención"_s,
                                MessageIcon::Exclamation);
            }
        }
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(usable(), expected);
        // Back in browsing, the entry has to be empty again and the list whole: choosing
        // Percepción had cut it to five dispositions, and nine must be there afterwards.
        if (editor->state() == GridEditor::State::Browsing) {
            QCOMPARE(entry(), (QStringList{u""_s, u""_s, u""_s, u"__/__/____"_s, u""_s}));
            QCOMPARE(disposicion()->count(), 9);
        }
    }

    void addStoresTheRow_data() {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<Row>("row");
        // The user picks the caption RES 963/11 and the code R03 is what gets stored. The two
        // dates, 01/01/2002 and 01/01/1800, lie outside the range that the secondary activity
        // screen accepts; here both are taken.
        QTest::newRow("withholding")
            << Entry{u"Retención"_s, u"RES 963/11"_s, u"01012002"_s, u"Percibido"_s}
            << Row{testAgent, u"Retención"_s, u"R03"_s, res963R, u"01/01/2002"_s, u"Percibido"_s};
        QTest::newRow("collection")
            << Entry{u"Percepción"_s, u"RES 155/10"_s, u"01011800"_s, u"Devengado"_s}
            << Row{testAgent, u"Percepción"_s, u"P02"_s, res155, u"01/01/1800"_s, u"Devengado"_s};
    }
    void addStoresTheRow() {
        QFETCH(Entry, entry);
        QFETCH(Row, row);
        open();
        click(button(Add));
        fill(entry);
        // The label already holds the Norma's text before Accept, and the same text then goes into
        // the row.
        QCOMPARE(descripcion()->text(), row.at(f::Descripcion).toString());
        click(button(Accept));
        EXPECT_NO_MESSAGE(messages);
        const QVector<StoredRow> rows = stored();
        QCOMPARE(rows.size(), 1);
        // Compares the whole record in column order: agent, regime, code, description, date,
        // criterion.
        QCOMPARE(rows.first().record.values(), row);
        QCOMPARE(shown(6), QStringList{row.at(f::Disposicion).toString()});
        QCOMPARE(editor->state(), GridEditor::State::Browsing);
    }

    // The four checks, in order; each gives the focus to its field.
    void fieldChecksInOrder_data() {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        // With nothing filled in, all four checks would fail, yet one message is expected: the
        // first failing check ends the attempt.
        QTest::newRow("nothing") << Entry{} << u"Debe completar Régimen"_s << u"Combo1_0"_s;
        QTest::newRow("regime") << Entry{u"Retención"_s, {}, {}, {}}
                                << u"Debe completar la Disposición Legal"_s << u"DBCombo1"_s;
        QTest::newRow("regime and disposition")
            << Entry{u"Retención"_s, u"RES 963/11"_s, {}, {}}
            << u"Debe completar el campo Fecha de Alta"_s << u"TDBDate1"_s;
        QTest::newRow("all but the criterion")
            << Entry{u"Retención"_s, u"RES 963/11"_s, u"15031995"_s, {}}
            << u"Debe completar El Criterio de Liquidación"_s << u"Combo2"_s;
        // A filled criterion does not move the starting point; the checks still begin at the
        // regime.
        QTest::newRow("only the criterion")
            << Entry{{}, {}, {}, u"Devengado"_s} << u"Debe completar Régimen"_s << u"Combo1_0"_s;
    }
    void fieldChecksInOrder() {
        QFETCH(Entry, entry);
        QFETCH(QString, message);
        QFETCH(QString, field);
        open();
        add(entry);
        EXPECT_MESSAGE(messages, message, u"Error de Datos"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(QApplication::focusWidget()->objectName(), field);
        // The entry stays open after a refusal, with nothing written, so the user can complete it.
        QCOMPARE(editor->state(), GridEditor::State::Entry);
        QVERIFY(stored().isEmpty());
    }

    void dispositionsFollowTheRegime() {
        open();
        click(button(Add));
        choose(regimen(), u"Retención"_s);
        // Retención keeps the R codes of the nine and Percepción, further down, the P codes: 4 + 5
        // = 9.
        QCOMPARE(items(disposicion(), Qt::UserRole),
                 (QStringList{u"R01"_s, u"R03"_s, u"R04"_s, u"R05"_s}));
        QCOMPARE(items(disposicion()),
                 (QStringList{u"RES 430/01"_s, u"RES 963/11"_s, u"RES 987/12"_s, u"RES 939/13"_s}));
        choose(disposicion(), u"RES 963/11"_s);
        leaveDisposition();
        QCOMPARE(descripcion()->text(), res963R);

        // The same regime again keeps the disposition.
        choose(regimen(), u"Retención"_s);
        QCOMPARE(disposicion()->currentText(), u"RES 963/11"_s);

        // RES 963/11 exists under Percepción too, as P03, but the choice is not carried over:
        // disposition and description are both emptied.
        choose(regimen(), u"Percepción"_s);
        QCOMPARE(disposicion()->currentText(), u""_s);
        QCOMPARE(descripcion()->text(), u""_s);
        QCOMPARE(items(disposicion(), Qt::UserRole),
                 (QStringList{u"P01"_s, u"P02"_s, u"P03"_s, u"P04"_s, u"P05"_s}));
        // The disposition emptied by the change of regime must not be reported as an unknown one.
        EXPECT_NO_MESSAGE(messages);
    }

    // Enter: regime to disposition to date, then on as Tab.
    void enterMovesOn() {
        open();
        click(button(Add));
        QCOMPARE(QApplication::focusWidget(), regimen());
        // The fields are still empty here. Enter moves the focus all the same; what is lacking is
        // a matter for Accept.
        press(regimen(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), disposicion());
        press(disposicion(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), date());
        press(date(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), criterion());
        EXPECT_NO_MESSAGE(messages);
    }

    // Leaving the disposition: a text that is not one of the regime's
    // dispositions is refused and emptied; letters in any case match.
    void leavingTheDisposition_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("description");
        QTest::newRow("unknown") << u"RES 999/99"_s << true << QString();
        // RES 155/10 is a real Norma, P02, but belongs to Percepción. The text is looked up among
        // the dispositions of the chosen regime, Retención.
        QTest::newRow("another regime's") << u"RES 155/10"_s << true << QString();
        QTest::newRow("small letters") << u"res 963/11"_s << false << res963R;
    }
    void leavingTheDisposition() {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(QString, description);
        open();
        click(button(Add));
        choose(regimen(), u"Retención"_s);
        // Typed and not chosen, because a text outside the list cannot be picked from it.
        type(disposicion(), typed);
        leaveDisposition();
        if (refused) {
            // This title ends in a blank, unlike the "Atención" of the messages in the other
            // tests.
            EXPECT_MESSAGE(messages, u"Norma o Decreto Inexistente"_s, u"Atención "_s,
                           MessageIcon::Exclamation);
            // After a refusal the focus has to be back in the disposition, although Enter had
            // moved it on.
            QCOMPARE(QApplication::focusWidget(), disposicion());
            QCOMPARE(disposicion()->currentText(), u""_s);
        } else {
            QCOMPARE(QApplication::focusWidget(), date());
        }
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(descripcion()->text(), description);
    }

    // A regime and disposition the agent already has are refused; another
    // agent's do not count.
    void repeatRefused() {
        addStored(u"Retención"_s, u"R03"_s, u"01/02/1995"_s);
        addStored(u"Percepción"_s, u"P02"_s, u"01/02/1995"_s, otherAgent);
        open();
        // Accepted although P02 is stored already: that row belongs to the other agent.
        add({u"Percepción"_s, u"RES 155/10"_s, u"15031995"_s, u"Devengado"_s});
        EXPECT_NO_MESSAGE(messages);
        // The date and criterion differ from the stored row, but the regime and disposition alone
        // decide. The count of 2 below is the seeded row and the one just accepted.
        add({u"Retención"_s, u"RES 963/11"_s, u"16031995"_s, u"Devengado"_s});
        EXPECT_MESSAGE(messages, u"Código de Actividad Existente"_s, u"Atención"_s,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(stored().size(), 2);
        QCOMPARE(editor->state(), GridEditor::State::Entry);
    }

    void modifyShowsTheRow() {
        insertRubroIII(db(), testAgent,
                       {u"Percepción"_s, u"P02"_s, res155, u"05/06/1999"_s, u"Devengado"_s});
        open();
        // No row is clicked first; after opening, the single row is already the current one.
        click(button(Modify));
        QCOMPARE(entry(), (QStringList{u"Percepción"_s, u"RES 155/10"_s, res155, u"05/06/1999"_s,
                                       u"Devengado"_s}));
        QCOMPARE(items(disposicion(), Qt::UserRole).size(), 5);
        // Accepting without a change must not count the row as a repeat of itself.
        click(button(Accept));
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(stored().first().record.values(), (Row{testAgent, u"Percepción"_s, u"P02"_s,
                                                        res155, u"05/06/1999"_s, u"Devengado"_s}));
    }

    // Rows stored twice before repeats were refused: modify and delete act on
    // the row chosen in the grid, and modify keeps it when the regime changes.
    void modifyAndDeleteActOnTheChosenRow_data() {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("action");
        QTest::newRow("modify the first") << 0 << u"modify"_s;
        QTest::newRow("modify the second") << 1 << u"modify"_s;
        QTest::newRow("delete the first") << 0 << u"delete"_s;
        QTest::newRow("delete the second") << 1 << u"delete"_s;
    }
    void modifyAndDeleteActOnTheChosenRow() {
        QFETCH(int, chosen);
        QFETCH(QString, action);
        // The two rows differ in their date alone, so regime and disposition cannot identify the
        // one that was chosen; the date and the id do.
        addStored(u"Retención"_s, u"R03"_s, u"01/02/1995"_s);
        addStored(u"Retención"_s, u"R03"_s, u"02/02/1995"_s);
        open();
        const QVector<StoredRow> before = stored();
        clickRow(grid(), chosen);
        if (action == u"modify"_s) {
            click(button(Modify));
            QCOMPARE(date()->dateText(), before[chosen].record.text(f::FecInicio));
            // Under Percepción the caption RES 963/11 means P03, so the code has to change
            // although the caption stays the same.
            fill({u"Percepción"_s, u"RES 963/11"_s, u"09091999"_s, u"Devengado"_s});
            click(button(Accept));
        } else {
            messages.answerNext(MessageAnswer::Yes);
            click(button(Delete));
            EXPECT_QUESTION(messages, u"Está Seguro de Borrar ?"_s, u"Atención"_s,
                            MessageIcon::Exclamation);
        }
        EXPECT_NO_MESSAGE(messages);
        const QVector<StoredRow> after = stored();
        // With two rows, 1 - chosen is the other one: 0 gives 1 and 1 gives 0.
        const int other = 1 - chosen;
        // Searched by id and not by position, since positions shift: once row 0 is deleted, the
        // other row moves from 1 to 0.
        QVERIFY(std::any_of(after.begin(), after.end(), [&](const StoredRow &row) {
            return row.id == before[other].id &&
                   row.record.values() == before[other].record.values();
        }));
        if (action == u"delete"_s) {
            QCOMPARE(after.size(), 1);
            return;
        }
        QCOMPARE(after.size(), 2);
        const StoredRow &modified = after[chosen];
        // The same id shows that the row was updated in place and not removed and added again.
        QCOMPARE(modified.id, before[chosen].id);
        QCOMPARE(modified.record.text(f::Regimen), u"Percepción"_s);
        QCOMPARE(modified.record.text(f::Disposicion), u"P03"_s);
        QCOMPARE(modified.record.text(f::FecInicio), u"09/09/1999"_s);
    }

    // A saved regime is read back alone, with its disposition's Norma, and
    // shown where opening the screen again shows it, the cursor on it.
    void savedRowTakesItsPlace() {
        addStored(u"Retención"_s, u"R03"_s, u"01/02/1995"_s);
        addStored(u"Retención"_s, u"R03"_s, u"02/02/1995"_s);
        open();
        add({u"Percepción"_s, u"RES 155/10"_s, u"03041996"_s, u"Percibido"_s});
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(shown(1), (QStringList{u"Percepción"_s, u"Retención"_s, u"Retención"_s}));
        QCOMPARE(shown(2), (QStringList{u"RES 155/10"_s, u"RES 963/11"_s, u"RES 963/11"_s}));
        QCOMPARE(grid()->currentIndex().row(), 0);

        // Row 2 is the one dated 02/02/1995. Its date is left alone below, so it can be recognised
        // wherever the row ends up.
        clickRow(grid(), 2);
        click(button(Modify));
        fill({u"Percepción"_s, u"RES 963/11"_s, {}, {}});
        click(button(Accept));
        EXPECT_NO_MESSAGE(messages);
        const QStringList regimes = shown(1), normas = shown(2), dates = shown(4);
        QCOMPARE(regimes, (QStringList{u"Percepción"_s, u"Percepción"_s, u"Retención"_s}));
        // Both Percepción rows now come first, and the modified one, which is the older, precedes
        // the added one although P02 is the lower code.
        QCOMPARE(normas, (QStringList{u"RES 963/11"_s, u"RES 155/10"_s, u"RES 963/11"_s}));
        QCOMPARE(dates, (QStringList{u"02/02/1995"_s, u"03/04/1996"_s, u"01/02/1995"_s}));
        QCOMPARE(grid()->currentIndex().row(), 0);

        // The new screen fills its grid from the database. If it shows the same order, placing a
        // saved row in the open grid agrees with a full reading.
        delete editor.data();
        settle();
        open();
        QCOMPARE(shown(1), regimes);
        QCOMPARE(shown(2), normas);
        QCOMPARE(shown(4), dates);
    }

    // A row may keep its own regime and disposition, not take another row's.
    void modifyRefusesAnotherRowsRegime_data() {
        QTest::addColumn<QString>("norma");
        QTest::addColumn<bool>("refused");
        QTest::newRow("its own") << u"RES 987/12"_s << false;
        QTest::newRow("the other row's") << u"RES 963/11"_s << true;
    }
    void modifyRefusesAnotherRowsRegime() {
        QFETCH(QString, norma);
        QFETCH(bool, refused);
        addStored(u"Retención"_s, u"R03"_s, u"01/02/1995"_s);
        addStored(u"Retención"_s, u"R04"_s, u"01/02/1995"_s);
        open();
        // Row 1 is the R04 row, RES 987/12. R03 in row 0 is the one whose disposition it may not
        // take.
        clickRow(grid(), 1);
        click(button(Modify));
        choose(disposicion(), norma);
        leaveDisposition();
        type(date(), u"09091999"_s);
        click(button(Accept));
        if (refused)
            EXPECT_MESSAGE(messages, u"Código de Actividad Existente"_s, u"Atención"_s,
                           MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        // R04 is expected in both cases: either it was kept by choice or the change to R03 was
        // refused. The date tells the cases apart, as 09/09/1999 means saved and 01/02/1995
        // untouched.
        QCOMPARE(stored()[1].record.text(f::Disposicion), u"R04"_s);
        QCOMPARE(stored()[1].record.text(f::FecInicio),
                 refused ? u"01/02/1995"_s : u"09/09/1999"_s);
    }

    void rowGoneMeanwhile_data() {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("message");
        QTest::newRow("modify") << false << u"No existen Códigos de Actividad para Modificar "_s;
        QTest::newRow("delete") << true << u"No existen Códigos de Actividad para Borrar "_s;
    }
    // The row disappears while the screen still shows it: between Modify and Accept in one case,
    // before Delete in the other.
    void rowGoneMeanwhile() {
        QFETCH(bool, deleting);
        QFETCH(QString, message);
        addStored(u"Retención"_s, u"R03"_s, u"01/02/1995"_s);
        open();
        if (!deleting)
            click(button(Modify));
        // Goes through a second connection to the same database, so the screen is not told of the
        // change.
        Database::open(db().path(), testKey)->execute(u"DELETE FROM rubroIII"_s);
        messages.answerNext(MessageAnswer::Yes);
        click(button(deleting ? Delete : Accept));
        EXPECT_MESSAGE(messages, message, u"Atención"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        // The screen gives up the entry and drops the vanished row, which leaves nothing to modify
        // or delete.
        QCOMPARE(usable(), u"Add Back grid"_s);
        QCOMPARE(grid()->model()->rowCount(), 0);
    }

    void databaseFailureKeepsTheRows() {
        addStored(u"Retención"_s, u"R03"_s, u"01/02/1995"_s);
        open();
        // Without waiting, the deletion fails at once. A wait would be in vain, since the lock is
        // held by this same thread, which is busy with the click.
        db().setBusyTimeout(0);
        auto other = Database::open(db().path(), testKey);
        // Held by pointer so that the lock can be released before the rows are read. Being
        // declared after the connection, it is also destroyed before it when a check ends the test
        // early.
        auto lock = std::make_unique<Transaction>(*other);
        messages.answerNext(MessageAnswer::Yes);
        click(button(Delete));
        EXPECT_QUESTION(messages, u"Está Seguro de Borrar ?"_s, u"Atención"_s,
                        MessageIcon::Exclamation);
        EXPECT_MESSAGE(messages, u"3260  : El registro está bloqueado por otro usuario"_s,
                       u"ERROR"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        lock.reset();
        QCOMPARE(stored().size(), 1);
        QCOMPARE(shown(6), QStringList{u"R03"_s});
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the generated moc code has to be included below
// it.
QTEST_MAIN(TstActividadAgente)
#include "tst_actividad_agente.moc"
