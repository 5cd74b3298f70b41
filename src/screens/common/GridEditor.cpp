/*
 * Lists an agent's child rows in a grid and edits them one at a time in an entry area. The screen
 * is either Browsing, with the grid enabled, or in Entry, with the fields enabled; setState()
 * switches widgets, buttons and focus together. start() must run after the screen has built its
 * fields, because it applies the options and walks the focus chain. A change goes to the store
 * first and then into the model as a single row, while start() and the discovery of a vanished row
 * read the whole list.
 */
#include "GridEditor.h"

#include "FieldBindings.h"
#include "platform/Messages.h"
#include "platform/RegionalSettings.h"
#include "validation/fields/InputField.h"
#include "validation/fields/KeyRules.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace reten {

// ---- GridColumn / StoredRowModel -------------------------------------------

GridColumn GridColumn::field(const QString &caption, int ordinal, Qt::Alignment alignment) {
    GridColumn column;
    column.caption = caption;
    column.display = [ordinal](const Record &row) { return row.text(ordinal); };
    column.alignment = alignment;
    return column;
}

GridColumn GridColumn::agentNumber(const QString &caption, int ordinal) {
    GridColumn column;
    column.caption = caption;
    column.display = [ordinal](const Record &row) {
        QString text = row.text(ordinal);
        const bool digits = !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        });
        if (!digits)
            return text;
        // Pads to six digits and sets off the last one: "12345" shows as "01234-5". A longer
        // number keeps all its digits, so "1234567" becomes "123456-7"; a text with anything but
        // the digits 0 to 9 was returned unchanged above.
        text = text.rightJustified(6, u'0');
        return text.insert(text.size() - 1, u'-');
    };
    return column;
}

GridColumn GridColumn::amount(const QString &caption, int ordinal,
                              const RegionalSettings &regional) {
    GridColumn column;
    column.caption = caption;
    // Captures regional by reference, so the settings must outlive the column. A value the row
    // cannot give as a number shows as an empty cell.
    column.display = [&regional, ordinal](const Record &row) {
        const std::optional<qint64> centavos = row.integer(ordinal);
        return centavos ? regional.currency(*centavos) : QString();
    };
    column.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return column;
}

GridColumn GridColumn::withWidth(int pixels) const {
    GridColumn column = *this;
    column.width = pixels;
    return column;
}

void StoredRowModel::setColumns(QVector<GridColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

void StoredRowModel::setRows(QVector<StoredRow> rows) {
    // Rows out, rows in: the columns, and so their widths, stay.
    if (!rows_.isEmpty()) {
        // The last index is inclusive, so an empty list would announce the range 0 to -1; both
        // halves are guarded against that.
        beginRemoveRows({}, 0, int(rows_.size()) - 1);
        rows_.clear();
        endRemoveRows();
    }
    if (!rows.isEmpty()) {
        beginInsertRows({}, 0, int(rows.size()) - 1);
        rows_ = std::move(rows);
        endInsertRows();
    }
}

void StoredRowModel::insertRowAt(int position, StoredRow row) {
    beginInsertRows({}, position, position);
    rows_.insert(position, std::move(row));
    endInsertRows();
}

void StoredRowModel::removeRowAt(int position) {
    beginRemoveRows({}, position, position);
    rows_.remove(position);
    endRemoveRows();
}

int StoredRowModel::positionOf(qint64 id) const {
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_.at(i).id == id)
            return i;
    }
    return -1;
}

int StoredRowModel::rowCount(const QModelIndex &parent) const {
    // Zero below a valid parent, because a table's cells have no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

int StoredRowModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant StoredRowModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= columns_.size())
        return {};
    const GridColumn &column = columns_.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return column.display ? column.display(rows_.at(index.row()).record) : QString();
    case Qt::TextAlignmentRole:
        return int(column.alignment);
    default:
        return {};
    }
}

QVariant StoredRowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < columns_.size())
        return columns_.at(section).caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ---- GridEditor ---------------------------------------------------------------

GridEditor::GridEditor(const EditorServices &services, const QString &agentNumber,
                       GridOptions options, QWidget *parent)
    : SectionEditor(services, agentNumber, parent), options_(std::move(options)),
      repository_(services.db, options_.table), model_(new StoredRowModel(this)),
      grid_(new QTableView(this)), entryArea_(new QWidget(this)) {
    setObjectName(options_.name);
    setWindowTitle(options_.title);
    grid_->setObjectName(u"DBGrid1"_s);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    // setModel() creates the selection model, so this connection must come after it; a later
    // setModel() would leave it attached to the old one.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &GridEditor::currentRowChanged);

    entryArea_->setObjectName(u"entryArea"_s);

    static const char16_t *const captions[ButtonCount] = {u"Agregar", u"Modificar", u"Eliminar",
                                                          u"Aceptar", u"Cancelar",  u"Volver"};
    auto *buttonRow = new QHBoxLayout;
    for (int i = 0; i < ButtonCount; ++i) {
        auto *button = new QPushButton(QString::fromUtf16(captions[i]), this);
        button->setObjectName(indexed(u"Command1"_s, i));
        // An auto-default button in a dialog would be pressed by Enter typed in a field.
        button->setAutoDefault(false);
        buttonRow->addWidget(button);
        buttons_[i] = button;
    }
    connect(buttons_[Add], &QPushButton::clicked, this, &GridEditor::addRow);
    connect(buttons_[Modify], &QPushButton::clicked, this, &GridEditor::modifyRow);
    connect(buttons_[Delete], &QPushButton::clicked, this, &GridEditor::deleteRow);
    connect(buttons_[Accept], &QPushButton::clicked, this, &GridEditor::acceptEntry);
    connect(buttons_[Cancel], &QPushButton::clicked, this, &GridEditor::cancelEntry);
    connect(buttons_[Back], &QPushButton::clicked, this, &GridEditor::closeEditor);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(entryArea_);
    layout->addLayout(buttonRow);

    // start() repeats this once the screen has built its fields and named those that stay enabled
    // while browsing.
    setState(State::Browsing);
}

void GridEditor::start() {
    // A second run would connect Esc again, and one key press would then cancel the entry and
    // close the screen.
    if (started_)
        return;
    started_ = true;

    // The columns must be in the model before their widths can be set, and the reset done here
    // would discard widths set earlier.
    model_->setColumns(options_.columns);
    for (int i = 0; i < options_.columns.size(); ++i) {
        if (options_.columns.at(i).width > 0)
            grid_->setColumnWidth(i, options_.columns.at(i).width);
    }
    for (int i = 0; i < ButtonCount; ++i) {
        buttons_[i]->setToolTip(options_.toolTips[i]);
        // Replaces the positional name given in the constructor with the screen's own index for
        // this button.
        buttons_[i]->setObjectName(indexed(u"Command1"_s, options_.buttonIndexes[i]));
    }
    if (!options_.modifiesRows)
        buttons_[Modify]->hide();

    // Esc and the tab order: the grid, the fields as built, then the buttons.
    QWidgetList order{grid_};
    // The focus chain is a ring, so the walk ends on coming back to this widget. A widget with a
    // focus proxy is left out because its focus goes to the proxy.
    for (QWidget *widget = nextInFocusChain(); widget != this;
         widget = widget->nextInFocusChain()) {
        if (entryArea_->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) &&
            !widget->focusProxy())
            order << widget;
    }
    // An InputField reports Esc by its own signal, the other widgets through onKey(). Using both
    // on one widget would call escape() twice, and the second call, finding the screen already
    // browsing, would close it.
    for (QWidget *widget : std::as_const(order)) {
        if (widget == grid_)
            continue;
        if (auto *field = qobject_cast<InputField *>(widget))
            connect(field, &InputField::escapePressed, this, &GridEditor::escape);
        else
            onKey(widget, Qt::Key_Escape, [this] { escape(); });
    }
    for (QPushButton *button : buttons_) {
        order << button;
        onKey(button, Qt::Key_Escape, [this] { escape(); });
    }
    // setTabOrder() links two widgets at a time, so the whole order is built from neighbouring
    // pairs.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    onKey(grid_, Qt::Key_Escape, [this] { escape(); });

    clearFields();
    reload(std::nullopt);
    setState(State::Browsing);
}

std::optional<StoredRow> GridEditor::currentRow() const {
    const int position = currentPosition();
    if (position < 0)
        return std::nullopt;
    return rows().at(position);
}

int GridEditor::currentPosition() const {
    const QModelIndex index = grid_->currentIndex();
    return index.isValid() && index.row() < rows().size() ? index.row() : -1;
}

void GridEditor::addRow() {
    if (state_ == State::Browsing)
        enterEntry(std::nullopt);
}

void GridEditor::modifyRow() {
    if (state_ != State::Browsing || !options_.modifiesRows)
        return;
    if (std::optional<StoredRow> row = currentRow())
        enterEntry(std::move(row));
}

void GridEditor::enterEntry(std::optional<StoredRow> modified) {
    // Holds the row being modified, or nothing for a new one; acceptEntry() chooses between update
    // and insert by it.
    modified_ = std::move(modified);
    shownEntry_.reset();
    clearFields();
    if (modified_) {
        showRow(modified_->record);
        // What the fields give back before the user touches them. acceptEntry() compares the entry
        // with this to find the columns left alone.
        shownEntry_ = fieldsToRow();
    } else {
        presetFields();
    }
    setState(State::Entry);
}

void GridEditor::showRow(const Record &row) {
    // A named local, so that it lives until rowToFields() has returned; an unnamed temporary would
    // be gone before the call.
    const WholeStoredTexts whole(entryArea_);
    rowToFields(row);
}

void GridEditor::deleteRow() {
    if (state_ != State::Browsing)
        return;
    // A copy, which stays valid whatever happens to the model. The store is asked about the row
    // before the user is, so no deletion is confirmed for a row already gone.
    const std::optional<StoredRow> row = currentRow();
    if (!row || !stillStored(row->id, Delete) ||
        !messages().ask(deleteQuestion(*row), options_.deleteQuestionButtons))
        return;
    const int position = currentPosition();
    // The store goes first: if the removal fails, the grid still shows the row.
    if (!attempt(failureReport(), [&] { repository_.remove(row->id); }))
        return;
    dropRow(position);
    emit agentSaved(agentNumber());
}

void GridEditor::acceptEntry() {
    // The vanished-row test comes before check(), so nobody has to correct an entry that can no
    // longer be saved. A failed check leaves the entry open with its contents.
    if (state_ != State::Entry || (modified_ && !stillStored(modified_->id, Modify)) ||
        !check(modified_))
        return;
    const TableDefinition &table = repository_.table();
    Row values = fieldsToRow();
    // The assertion disappears in release builds; the resize then still gives one value per table
    // column.
    Q_ASSERT(values.size() == table.columns.size());
    values.resize(table.columns.size());
    // Puts back stored values the fields could not show. If a stored "35/13/2020" appears as "" in
    // a date field, the snapshot and the untouched entry are both "", so the stored text is
    // written again; once a date is typed they differ and the new one is written. Only texts are
    // compared, so an edit that ends in the same text also keeps the stored value.
    if (modified_ && shownEntry_) {
        for (qsizetype i = 0; i < values.size() && i < shownEntry_->size(); ++i) {
            const QVariant &stored = modified_->record.value(int(i));
            if (FieldBindings::loses(stored, shownEntry_->at(i)) &&
                values.at(i).toString() == shownEntry_->at(i).toString())
                values[i] = stored;
        }
    }
    // Set after the restoring loop, so the row belongs to this agent whatever the fields or the
    // old record held.
    values[table.agentOrdinal()] = agentNumber();

    // Found by id, not by the cursor. It stays empty for a new row, which tells replaceRow() that
    // there is no old line to take out.
    std::optional<int> shownAt;
    if (modified_) {
        if (const int position = model_->positionOf(modified_->id); position >= 0)
            shownAt = position;
    }
    qint64 id = 0;
    const bool written = attempt(failureReport(), [&] {
        if (modified_) {
            repository_.update(modified_->id, values);
            id = modified_->id;
        } else {
            id = repository_.insert(values);
        }
    });
    if (!written)
        return;
    // The entry is ended before the grid changes, because settleCursor() shows the current row
    // only while browsing. The signal comes last, when this screen has finished its own update.
    modified_.reset();
    clearFields();
    setState(State::Browsing);
    replaceRow(id, shownAt);
    if (options_.focusAddAfterAccept)
        buttons_[Add]->setFocus();
    emit agentSaved(agentNumber());
}

void GridEditor::cancelEntry() {
    if (state_ != State::Entry)
        return;
    modified_.reset();
    clearFields();
    setState(State::Browsing);
    // clearFields() has emptied the fields, so a screen that shows its current row needs it loaded
    // again.
    showCurrentRow();
}

Message GridEditor::deleteQuestion(const StoredRow &) const { return options_.deleteQuestion; }

FailureReport GridEditor::failureReport() const {
    return options_.numberedErrors ? numberedErrorReporter() : errorReporter();
}

void GridEditor::clearFields() { fields_.clear(); }

void GridEditor::rowToFields(const Record &row) { fields_.load(row); }

Row GridEditor::fieldsToRow() const { return fields_.row(int(options_.table.columns.size())); }

QWidget *GridEditor::firstField() const {
    // Uses isHidden(), not isVisible(), so that a field is also found before the screen itself is
    // shown.
    for (QWidget *widget = nextInFocusChain(); widget != this;
         widget = widget->nextInFocusChain()) {
        if (entryArea_->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) &&
            widget->isEnabled() && !widget->isHidden())
            return widget;
    }
    return nullptr;
}

QVector<StoredRow> GridEditor::readRows() const {
    return repository_.list(agentNumber(), options_.orderBy);
}

std::optional<StoredRow> GridEditor::readRow(qint64 id) const { return repository_.row(id); }

// By default one changed row is handled like a fresh read. An override gets the row before and
// after: no "before" means it was added, no "after" that it is gone.
void GridEditor::rowChanged(const std::optional<StoredRow> &, const std::optional<StoredRow> &) {
    rowsRead();
}

bool GridEditor::stillStored(qint64 id, Button action) {
    const std::optional<Message> &missing =
        action == Delete ? options_.deletedRowMissing : options_.modifiedRowMissing;
    // Without a message for this action the store is not asked and the row counts as present.
    if (!missing)
        return true;
    const auto stored =
        attemptValue(failureReport(), [&] { return repository_.contains(agentNumber(), id); });
    // A failed query stops the action but keeps the state, so an open entry is not lost.
    if (!stored)
        return false;
    if (*stored)
        return true;
    messages().inform(*missing);
    // Taken before reload() empties the model, so that the cursor lands near the vanished row. The
    // state returns to browsing first, which lets the reload show the new current row.
    const int position = currentPosition();
    modified_.reset();
    clearFields();
    setState(State::Browsing);
    reload(std::nullopt, position);
    return false;
}

bool GridEditor::reload(std::optional<qint64> id, int position) {
    const auto read = attemptValue(failureReport(), [&] { return readRows(); });
    // The grid keeps its old rows when the read fails.
    if (!read)
        return false;
    model_->setRows(*read);
    // A row found by id wins; otherwise the cursor goes to the given position.
    const int row = id ? model_->positionOf(*id) : -1;
    settleCursor(row >= 0 ? row : position);
    rowsRead();
    return true;
}

bool GridEditor::replaceRow(qint64 id, std::optional<int> shownAt) {
    const auto read = attemptValue(failureReport(), [&] { return readRow(id); });
    if (!read)
        return false;
    std::optional<StoredRow> before;
    // Stands if the row turns out to be gone when read back: the cursor then stays where it was.
    int position = shownAt.value_or(0);
    if (shownAt) {
        // Copied for rowChanged() before the model drops it. The old line leaves before the
        // search, so the place found is final: with A, B, C and B changed to D, the search over A,
        // C gives 2, where the old line would have made it 3.
        before = rows().at(*shownAt);
        model_->removeRowAt(*shownAt);
    }
    if (const std::optional<StoredRow> &after = *read) {
        // The rows shown are in the order readRows() gave them: a binary
        // search finds the place the same read would give this row.
        const QVector<int> &order = options_.orderBy;
        const auto place =
            std::lower_bound(rows().cbegin(), rows().cend(), *after,
                             [&order](const StoredRow &a, const StoredRow &b) {
                                 return ChildRowRepository::listedBefore(a, b, order);
                             });
        position = int(place - rows().cbegin());
        model_->insertRowAt(position, *after);
    }
    settleCursor(position);
    rowChanged(before, *read);
    return true;
}

void GridEditor::dropRow(int position) {
    // A copy, since removeRowAt() destroys the element that rowChanged() still needs.
    const StoredRow row = rows().at(position);
    model_->removeRowAt(position);
    settleCursor(position);
    rowChanged(row, std::nullopt);
}

void GridEditor::settleCursor(int position) {
    // After the last of five rows is deleted, position 4 becomes min(4, 3) = 3. In an empty grid
    // the result is -1 and no index is set.
    const int row = std::min(position, model_->rowCount() - 1);
    if (row >= 0) {
        const QModelIndex index = model_->index(row, 0);
        grid_->setCurrentIndex(index);
        grid_->scrollTo(index);
    }
    // Called directly because the selection model sends no currentChanged when the index stays the
    // same, although the row under it may be another.
    updateButtons();
    if (state_ == State::Browsing)
        showCurrentRow();
}

void GridEditor::setState(State state) {
    // Set first, since updateButtons() and the handlers reached from here read it.
    state_ = state;
    const bool isBrowsing = state == State::Browsing;
    grid_->setEnabled(isBrowsing);
    // Must come before firstField(), which passes over disabled fields and would otherwise find
    // none.
    setEntryEnabled(!isBrowsing);
    updateButtons();
    if (isBrowsing) {
        grid_->setFocus();
    } else if (QWidget *first = firstField()) {
        first->setFocus();
    }
}

void GridEditor::setEntryEnabled(bool enabled) {
    const QWidgetList &kept = enabledWhileBrowsing_;
    if (kept.isEmpty()) {
        entryArea_->setEnabled(enabled);
        return;
    }
    // A child cannot be enabled inside a disabled parent, so with exceptions the area itself stays
    // enabled and its widgets are switched singly.
    entryArea_->setEnabled(true);
    if (enabled) {
        // Enables only what this method disabled. The guarded pointers turn null for widgets
        // deleted in the meantime.
        for (const QPointer<QWidget> &widget : std::as_const(disabledOneByOne_)) {
            if (widget)
                widget->setEnabled(true);
        }
        disabledOneByOne_.clear();
        return;
    }
    // Every widget but the kept ones and those holding them; a widget the
    // screen disabled itself stays as it is when the entry starts again.
    const std::function<void(QWidget *)> disableAround = [&](QWidget *parent) {
        for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (kept.contains(child) || child->isWindow())
                continue;
            if (std::any_of(kept.cbegin(), kept.cend(),
                            [child](const QWidget *k) { return child->isAncestorOf(k); })) {
                disableAround(child);
            } else if (!child->testAttribute(Qt::WA_ForceDisabled)) {
                // setEnabled(false) sets WA_ForceDisabled, so a repeated call while browsing skips
                // this widget and does not list it twice.
                child->setEnabled(false);
                disabledOneByOne_ << child;
            }
        }
    };
    disableAround(entryArea_);
}

void GridEditor::updateButtons() {
    const bool isBrowsing = state_ == State::Browsing;
    const bool onRow = currentPosition() >= 0;
    buttons_[Add]->setEnabled(isBrowsing);
    // Modify and Delete need a current row, so an empty grid leaves only Add and Back enabled.
    buttons_[Modify]->setEnabled(isBrowsing && onRow && options_.modifiesRows);
    buttons_[Delete]->setEnabled(isBrowsing && onRow);
    buttons_[Accept]->setEnabled(!isBrowsing);
    buttons_[Cancel]->setEnabled(!isBrowsing);
    buttons_[Back]->setEnabled(isBrowsing);
}

void GridEditor::currentRowChanged() {
    updateButtons();
    // During an entry the fields hold the user's input, which a cursor change must not overwrite.
    if (state_ == State::Browsing)
        showCurrentRow();
}

void GridEditor::showCurrentRow() {
    if (!options_.showsCurrentRow)
        return;
    // Cleared first, so that without a current row no values of the previous one remain.
    clearFields();
    if (const std::optional<StoredRow> row = currentRow())
        showRow(row->record);
}

void GridEditor::escape() {
    // Esc leaves one level at a time: the first press drops the entry, the next closes the screen.
    if (state_ == State::Entry)
        cancelEntry();
    else
        closeEditor();
}

void GridEditor::closeEvent(QCloseEvent *event) {
    // The base class may refuse the close, so the event is examined only afterwards.
    SectionEditor::closeEvent(event);
    if (event->isAccepted() && options_.reportsEmptyOnClose && rows().isEmpty())
        emit closedEmpty();
}

} // namespace reten
