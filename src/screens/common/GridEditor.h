#pragma once

#include "FieldBindings.h"
#include "SectionEditor.h"
#include "core/Message.h"
#include "store/ChildRowRepository.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

#include <array>
#include <functional>
#include <optional>

class QPushButton;
class QTableView;

namespace reten {

class RegionalSettings;

// One column of a grid of stored rows: its caption and what it shows of a row.
struct GridColumn {
    QString caption;
    std::function<QString(const Record &)> display;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int width = 0; // pixels; 0 keeps the view's default

    // A column that shows one field as stored.
    static GridColumn field(const QString &caption, int ordinal,
                            Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    // A column that shows an agent number with the pattern "00000-0".
    static GridColumn agentNumber(const QString &caption, int ordinal);
    // A column that shows an amount in centavos as `regional` shows money,
    // right-aligned; nothing for an absent amount.
    static GridColumn amount(const QString &caption, int ordinal, const RegionalSettings &regional);
    // This column `pixels` wide.
    GridColumn withWidth(int pixels) const;
};

// Read-only model of a grid of stored rows; it only shows what it is given.
class StoredRowModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit StoredRowModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    void setColumns(QVector<GridColumn> columns);
    void setRows(QVector<StoredRow> rows);
    // One row in at `position`, or out from it; the others stay as they are.
    void insertRowAt(int position, StoredRow row);
    void removeRowAt(int position);
    const QVector<StoredRow> &rows() const { return rows_; }
    // Position of the row with identity `id`; -1 when it is not shown.
    int positionOf(qint64 id) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    QVector<GridColumn> columns_;
    QVector<StoredRow> rows_;
};

// What a grid screen is, given once when it is created (GridEditor). The
// buttons are add, modify, delete, accept, cancel and back, in that order
// (GridEditor::Button).
struct GridOptions {
    QString name{};  // the screen's object name
    QString title{}; // its window title
    TableDefinition table{};
    QVector<GridColumn> columns{};
    // The fields (ordinals) the rows are ordered by.
    QVector<int> orderBy{};
    // The buttons' tool-tips, in that order.
    std::array<QString, 6> toolTips{};
    // Each button's element in the screen's control array, in that order:
    // its object name is "Command1_<index>".
    std::array<int, 6> buttonIndexes{0, 1, 2, 3, 4, 5};
    // Whether the screen changes stored rows in place. One that only
    // adds and deletes says false: its modify button is hidden and never
    // enabled.
    bool modifiesRows = true;
    // Whether the (disabled) fields show the grid's current row while
    // browsing. Otherwise they stay empty until add or modify.
    bool showsCurrentRow = false;
    // Whether the focus goes to the add button once an entry is stored
    // (otherwise it stays on the grid).
    bool focusAddAfterAccept = false;
    // Whether closing the screen with no rows left emits closedEmpty(),
    // so the host moves the section tree's selection.
    bool reportsEmptyOnClose = false;
    // Database failures in the "N° de error" form instead of ControlarError.
    bool numberedErrors = false;
    // The question Delete asks, and its buttons.
    Message deleteQuestion{QStringLiteral("¿Confirma la eliminación del registro?"),
                           QStringLiteral("Eliminar"), MessageIcon::Question};
    MessageButtons deleteQuestionButtons = MessageButtons::YesNo;
    // The message shown when the row chosen for Modify (on accept) or
    // Delete (before the question) is no longer stored; the screen then
    // returns to browsing with the rows read again. Without one the
    // write itself finds the row missing and its failure is reported.
    std::optional<Message> modifiedRowMissing{};
    std::optional<Message> deletedRowMissing{};
};

// A screen that edits an agent's rows of one child table (activities,
// regimes, members, Annex I lines): a grid of the rows ("DBGrid1"), the
// screen's entry fields in entryArea(), and the buttons add, modify, delete,
// accept, cancel, back ("Command1_0" to "Command1_5" unless the options
// number them otherwise).
//
// A screen says what it is once, in its GridOptions (name, title, table, grid
// columns and order, the buttons' tool-tips and numbers, its messages), and
// declares which column each entry field shows in fields(), as a form screen
// does: emptying the fields, showing a row in them and reading the entered
// row walk the bindings. A screen overrides clearFields(), rowToFields() or
// fieldsToRow() only for what the bindings do not hold (a description looked
// up, a list filtered by another field), calling the kit's first.
//
// Browsing: the grid and add / back are enabled, modify and delete too when
// there are rows; the entry fields, accept and cancel are disabled (but for
// those the screen keeps enabled, keepEnabledWhileBrowsing()).
// Entry (after add or modify): the fields, accept and cancel are enabled;
// the grid and the other buttons are disabled. A screen that only adds and
// deletes (GridOptions::modifiesRows false) has no modify button to show.
//
// Accept runs the screen's check, then inserts the new row or updates the
// modified one by its own identity, in one statement; that row alone is read
// back and put in its place in the grid's order, it becomes the current row,
// and agentSaved() is emitted. A failed write is reported through
// failureReport() and keeps the entry, so the user may correct it or cancel;
// the rows and the grid stay as they were. Delete asks the screen's question,
// removes the current row by its identity and takes it out of the grid. So
// adding, modifying or deleting a row costs the same however many rows the
// agent has: only opening the screen reads them all.
//
// Esc in browsing closes the screen; Esc in the entry cancels the entry (as
// the cancel button), so it never closes the screen over typed data.
//
// Showing a stored row never changes it: the text fields show its texts
// whole (WholeStoredTexts), and a value the fields could not show is written
// back as it was stored unless the entry changed what the fields give for it.
//
// A screen builds its fields as children of entryArea(), binds them and
// calls start() at the end of its constructor.
class GridEditor : public SectionEditor {
    Q_OBJECT
  public:
    enum Button { Add, Modify, Delete, Accept, Cancel, Back };
    static constexpr int ButtonCount = 6;
    static_assert(std::tuple_size_v<decltype(GridOptions::toolTips)> == ButtonCount);
    enum class State { Browsing, Entry };

    GridEditor(const EditorServices &services, const QString &agentNumber, GridOptions options,
               QWidget *parent = nullptr);

    State state() const { return state_; }
    QTableView *grid() const { return grid_; }
    QPushButton *button(Button which) const { return buttons_.at(which); }
    QWidget *entryArea() const { return entryArea_; }

    // The rows shown, in grid order.
    const QVector<StoredRow> &rows() const { return model_->rows(); }
    // The row under the grid's cursor; nullopt when there is none.
    std::optional<StoredRow> currentRow() const;
    // The row being modified; nullopt when adding or browsing.
    const std::optional<StoredRow> &modifiedRow() const { return modified_; }

    // The buttons' actions.
    void addRow();
    void modifyRow();
    void deleteRow();
    void acceptEntry();
    void cancelEntry();

  protected:
    // Sets up the grid and the buttons from the options, wires Esc in the
    // entry fields and reads the rows. Call once the fields are built.
    void start();
    ChildRowRepository &repository() { return repository_; }
    // The entry fields and the columns they show.
    FieldBindings &fields() { return fields_; }
    const FieldBindings &fields() const { return fields_; }
    // Widgets of the entry area that stay enabled while browsing (a list
    // whose choice carries over to the next entry, a frame of totals); the
    // rest of the area is disabled. Call before start().
    void keepEnabledWhileBrowsing(QWidgetList widgets) {
        enabledWhileBrowsing_ = std::move(widgets);
    }
    // How database failures are reported (GridOptions::numberedErrors).
    FailureReport failureReport() const;

    // The rows the grid shows: by default the agent's rows of the table in
    // orderBy order (ChildRowRepository::list). A screen may read them with
    // more columns (a joined table's) after the table's own, or leave some
    // out; it then reads one row the same way in readRow(), and orders its
    // rows as list() orders them by orderBy. Throws Error.
    virtual QVector<StoredRow> readRows() const;
    // The row `id` as readRows() gives it; nullopt when it is not stored or
    // the grid leaves it out. By default the table's row. Throws Error.
    virtual std::optional<StoredRow> readRow(qint64 id) const;

    // Runs each time the grid shows the rows read again (opening, a row
    // found gone): for what the screen derives from them.
    virtual void rowsRead() {}
    // Runs when one row changed in the grid: `before` left it (a modified or
    // deleted row, as it was shown) and `after` entered it (a new or modified
    // row, as stored); either may be absent. By default as rowsRead().
    virtual void rowChanged(const std::optional<StoredRow> &before,
                            const std::optional<StoredRow> &after);
    void closeEvent(QCloseEvent *event) override;

    // Empties every entry field: by default the bound ones (FieldBindings::clear).
    virtual void clearFields();
    // Fills the emptied fields for a new row (defaults, suggestions).
    virtual void presetFields() {}
    // Shows a stored row in the fields: by default the bound ones.
    virtual void rowToFields(const Record &row);
    // The entered row in table order, by default from the bound fields; the
    // agent's number is set by the editor.
    virtual Row fieldsToRow() const;
    // Whether the entry can be saved; when not, the screen has shown its
    // message and put the focus on the field. `modified` is the stored row
    // being modified (nullopt for a new row), so a duplicate test can skip it.
    virtual bool check(const std::optional<StoredRow> &modified) = 0;
    // The question Delete asks about `row`; by default GridOptions::deleteQuestion.
    virtual Message deleteQuestion(const StoredRow &row) const;
    // Where the focus goes on entry: by default the first field of the
    // entry area that takes the focus.
    virtual QWidget *firstField() const;

  private:
    void setState(State state);
    // Enables or disables the entry area, but for the widgets kept enabled.
    void setEntryEnabled(bool enabled);
    void enterEntry(std::optional<StoredRow> modified);
    // Puts a stored row into the fields, its texts whole.
    void showRow(const Record &row);
    // Reads the rows again and puts the cursor on the row `id`, else on the
    // row at `position` (or the last one). False when the read failed.
    bool reload(std::optional<qint64> id, int position = 0);
    // Reads the row `id` back after it was stored and shows it in its place
    // instead of the row at `shownAt` (nullopt for a new row), the cursor on
    // it. False when the read failed (reported; the grid stays as it was).
    bool replaceRow(qint64 id, std::optional<int> shownAt);
    // Takes the row at `position` out of the grid, the cursor on the row
    // that takes its place (or the last one).
    void dropRow(int position);
    // Puts the cursor on the row at `position` (or the last one) and
    // refreshes what follows the cursor.
    void settleCursor(int position);
    void updateButtons();
    // The grid's cursor moved: the buttons follow it, and so do the fields
    // of a screen that shows the current row.
    void currentRowChanged();
    void showCurrentRow();
    void escape();
    // False, after the missing-row message and the return to browsing, when
    // the row `id` is gone; false too when the rows cannot be read (reported).
    bool stillStored(qint64 id, Button action);
    int currentPosition() const;

    const GridOptions options_;
    ChildRowRepository repository_;
    FieldBindings fields_;
    StoredRowModel *model_;
    QTableView *grid_;
    QWidget *entryArea_;
    std::array<QPushButton *, ButtonCount> buttons_{};
    QWidgetList enabledWhileBrowsing_;
    State state_ = State::Browsing;
    std::optional<StoredRow> modified_;
    // What the fields gave for the modified row right after showing it.
    std::optional<Row> shownEntry_;
    bool started_ = false;
    // Widgets that setEntryEnabled() disabled one by one, to enable again.
    QList<QPointer<QWidget>> disabledOneByOne_;
};

} // namespace reten
