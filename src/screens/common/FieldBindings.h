#pragma once

#include "store/Declaration.h"
#include "store/Tables.h"

#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace reten {

// The fields of a screen over one row (the agent's row of a form screen, the
// entered row of a grid screen): which column each widget shows, and how a
// stored value becomes the widget's text and back. A screen declares its
// fields once; loading, emptying and saving walk the table instead of
// switching over widgets.
//
// Widgets: one-line fields (a masked field gives its typed characters, a date
// field its date as "dd/mm/yyyy" or ""), number and amount fields (the whole
// number, in centavos for an amount, stored as a number; empty is no value),
// lists (the current item's text; a text that is not an item leaves the list
// without a choice) and multi-line texts (lines joined by CR LF in a
// MultiLineTextField).
//
// Loading never changes what is stored. A text field shows a stored text
// whole, even one longer than the field takes (InputField::setStoredText).
// A value its widget cannot give back (a date that is no date, a text that is
// no item of the list, digits beyond the mask) is kept: saving writes it back
// as it was stored until the user changes that field.
class FieldBindings {
  public:
    using ToShown = std::function<QString(const QString &stored)>;
    using ToStored = std::function<QVariant(const QString &shown)>;

    // What a load left in a binding's widget.
    struct LoadState {
        QVariant stored;      // the stored value
        QString text;         // the widget's text right after the load
        bool kept = false;    // the widget cannot give the stored value back
        bool changed = false; // the user has changed the field since
    };

    struct Binding {
        int column;
        QWidget *widget;
        ToShown shown;
        ToStored stored;
        std::shared_ptr<LoadState> loaded;
        // What clear() leaves in the widget (as the text it shows); none:
        // the widget keeps what it holds.
        std::optional<QString> cleared = QString();

        // clear() leaves `text` in the widget instead of emptying it.
        Binding &clearsTo(const QString &text) {
            cleared = text;
            return *this;
        }
        // clear() leaves the widget as it is: a choice that carries over
        // from one entry to the next.
        Binding &keptOnClear() {
            cleared.reset();
            return *this;
        }
    };

    // Binds `widget` to the field `column` of the row. Without conversions
    // the text is shown and stored as it is (a number field's as a number).
    Binding &bind(int column, QWidget *widget, ToShown shown = {}, ToStored stored = {});

    // Sets every bound widget from the row.
    void load(const Record &row) const;
    // Empties every bound widget (Binding::clearsTo, keptOnClear); the
    // fields keep nothing of the last load.
    void clear() const;
    // The stored form of every bound widget, in binding order.
    ColumnValues values() const;
    // A row of `columnCount` columns with what the bound widgets give for
    // their columns (null in the others): the entered row of a grid screen,
    // which keeps the values it could not show itself (GridEditor).
    Row row(int columnCount) const;
    // The text a bound widget gives for saving, as FieldBindings::text()
    // reads it; but the stored text while the widget still holds the load
    // of a value it could not show. For a screen that saves its own way.
    QString textToSave(const QWidget *widget) const;
    // The stored values of `columns` are gone (the screen emptied them):
    // their fields keep nothing from the load.
    void forgetStored(const QVector<int> &columns) const;
    const QVector<Binding> &bindings() const { return bindings_; }

    // The text a widget holds, as the bindings read it, and how they set it.
    static QString text(const QWidget *widget);
    static void setText(QWidget *widget, const QString &text);

    // Common conversions: stored in upper case; a list whose items are shown
    // in one spelling and stored in another (`pairs` of shown/stored texts).
    static ToStored upperCase();
    // Every control character (tab, CR, LF...) as one blank: the export
    // refuses them in a stored text.
    static QString controlsToBlanks(const QString &text);
    // `unknown`: the item an unknown stored value shows; the last by default.
    static ToShown shownFromList(const QVector<std::pair<QString, QString>> &pairs,
                                 qsizetype unknown = -1);
    static ToStored storedFromList(const QVector<std::pair<QString, QString>> &pairs);

    // Whether writing `written` over `stored` would lose what is stored: a
    // value is there (null and the empty text are nothing to lose) and the
    // written one reads otherwise.
    static bool loses(const QVariant &stored, const QVariant &written);

  private:
    // Whether `b` gives the stored value back instead of its widget's.
    static bool keepsStored(const Binding &b);
    static QVariant storedForm(const Binding &b, const QString &shown);

    QVector<Binding> bindings_;
};

} // namespace reten
