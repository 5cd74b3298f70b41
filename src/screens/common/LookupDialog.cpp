/*
 * Shows the rows of a reference table in a modal dialog and hands back the one the user picks.
 * choose() builds the dialog, load() reads the rows and prepares one folded key per row, and
 * exec() follows only when that read succeeded. Typing then goes through find(), which compares
 * the folded text with the start of those keys and either narrows the grid or moves its cursor.
 * assign() takes the row under the cursor from the model, which may hold fewer rows than were
 * read. The keys run parallel to the rows as read, so both must be rebuilt together.
 */
#include "LookupDialog.h"

#include "validation/fields/KeyRules.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace reten {

// The rows a lookup shows, as read.
class LookupRowModel : public QAbstractTableModel {
  public:
    LookupRowModel(QStringList captions, QObject *parent)
        : QAbstractTableModel(parent), captions_(std::move(captions)) {}

    // Replaces the rows; the columns (and so their widths and hiding) stay.
    void setRows(QVector<Row> rows) {
        // Removal and insertion are announced separately, and an empty side is skipped because its
        // range would end at -1. With 3 old rows the range removed is 0 to 2.
        if (!rows_.isEmpty()) {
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
    const QVector<Row> &rows() const { return rows_; }

    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(captions_.size());
    }
    QVariant data(const QModelIndex &index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_.size())
            return {};
        return rows_.at(index.row()).value(index.column()).toString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < captions_.size())
            return captions_.at(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

  private:
    QStringList captions_;
    QVector<Row> rows_;
};

// The model takes its captions from options_, not from the moved-from parameter, so options_ must
// be declared before model_ in the class. No rows are read here; load() has to run before the
// dialog is of use.
LookupDialog::LookupDialog(const ReferenceTable &table, LookupOptions options, FailureReport report,
                           QWidget *parent)
    : QDialog(parent), table_(table), options_(std::move(options)), report_(std::move(report)),
      model_(new LookupRowModel(options_.captions, this)), grid_(new QTableView(this)),
      text_(new QLineEdit(this)) {
    Q_ASSERT(!options_.searches.isEmpty());
    // A grid column number is used directly as the field number of a row, so there must be one
    // caption per table column, even for columns that stay hidden.
    Q_ASSERT(options_.captions.size() == table_.columns().size());
    setWindowTitle(options_.title);
    if (!options_.name.isEmpty())
        setObjectName(options_.name);
    // find() indexes this list by search, so it needs an entry for each one, even those whose keys
    // load() leaves empty.
    keys_.resize(options_.searches.size());

    auto *searchRow = new QHBoxLayout;
    if (options_.boxPerSearch) {
        for (int i = 0; i < options_.searches.size(); ++i) {
            QLineEdit *box = addSearchBox(i == 0 ? text_ : new QLineEdit(this), i);
            box->setObjectName(u"Text1_"_s + QString::number(i));
            if (options_.searches.at(i).maxLength > 0)
                box->setMaxLength(options_.searches.at(i).maxLength);
            auto *label = new QLabel(options_.searches.at(i).label, this);
            label->setBuddy(box);
            searchRow->addWidget(label);
            searchRow->addWidget(box, 1);
        }
    } else {
        addSearchBox(text_, 0)->setObjectName(u"Text1"_s);
        auto *label = new QLabel(options_.searchCaption, this);
        label->setBuddy(text_);
        searchRow->addWidget(label);
        searchRow->addWidget(text_, 1);
    }
    if (options_.searches.size() > 1 && !options_.boxPerSearch) {
        for (int i = 0; i < options_.searches.size(); ++i) {
            auto *option = new QRadioButton(options_.searches.at(i).label, this);
            option->setObjectName(u"Option1_"_s + QString::number(i));
            // Checked before the signal is connected, so building the dialog does not start a
            // search change.
            option->setChecked(i == 0);
            connect(option, &QRadioButton::toggled, this, [this, i](bool checked) {
                if (checked && i != search_)
                    setSearch(i);
            });
            searchRow->addWidget(option);
            searchButtons_ << option;
        }
    }

    grid_->setObjectName(u"DBGrid1"_s);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    // An empty caption hides the column, but its value stays in the row and is part of what
    // choose() returns.
    for (int i = 0; i < options_.captions.size(); ++i)
        grid_->setColumnHidden(i, options_.captions.at(i).isEmpty());

    auto *assignButton = new QPushButton(options_.assignCaption, this);
    assignButton->setObjectName(u"Command1_0"_s);
    assignButton->setToolTip(options_.assignToolTip);
    auto *closeButton = new QPushButton(options_.closeCaption, this);
    closeButton->setObjectName(u"Command1_1"_s);
    closeButton->setToolTip(options_.closeToolTip);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    for (QPushButton *button : {assignButton, closeButton}) {
        // Push buttons in a dialog are auto-default, and Return could click one of them; here
        // Return is bound to assign() instead.
        button->setAutoDefault(false);
        buttonRow->addWidget(button);
    }
    connect(assignButton, &QPushButton::clicked, this, &LookupDialog::assign);
    connect(closeButton, &QPushButton::clicked, this, &LookupDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    if (!options_.gridCaption.isEmpty()) {
        auto *caption = new QLabel(options_.gridCaption, this);
        caption->setObjectName(u"DBGrid1Caption"_s);
        caption->setAlignment(Qt::AlignCenter);
        caption->setBuddy(grid_);
        layout->addWidget(caption);
    }
    layout->addWidget(grid_, 1);
    layout->addLayout(buttonRow);

    connect(grid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            assign();
    });
    onKey(grid_, Qt::Key_Return, [this] { assign(); });

    resize(640, 420);
    text_->setFocus();
}

LookupDialog::~LookupDialog() = default;

QLineEdit *LookupDialog::addSearchBox(QLineEdit *box, int search) {
    boxes_ << box;
    connect(box, &QLineEdit::textChanged, this, [this, search](const QString &text) {
        // With a single box the search can change after this connection is made, so search_ is
        // looked up at each keystroke; with a box per search the number is fixed.
        find(options_.boxPerSearch ? search : search_, text);
    });
    onKey(box, Qt::Key_Return, [this] { assign(); });
    // The cursor keys in a search box move the grid's cursor.
    for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown}) {
        onKey(box, key, [this, key] {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            // sendEvent() delivers before it returns, so the event can live on the stack, and the
            // focus stays in the box.
            QCoreApplication::sendEvent(grid_, &press);
        });
    }
    return box;
}

std::optional<Row> LookupDialog::choose(const ReferenceTable &table, const LookupOptions &options,
                                        const FailureReport &report, QWidget *parent) {
    LookupDialog dialog(table, options, report, parent);
    if (!dialog.load())
        return std::nullopt;
    dialog.exec();
    return dialog.chosen();
}

bool LookupDialog::load() {
    const LookupSearch &search = options_.searches.at(search_);
    const QVector<int> order =
        search.orderBy.isEmpty() ? QVector<int>{search.column} : search.orderBy;
    const auto read = attemptValue(report_, [&] {
        return search.numeric ? table_.rows() : table_.rows(order, search.textOrder);
    });
    // Leaving before anything is replaced keeps the previous rows, keys and grid usable;
    // setSearch() relies on this to go back.
    if (!read)
        return false;
    rows_ = *read;
    if (search.numeric) {
        // Compares as numbers, since as text "10" would come before "9". Text that is not a number
        // counts as 0, and equal values keep the order they were read in.
        std::stable_sort(rows_.begin(), rows_.end(), [&search](const Row &a, const Row &b) {
            return a.value(search.column).toLongLong() < b.value(search.column).toLongLong();
        });
    }
    for (int i = 0; i < keys_.size(); ++i) {
        QStringList &keys = keys_[i];
        keys.clear();
        // With one shared box only the current search is ever matched, so the others' keys are
        // left empty until load() runs for them.
        if (i != search_ && !options_.boxPerSearch)
            continue;
        const int column = options_.searches.at(i).column;
        keys.reserve(rows_.size());
        for (const Row &row : std::as_const(rows_))
            keys << ReferenceTable::folded(row.value(column).toString());
    }
    model_->setRows(rows_);
    grid_->resizeColumnsToContents();
    // Sized to the contents again, the last column still takes the rest.
    grid_->horizontalHeader()->setStretchLastSection(false);
    grid_->horizontalHeader()->setStretchLastSection(true);
    rowsLoaded();
    // Applies the text already typed to the new rows. Empty text matches every key, so the cursor
    // then lands on the first row.
    find(search_, text_->text());
    return true;
}

void LookupDialog::setSearch(int index) {
    if (index < 0 || index >= options_.searches.size())
        return;
    const int previous = search_;
    search_ = index;
    {
        // The keys of the new search are not built yet, so clearing the box must not trigger
        // find().
        const QSignalBlocker blocker(text_);
        text_->clear();
    }
    if (!load())
        search_ = previous;
    // After a failed read this checks the previous option again. search_ is already restored by
    // then, so the toggled handler sees no change and does not load once more.
    if (search_ < searchButtons_.size())
        searchButtons_.at(search_)->setChecked(true);
    text_->setFocus();
}

// Matches by prefix: with keys "10", "101" and "20", typing "10" keeps the first two when
// filtering, or puts the cursor on the first otherwise. Filtering starts from all the rows read,
// so with several boxes only the last one edited counts. Without filtering, text that matches
// nothing leaves the cursor where it was.
void LookupDialog::find(int search, const QString &text) {
    const QString key = ReferenceTable::folded(options_.trimmed ? text.trimmed() : text);
    const QStringList &keys = keys_.at(search);
    if (options_.filter) {
        QVector<Row> shown;
        for (int i = 0; i < rows_.size() && i < keys.size(); ++i) {
            if (keys.at(i).startsWith(key))
                shown << rows_.at(i);
        }
        model_->setRows(std::move(shown));
        moveTo(0);
        return;
    }
    for (int i = 0; i < keys.size(); ++i) {
        if (keys.at(i).startsWith(key)) {
            moveTo(i);
            return;
        }
    }
}

void LookupDialog::moveTo(int position) {
    // Also covers a filter that left no rows, where position 0 does not exist.
    if (position < 0 || position >= model_->rowCount())
        return;
    const QModelIndex index = model_->index(position, 0);
    grid_->setCurrentIndex(index);
    grid_->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void LookupDialog::assign() {
    const QModelIndex index = grid_->currentIndex();
    if (!index.isValid() || index.row() >= model_->rowCount()) {
        chosen_.reset();
        reject();
        return;
    }
    // The cursor counts the rows shown, not those read: if a filter keeps rows 0 and 3, position 1
    // means row 3, so the row must come from the model.
    chosen_ = model_->rows().at(index.row());
    accept();
}

} // namespace reten
