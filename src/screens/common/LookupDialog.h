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
    QString label;
    int column = 0;       // position in the table's columns
    QVector<int> orderBy; // positions; empty orders by `column`
};

struct LookupOptions {
    QString title;
    // One per column of the table; an empty caption hides the column.
    QStringList captions;
    // At least one; the first is chosen on opening.
    QVector<LookupSearch> searches;
    // Typing shows only the matching rows, instead of moving the cursor to
    // the first of them.
    bool filter = false;
    QString assignCaption = QStringLiteral("Asignar");
    QString closeCaption = QStringLiteral("Cerrar");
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

  private:
    void find(const QString &text);
    void moveTo(int position);

    ReferenceTable table_;
    LookupOptions options_;
    FailureReport report_;
    int search_ = 0;
    QVector<Row> rows_;
    QStringList keys_; // the search column of each row, folded
    std::optional<Row> chosen_;

    LookupRowModel *model_;
    QTableView *grid_;
    QLineEdit *text_;
    QVector<QRadioButton *> searchButtons_;
};

} // namespace reten
