/*
 * Drives a grid-based row editor through its buttons, fields and keys, and compares what it shows
 * with the rows of a real database. Two small screens are built on GridEditor: one offers add,
 * modify and delete with a check before storing, the other only adds and deletes. A test first
 * puts its rows straight into the table, then opens the screen, acts on it, and looks at the grid,
 * the recorded messages, the focus and the count of agentSaved signals. Rows are told apart by id,
 * because several tests store rows with equal contents.
 */
#include "screens/common/GridEditor.h"
#include "store/Schema.h"
#include "support/GridScreenFixture.h"
#include "validation/fields/InputField.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace f = reten::schema::rubroII;

namespace {

// The agent whose rows the screens show. init() also stores a row for another agent, so a grid
// that ignored the agent would show one row too many.
const QString testAgent = u"011116"_s;

// A small activities screen: code, description and start date.
class Actividades : public GridEditor {
  public:
    // options() is static because it is called to build the base class's argument, when no member
    // of this object exists yet.
    Actividades(const EditorServices &services, const QString &agent)
        : GridEditor(services, agent, options()) {
        // The fields are children of the entry area, so Qt deletes them with it. The i-th field is
        // bound to the i-th column here, and fields_, the object names Text1_0 to Text1_2 and the
        // tests' field(i) all count in this same order.
        auto *layout = new QHBoxLayout(entryArea());
        const int columns[] = {f::CodigoActividad, f::Descripcion, f::FecInicio};
        for (int i = 0; i < 3; ++i) {
            fields_[i] = new TextField(entryArea());
            fields_[i]->setObjectName(indexed(u"Text1"_s, i));
            layout->addWidget(fields_[i]);
            fields().bind(columns[i], fields_[i]);
        }
        // Called last, when the fields exist and are bound. From this constructor body a virtual
        // call reaches the overrides below, and presetFields() and check() use fields_ without
        // testing for null.
        start();
    }

    // Empty both before any check and after the check of an added row; for a modified row it holds
    // that row with its id.
    std::optional<StoredRow> checked; // what the last check was given
    // Counts refused checks too. A cancelled entry must leave it at 0.
    int checks = 0;

  protected:
    // The start column is computed from the record instead of shown as stored: a row with
    // 01/02/1995 appears as "desde 01/02/1995". Only the code is given as order, so nothing here
    // separates rows with equal codes.
    static GridOptions options() {
        GridColumn start{u"Inicio"_s,
                         [](const Record &row) { return u"desde "_s + row.text(f::FecInicio); }};
        return {.table = tables::rubroII(),
                .columns = {GridColumn::field(u"Código"_s, f::CodigoActividad),
                            GridColumn::field(u"Descripción"_s, f::Descripcion), start},
                .orderBy = {f::CodigoActividad}};
    }
    // Gives a new entry its start date. A modified row shows its own date instead, which lets the
    // tests tell the two kinds of entry apart.
    void presetFields() override { fields_[2]->setText(u"01/01/2001"_s); }
    // Returning false refuses the entry: nothing is stored and the screen stays in entry. The call
    // is noted before the code is tested, so the tests see refused attempts as well.
    bool check(const std::optional<StoredRow> &modified) override {
        ++checks;
        checked = modified;
        if (fields_[0]->text().isEmpty()) {
            messages().inform(u"Falta el código de actividad"_s, u"Atención"_s,
                              MessageIcon::Exclamation);
            fields_[0]->setFocus();
            return false;
        }
        return true;
    }
    // Names the code of the row about to go, so a question about the wrong row shows up in the
    // message text.
    Message deleteQuestion(const StoredRow &row) const override {
        return {u"¿Elimina la actividad "_s + row.record.text(f::CodigoActividad) + u"?"_s,
                u"Actividades"_s, MessageIcon::Question};
    }

  private:
    // Code, description and start date, in that order. The pointers are null until the constructor
    // body fills them, after the base class is built.
    std::array<TextField *, 3> fields_{};
};

// A screen that only adds and deletes: a code, a list whose choice carries
// over (enabled while browsing), a field it keeps disabled itself; it notes
// each read of the rows and sends the focus to add after a stored entry.
class AddOnly : public GridEditor {
  public:
    // With modifiesRows off the Modify button is hidden and modifyRow() does nothing. With
    // focusAddAfterAccept on, the focus goes to the Add button after a stored entry, where the
    // other screen sends it to the grid.
    AddOnly(const EditorServices &services, const QString &agent)
        : GridEditor(services, agent,
                     {.table = tables::rubroII(),
                      .columns = {GridColumn::field(u"Código"_s, f::CodigoActividad),
                                  GridColumn::field(u"Descripción"_s, f::Descripcion)},
                      .modifiesRows = false,
                      .focusAddAfterAccept = true}) {
        auto *layout = new QHBoxLayout(entryArea());
        code = new TextField(entryArea());
        code->setObjectName(u"Text1_0"_s);
        list = new QComboBox(entryArea());
        list->setObjectName(u"Combo1"_s);
        list->addItems({u"A"_s, u"B"_s});
        locked = new TextField(entryArea());
        locked->setObjectName(u"Text1_1"_s);
        // Disabled by the screen itself and not bound to a column. Starting an entry must not
        // enable it along with the code.
        locked->setEnabled(false);
        layout->addWidget(code);
        layout->addWidget(list);
        layout->addWidget(locked);
        fields().bind(f::CodigoActividad, code);
        // keptOnClear() leaves the choice in place when the entry is emptied: after a row is
        // stored with "B", the list still reads "B" while the code is cleared.
        fields().bind(f::Descripcion, list).keptOnClear();
        // The list can be used in both states, unlike the code, which is enabled only during an
        // entry.
        keepEnabledWhileBrowsing({list});
        start();
    }

    // Public so that the test can reach the widgets directly; the entry area owns them.
    TextField *code = nullptr;
    QComboBox *list = nullptr;
    TextField *locked = nullptr;
    // One number is added per read, so the length tells how often the rows were read and the last
    // value how many there were.
    QVector<int> reads; // the rows shown at each read

  protected:
    // Runs when the rows have been read, so rows() already holds the new list. A refused entry
    // must not lead here.
    void rowsRead() override { reads << int(rows().size()); }
    // The argument goes unused, since this screen has no modified rows to check. An empty code is
    // refused with a message.
    bool check(const std::optional<StoredRow> &) override {
        if (!code->text().isEmpty())
            return true;
        messages().inform(u"Falta el código"_s, u"Atención"_s, MessageIcon::Exclamation);
        return false;
    }
};

} // namespace

// The grid editor driven through its buttons, grid and fields over a real
// database, with a small activities screen built on it.
class TstGridEditor : public QObject, public GridScreenFixture<Actividades> {
    Q_OBJECT

    std::unique_ptr<QSignalSpy> saved;

    // Reads the table itself, not the screen, so it shows what was really written. No order is
    // asked for; the tests rely on the rows coming in the order they were stored, the newest last.
    QVector<StoredRow> stored() { return storedRows(tables::rubroII(), testAgent); }
    // Writes behind the screen's back and emits no agentSaved. Call it before open(), so that the
    // screen reads the row when it opens.
    void addStored(const QString &code, const QString &description = u"Cultivo"_s) {
        insertRubroII(db(), testAgent, {code, description, u"01/02/1995"_s});
    }
    // The spy needs the screen to exist, and is attached before the screen is shown so that a
    // signal sent while showing would be counted too.
    void open() {
        createScreen(testAgent);
        saved = std::make_unique<QSignalSpy>(editor.data(), &SectionEditor::agentSaved);
        QVERIFY(showScreen());
    }

    QPushButton *button(GridEditor::Button which) { return editor->button(which); }
    QLineEdit *field(int i) { return find<QLineEdit>(editor, u"Text1_"_s + QString::number(i)); }
    QStringList fieldTexts() { return {field(0)->text(), field(1)->text(), field(2)->text()}; }
    // Takes the first column of the cursor's row, whichever cell the cursor is in; the text is
    // empty when there is no current row.
    QString currentCode() {
        const QModelIndex index = grid()->currentIndex();
        return index.isValid() ? grid()->model()->index(index.row(), 0).data().toString()
                               : QString();
    }
    // What can be used: the enabled buttons, then "grid" and "fields".
    QString usable() { return usableWith({field(0), field(2)}); }
    // Leaves the date alone, so an added row keeps the preset 01/01/2001 and a modified row its
    // own date.
    void enter(const QString &code, const QString &description) {
        type(field(0), code);
        type(field(1), description);
    }

  private slots:
    void initTestCase() { QVERIFY(createModel()); }
    void init() {
        // Both agents must be in the new database; the foreign row inserted next belongs to the
        // second one.
        QVERIFY(freshDatabase({testAgent, u"000000"_s}));
        insertRubroII(db(), u"000000"_s, {u"0000"_s, u"De otro agente"_s, u"01/01/2000"_s});
    }
    // Qt Test calls this after a failed test as well. The spy goes first, while the screen it
    // listens to still exists.
    void cleanup() {
        saved.reset();
        closeScreen();
    }

    // Steps are words separated by blanks and run in order. The expected text lists the enabled
    // buttons, then the usable areas: "add accept" on no rows leaves one row, so Modify and Delete
    // join Add and Back.
    void states_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no rows") << 0 << u""_s << u"Add Back grid"_s;
        QTest::newRow("rows") << 1 << u""_s << u"Add Modify Delete Back grid"_s;
        QTest::newRow("adding") << 0 << u"add"_s << u"Accept Cancel fields"_s;
        QTest::newRow("modifying") << 1 << u"modify"_s << u"Accept Cancel fields"_s;
        QTest::newRow("first add accepted")
            << 0 << u"add accept"_s << u"Add Modify Delete Back grid"_s;
        QTest::newRow("add cancelled") << 0 << u"add cancel"_s << u"Add Back grid"_s;
        QTest::newRow("last row deleted") << 1 << u"delete"_s << u"Add Back grid"_s;
    }
    void states() {
        QFETCH(int, rows);
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        for (int i = 0; i < rows; ++i)
            addStored(u"0100"_s);
        open();
        for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts)) {
            // The fields are filled at once, because a later "accept" is refused while the code is
            // empty.
            if (step == u"add"_s) {
                click(button(GridEditor::Add));
                enter(u"0100"_s, u"Cultivo"_s);
            } else if (step == u"modify"_s) {
                click(button(GridEditor::Modify));
            } else if (step == u"accept"_s) {
                click(button(GridEditor::Accept));
            } else if (step == u"cancel"_s) {
                click(button(GridEditor::Cancel));
            } else if (step == u"delete"_s) {
                // The answer is queued before the click, since the question is asked and answered
                // while the click is being handled. The other deletions do the same.
                messages.answerNext(MessageAnswer::Yes);
                click(button(GridEditor::Delete));
            }
        }
        QCOMPARE(usable(), expected);
        // Whatever the steps were, the grid must hold as many rows as the table.
        QCOMPARE(grid()->model()->rowCount(), int(stored().size()));
    }

    void addSavesTheRowAndMakesItCurrent() {
        // Stored in descending order, so the ascending list checked below comes from the screen's
        // order and not from the order of storing.
        addStored(u"0300"_s);
        addStored(u"0100"_s);
        open();
        QCOMPARE(shown(0), (QStringList{u"0100"_s, u"0300"_s}));
        QCOMPARE(shown(2), (QStringList{u"desde 01/02/1995"_s, u"desde 01/02/1995"_s}));
        QCOMPARE(grid()->model()->headerData(1, Qt::Horizontal).toString(), u"Descripción"_s);

        click(button(GridEditor::Add));
        // A new entry starts with only the preset date, and the cursor in the code.
        QCOMPARE(fieldTexts(), (QStringList{u""_s, u""_s, u"01/01/2001"_s}));
        QCOMPARE(QApplication::focusWidget(), field(0));
        enter(u"0200"_s, u"Cría de ganado"_s);
        click(button(GridEditor::Accept));

        EXPECT_NO_MESSAGE(messages);
        // An added row has no earlier version, so the check gets an empty optional. Since that is
        // also its starting value, this shows only that no row was passed.
        QCOMPARE(editor->checked, std::nullopt);
        QCOMPARE(shown(0), (QStringList{u"0100"_s, u"0200"_s, u"0300"_s}));
        // The new row lands between the two others, at position 1, and the cursor goes to it
        // there.
        QCOMPARE(currentCode(), u"0200"_s);
        QCOMPARE(QApplication::focusWidget(), grid());
        QCOMPARE(fieldTexts(), (QStringList{u""_s, u""_s, u""_s}));
        const QVector<StoredRow> rows = stored();
        QCOMPARE(rows.size(), 3);
        // The agent number comes first in the record although no field holds it; the editor adds
        // it when storing.
        QCOMPARE(rows.last().record.values(),
                 (Row{testAgent, u"0200"_s, u"Cría de ganado"_s, u"01/01/2001"_s}));
        QCOMPARE(saved->count(), 1);
        QCOMPARE(saved->first().first().toString(), testAgent);
    }

    void modifyChangesOnlyTheChosenRow() {
        // The two rows are equal in all they hold, so only the id tells which one was changed. An
        // update that searched by contents would hit both or the wrong one.
        addStored(u"0100"_s);
        addStored(u"0100"_s);
        open();
        const QVector<StoredRow> before = stored();
        clickRow(grid(), 1);
        click(button(GridEditor::Modify));
        QCOMPARE(fieldTexts(), (QStringList{u"0100"_s, u"Cultivo"_s, u"01/02/1995"_s}));
        type(field(1), u"Cultivo de trigo"_s);
        click(button(GridEditor::Accept));

        QVERIFY(editor->checked.has_value());
        QCOMPARE(editor->checked->id, before[1].id);
        const QVector<StoredRow> after = stored();
        QCOMPARE(after.size(), 2);
        // The first row must keep both its id and its values; the second keeps its id and gets the
        // new description, so it was updated in place and not deleted and added again.
        QCOMPARE(after[0].id, before[0].id);
        QCOMPARE(after[0].record.values(), before[0].record.values());
        QCOMPARE(after[1].id, before[1].id);
        QCOMPARE(after[1].record.text(f::Descripcion), u"Cultivo de trigo"_s);
        QCOMPARE(grid()->currentIndex().row(), 1);
        QCOMPARE(shown(1), (QStringList{u"Cultivo"_s, u"Cultivo de trigo"_s}));
        QCOMPARE(saved->count(), 1);
    }

    // A saved row is read back alone and put where reading every row again
    // would put it (codes in the engine's order, equal codes in stored
    // order), the cursor on it; a deleted row leaves its place to the next.
    // After each step the grid is the agent's rows as a fresh read lists them.
    void savedRowsTakeTheirPlace_data() {
        QTest::addColumn<QStringList>("steps"); // "add CODE", "modify ROW CODE", "delete ROW"
        QTest::addColumn<QStringList>("codes"); // the grid's codes after the last step
        // The rows at the start are 0100, 0300, b and Ñ, at positions 0 to 3. ROW in a step is a
        // position in the grid as it stands at that step.
        QTest::newRow("in front") << QStringList{u"add 0050"_s}
                                  << QStringList{u"0050"_s, u"0100"_s, u"0300"_s, u"b"_s, u"Ñ"_s};
        QTest::newRow("between") << QStringList{u"add 0200"_s}
                                 << QStringList{u"0100"_s, u"0200"_s, u"0300"_s, u"b"_s, u"Ñ"_s};
        QTest::newRow("last") << QStringList{u"add á"_s}
                              << QStringList{u"0100"_s, u"0300"_s, u"b"_s, u"Ñ"_s, u"á"_s};
        QTest::newRow("after an equal code")
            << QStringList{u"add 0100"_s}
            << QStringList{u"0100"_s, u"0100"_s, u"0300"_s, u"b"_s, u"Ñ"_s};
        // The engine's order is neither by character code alone nor free of case: N comes before
        // b, and c after b but before Ñ.
        QTest::newRow("capital before small, small before Ñ")
            << QStringList{u"add N"_s, u"add c"_s}
            << QStringList{u"0100"_s, u"0300"_s, u"N"_s, u"b"_s, u"c"_s, u"Ñ"_s};
        // Row 0 is 0100; renamed to zz it goes after b and before Ñ, to position 2.
        QTest::newRow("modified, moves down")
            << QStringList{u"modify 0 zz"_s} << QStringList{u"0300"_s, u"b"_s, u"zz"_s, u"Ñ"_s};
        // Row 3 is Ñ; renamed to 0200 it goes up to position 1, between 0100 and 0300.
        QTest::newRow("modified, moves up") << QStringList{u"modify 3 0200"_s}
                                            << QStringList{u"0100"_s, u"0200"_s, u"0300"_s, u"b"_s};
        QTest::newRow("modified, stays")
            << QStringList{u"modify 1 0301"_s} << QStringList{u"0100"_s, u"0301"_s, u"b"_s, u"Ñ"_s};
        // Deleting row 1 removes 0300 and leaves 0100, b, Ñ. Adding 0300 puts it back at position
        // 1, and deleting row 3 then removes Ñ, the last row, so the cursor has to step back to
        // position 2.
        QTest::newRow("deleted, then added")
            << QStringList{u"delete 1"_s, u"add 0300"_s, u"delete 3"_s}
            << QStringList{u"0100"_s, u"0300"_s, u"b"_s};
    }
    void savedRowsTakeTheirPlace() {
        QFETCH(QStringList, steps);
        // Stored out of order, so that positions in the grid differ from the order of storing.
        for (const QString &code : {u"b"_s, u"0300"_s, u"Ñ"_s, u"0100"_s})
            addStored(code);
        open();
        const auto ids = [](const QVector<StoredRow> &rows) {
            QVector<qint64> list;
            for (const StoredRow &row : rows)
                list << row.id;
            return list;
        };
        for (const QString &step : std::as_const(steps)) {
            const QStringList words = step.split(u' ');
            // The id the cursor should be on after the step, empty after a deletion. It hides the
            // fixture's signal spy of the same name inside this loop.
            std::optional<qint64> saved;
            int position = -1;
            if (words.first() == u"add"_s) {
                click(button(GridEditor::Add));
                enter(words.at(1), u"Cultivo"_s);
                click(button(GridEditor::Accept));
                // The row just added is taken to be the one with the greatest id.
                saved = std::ranges::max(ids(stored()));
            } else if (words.first() == u"modify"_s) {
                position = words.at(1).toInt();
                clickRow(grid(), position);
                // Read before the change, because afterwards the row may be at another position.
                saved = editor->rows().at(position).id;
                click(button(GridEditor::Modify));
                type(field(0), words.at(2));
                click(button(GridEditor::Accept));
            } else {
                position = words.at(1).toInt();
                clickRow(grid(), position);
                messages.answerNext(MessageAnswer::Yes);
                click(button(GridEditor::Delete));
                // Removed so that the test below for no messages speaks only of unexpected ones.
                messages.shown.clear(); // the question
            }
            EXPECT_NO_MESSAGE(messages);
            // Comparing ids, not codes, also catches rows with equal codes listed in the wrong
            // order.
            QCOMPARE(ids(editor->rows()),
                     ids(storedRows(tables::rubroII(), testAgent, {f::CodigoActividad})));
            const std::optional<StoredRow> current = editor->currentRow();
            QVERIFY(current);
            // After a save the cursor follows the row by id. After a deletion it stays at the same
            // position, or goes to the last row if that position is gone: with 3 rows left after
            // deleting row 3, min(3, 2) gives 2.
            if (saved)
                QCOMPARE(current->id, *saved);
            else
                QCOMPARE(grid()->currentIndex().row(),
                         std::min(position, int(editor->rows().size()) - 1));
            // Qt keeps the current cell and the selection separately, so the cursor could move
            // while the old row stayed highlighted. Both must be on the same single row.
            QCOMPARE(grid()->selectionModel()->selectedRows().size(), 1);
            QCOMPARE(grid()->selectionModel()->selectedRows().first().row(),
                     grid()->currentIndex().row());
        }
        QTEST(shown(0), "codes");
    }

    void deleteAsksAndRemovesTheChosenRow_data() {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<int>("left");
        QTest::newRow("yes") << MessageAnswer::Yes << 1;
        QTest::newRow("no") << MessageAnswer::No << 2;
    }
    void deleteAsksAndRemovesTheChosenRow() {
        QFETCH(MessageAnswer, answer);
        QFETCH(int, left);
        addStored(u"0100"_s);
        // A second row equal to the first: after "yes" only the id shows that the chosen one went.
        addStored(u"0100"_s);
        open();
        const QVector<StoredRow> before = stored();
        clickRow(grid(), 1);
        messages.answerNext(answer);
        click(button(GridEditor::Delete));

        EXPECT_QUESTION(messages, u"¿Elimina la actividad 0100?"_s, u"Actividades"_s,
                        MessageIcon::Question);
        const QVector<StoredRow> after = stored();
        QCOMPARE(after.size(), left);
        QCOMPARE(after[0].id, before[0].id);
        QCOMPARE(grid()->model()->rowCount(), left);
        // After "yes" the cursor moves from row 1 to row 0, the only one left; after "no" it stays
        // on row 1. Both are left - 1.
        QCOMPARE(grid()->currentIndex().row(), left - 1);
        QCOMPARE(saved->count(), answer == MessageAnswer::Yes ? 1 : 0);
    }

    void cancelEmptiesTheEntry_data() {
        QTest::addColumn<bool>("withEscape");
        QTest::newRow("cancel button") << false;
        QTest::newRow("Esc in a field") << true;
    }
    void cancelEmptiesTheEntry() {
        QFETCH(bool, withEscape);
        addStored(u"0100"_s);
        open();
        const QVector<StoredRow> before = stored();
        click(button(GridEditor::Modify));
        type(field(1), u"Otra descripción"_s);
        // Esc in a field must end the entry only, while Esc in the grid closes the whole screen,
        // as closesWhileBrowsing() tests.
        if (withEscape)
            press(field(1), Qt::Key_Escape);
        else
            click(button(GridEditor::Cancel));
        // Lets pending events run, so that a screen wrongly closed by Esc would be gone before the
        // pointer is tested.
        settle();

        QVERIFY(editor);
        QCOMPARE(editor->state(), GridEditor::State::Browsing);
        QCOMPARE(fieldTexts(), (QStringList{u""_s, u""_s, u""_s}));
        QCOMPARE(stored()[0].record.values(), before[0].record.values());
        // Cancelling drops the entry without checking it first.
        QCOMPARE(editor->checks, 0);
        QCOMPARE(saved->count(), 0);
    }

    void failingCheckKeepsTheEntry() {
        addStored(u"0100"_s);
        open();
        click(button(GridEditor::Add));
        type(field(1), u"Sin código"_s);
        click(button(GridEditor::Accept));

        // Takes the expected message off the record; the next line then shows that it was the only
        // one.
        EXPECT_MESSAGE(messages, u"Falta el código de actividad"_s, u"Atención"_s,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(editor->state(), GridEditor::State::Entry);
        QCOMPARE(usable(), u"Accept Cancel fields"_s);
        QCOMPARE(field(1)->text(), u"Sin código"_s);
        QCOMPARE(stored().size(), 1);
        QCOMPARE(saved->count(), 0);
    }

    // Another program holds the write lock: the write fails at once.
    void databaseFailureIsReportedOnceAndChangesNothing_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<GridEditor::State>("state");
        // A failed save leaves the entry open, with what was typed; a failed deletion had no
        // entry, so the screen is still browsing.
        QTest::newRow("add") << u"add"_s << GridEditor::State::Entry;
        QTest::newRow("modify") << u"modify"_s << GridEditor::State::Entry;
        QTest::newRow("delete") << u"delete"_s << GridEditor::State::Browsing;
    }
    void databaseFailureIsReportedOnceAndChangesNothing() {
        QFETCH(QString, action);
        QFETCH(GridEditor::State, state);
        addStored(u"0100"_s);
        addStored(u"0300"_s);
        open();
        clickRow(grid(), 1);
        const QVector<StoredRow> before = stored();

        // Without a wait the screen's connection gives up on the lock immediately, and the test
        // does not stand still until a timeout ends.
        db().setBusyTimeout(0);
        // A second connection to the same file plays the other program. It is declared before the
        // transaction, which is therefore destroyed first if a failed comparison leaves the test
        // early.
        auto other = Database::open(db().path(), testKey);
        auto lock = std::make_unique<Transaction>(*other);
        if (action == u"delete"_s) {
            // The question still comes first: the lock is noticed only when the deletion is tried,
            // after the answer.
            messages.answerNext(MessageAnswer::Yes);
            click(button(GridEditor::Delete));
            EXPECT_QUESTION(messages, u"¿Elimina la actividad 0300?"_s, u"Actividades"_s,
                            MessageIcon::Question);
        } else {
            click(button(action == u"add"_s ? GridEditor::Add : GridEditor::Modify));
            enter(u"0200"_s, u"Cría de ganado"_s);
            click(button(GridEditor::Accept));
        }

        EXPECT_MESSAGE(messages, u"3260  : El registro está bloqueado por otro usuario"_s,
                       u"ERROR"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        // Releases the lock, so that the retry at the end can write.
        lock.reset();
        const QVector<StoredRow> after = stored();
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i) {
            QCOMPARE(after[i].id, before[i].id);
            QCOMPARE(after[i].record.values(), before[i].record.values());
        }
        QCOMPARE(shown(0), (QStringList{u"0100"_s, u"0300"_s}));
        // Neither the grid nor the cursor may show the attempted change; the cursor is still on
        // row 1, chosen before the lock.
        QCOMPARE(currentCode(), u"0300"_s);
        QCOMPARE(editor->state(), state);
        QCOMPARE(saved->count(), 0);

        // The entry is kept: once the lock is gone the same entry is saved.
        if (state == GridEditor::State::Entry) {
            // Nothing is typed again, so the 0200 found below can come only from the kept entry.
            click(button(GridEditor::Accept));
            EXPECT_NO_MESSAGE(messages);
            QCOMPARE(editor->state(), GridEditor::State::Browsing);
            // contains() serves both cases: adding gives 0100, 0200, 0300, modifying gives 0100,
            // 0200.
            QVERIFY(shown(0).contains(u"0200"_s));
            QCOMPARE(saved->count(), 1);
        }
    }

    void closesWhileBrowsing_data() {
        QTest::addColumn<bool>("withEscape");
        QTest::newRow("back button") << false;
        QTest::newRow("Esc in the grid") << true;
    }
    void closesWhileBrowsing() {
        QFETCH(bool, withEscape);
        addStored(u"0100"_s);
        open();
        if (withEscape)
            press(grid(), Qt::Key_Escape);
        else
            click(button(GridEditor::Back));
        // The editor is deleted through the event loop, and only then does the fixture's guarded
        // pointer become null.
        settle();
        QVERIFY(editor.isNull());
    }

    // A screen without modify, with a widget enabled while browsing, that
    // follows each read of the rows and takes the focus to add.
    void screenThatOnlyAddsAndDeletes() {
        addStored(u"0100"_s);
        auto *screen = new AddOnly(services(), testAgent);
        // This screen is not the fixture's editor, so the test owns it; a check that fails and
        // returns early still deletes it.
        const std::unique_ptr<AddOnly> owner(screen);
        QVERIFY(showActive(screen));
        QPushButton *modify = screen->button(GridEditor::Modify);
        // The order is code, list, locked field, Modify button. The states are read anew at each
        // call.
        const auto enabled = [&] {
            return QVector<bool>{screen->code->isEnabled(), screen->list->isEnabled(),
                                 screen->locked->isEnabled(), modify->isEnabled()};
        };
        QVERIFY(modify->isHidden());
        QCOMPARE(enabled(), (QVector<bool>{false, true, false, false}));
        QCOMPARE(screen->reads, QVector<int>{1});

        // Called directly, since the button is hidden: the method itself must refuse, not just the
        // button.
        screen->modifyRow();
        QCOMPARE(screen->state(), GridEditor::State::Browsing);
        click(screen->button(GridEditor::Add));
        QCOMPARE(enabled(), (QVector<bool>{true, true, false, false}));
        click(screen->button(GridEditor::Accept)); // refused: no read, focus stays
        EXPECT_MESSAGE(messages, u"Falta el código"_s, u"Atención"_s, MessageIcon::Exclamation);
        QCOMPARE(screen->reads, QVector<int>{1});
        type(screen->code, u"0200"_s);
        choose(screen->list, u"B"_s);
        click(screen->button(GridEditor::Accept));
        EXPECT_NO_MESSAGE(messages);
        // The focus is on Add for the next row, as focusAddAfterAccept asks.
        QCOMPARE(QApplication::focusWidget(), screen->button(GridEditor::Add));
        QCOMPARE(screen->reads, (QVector<int>{1, 2}));
        QCOMPARE(enabled(), (QVector<bool>{false, true, false, false}));
        QCOMPARE(screen->list->currentText(), u"B"_s);
        QCOMPARE(stored().last().record.text(f::Descripcion), u"B"_s);

        messages.answerNext(MessageAnswer::Yes);
        click(screen->button(GridEditor::Delete));
        // AddOnly has no deleteQuestion() of its own, so this is the base class's question.
        EXPECT_QUESTION(messages, u"¿Confirma la eliminación del registro?"_s, u"Eliminar"_s,
                        MessageIcon::Question);
        // One row on opening, two after the addition, one after the deletion. The refused entry
        // added no number.
        QCOMPARE(screen->reads, (QVector<int>{1, 2, 1}));
        QVERIFY(modify->isHidden());
        QVERIFY(!modify->isEnabled());
    }

    void onlyTheAgentsRowsAreShown() {
        addStored(u"0100"_s);
        open();
        QCOMPARE(shown(0), QStringList{u"0100"_s});
        messages.answerNext(MessageAnswer::Yes);
        // Empties the agent's own list; the other agent's row must outlive it.
        click(button(GridEditor::Delete));
        QCOMPARE(ChildRowRepository(db(), tables::rubroII()).list(u"000000"_s).size(), 1);
    }
};

// The test class is declared in a .cpp file, so its moc code has to be included here, after the
// class.
QTEST_MAIN(TstGridEditor)
#include "tst_grideditor.moc"
