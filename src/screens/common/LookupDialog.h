#pragma once

#include "platform/ErrorReport.h"
#include "store/ReferenceTable.h"

#include <QDialog>
#include <QVector>

#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace reten {

class LookupRowModel;

// One way of searching a lookup: the option button that chooses it (shown
// only when there are several), the column typed text is matched against
// and the order of the rows while it is chosen.
struct LookupSearch {
    QString label{};
    int column = 0;         // position in the table's columns
    QVector<int> orderBy{}; // positions; empty orders by `column`
    int maxLength = 0;      // of its own search box (boxPerSearch); 0: no limit
    // The column holds whole numbers (stored as text or as numbers): the
    // rows are ordered by their value, rows of one value in stored order.
    bool numeric = false;
    // How the rows are ordered by texts (not for a numeric search).
    ReferenceTable::TextOrder textOrder = ReferenceTable::TextOrder::IgnoringCase;
};

struct LookupOptions {
    QString title{};
    // One per column of the table; an empty caption hides the column.
    QStringList captions{};
    // At least one; the first is chosen on opening.
    QVector<LookupSearch> searches{};
    // Typing shows only the matching rows, instead of moving the cursor to
    // the first of them.
    bool filter = false;
    QString assignCaption = QStringLiteral("Asignar");
    QString closeCaption = QStringLiteral("Cerrar");
    // One search box per search ("Text1_0", "Text1_1"...) captioned with the
    // search's label, instead of one box ("Text1") and option buttons: typing
    // in a box searches its column, and the rows keep the first search's order.
    bool boxPerSearch = false;
    // Blanks at either end of the typed text are not searched for.
    bool trimmed = false;
    // The dialog's object name, and the tool-tips of its two buttons.
    QString name{};
    QString assignToolTip{};
    QString closeToolTip{};
    // The caption of the one search box, and a title over the grid
    // ("DBGrid1Caption", shown when not empty).
    QString searchCaption = QStringLiteral("Buscar:");
    QString gridCaption{};
};

// A modal choice of one row of a reference table (streets, activities,
// faculties...): a grid of the rows ("DBGrid1"), a search box ("Text1") that
// searches as one types by the prefix of the chosen column, option buttons
// ("Option1_0"...) to choose the column when there are several, and the
// buttons assign ("Command1_0") and close ("Command1_1").
//
// Typing moves the cursor to the first row, in grid order, whose column
// starts with the text (letters compared in any case); when no row does, the
// cursor stays. Choosing another column empties the text and orders the rows
// by it. Double click, Enter or assign choose the current row; Esc or close
// choose nothing, and so does assigning with no current row.
//
// A lookup with search rules of its own derives from it and overrides
// find(), which runs on every change of a search text; rowsLoaded() runs
// each time the rows have been read, before find() is run for the text.
class LookupDialog : public QDialog {
    Q_OBJECT
  public:
    LookupDialog(const ReferenceTable &table, LookupOptions options, FailureReport report,
                 QWidget *parent = nullptr);
    ~LookupDialog() override;

    // Shows the lookup modally and gives the chosen row (values by position
    // in the table's columns); nothing when the user chose none or the rows
    // could not be read (reported through `report`).
    static std::optional<Row> choose(const ReferenceTable &table, const LookupOptions &options,
                                     const FailureReport &report, QWidget *parent = nullptr);

    // Reads the rows in the order of the chosen search; false when the read
    // failed (reported), and the rows shown stay as they were.
    bool load();
    int search() const { return search_; }
    void setSearch(int index);
    // Chooses the current row, if any, and closes.
    void assign();
    const std::optional<Row> &chosen() const { return chosen_; }

  protected:
    virtual void find(int search, const QString &text);
    virtual void rowsLoaded() {}
    // The rows read, in the order of the chosen search.
    const QVector<Row> &loadedRows() const { return rows_; }
    QLineEdit *searchBox() const { return text_; }
    QTableView *grid() const { return grid_; }
    // Puts the grid's cursor on the row at `position` (nothing when there is
    // no such row).
    void moveTo(int position);

  private:
    QLineEdit *addSearchBox(QLineEdit *box, int search);

    ReferenceTable table_;
    LookupOptions options_;
    FailureReport report_;
    int search_ = 0;
    QVector<Row> rows_;
    // The search column of each row, folded, by search (only the chosen
    // search's unless there is a box per search).
    QVector<QStringList> keys_;
    std::optional<Row> chosen_;

    LookupRowModel *model_;
    QTableView *grid_;
    QLineEdit *text_; // the search box (the first one with a box per search)
    QVector<QLineEdit *> boxes_;
    QVector<QRadioButton *> searchButtons_;
};

} // namespace reten
