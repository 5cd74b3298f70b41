#pragma once

#include "store/Declaration.h"
#include "store/Tables.h"

#include <QString>
#include <QVector>

#include <functional>

class QWidget;

namespace reten {

// The fields of a form over the agent's row: which column each widget shows,
// and how a stored value becomes the widget's text and back. A screen
// declares its fields once; loading and saving walk the table instead of
// switching over widgets.
//
// Widgets: one-line fields (a masked field gives its typed characters, a date
// field its date as "dd/mm/yyyy" or ""), lists (the current item's text; a
// text that is not an item leaves the list without a choice) and multi-line
// texts (lines joined by CR LF in a MultiLineTextField).
class FieldBindings {
  public:
    using ToShown = std::function<QString(const QString &stored)>;
    using ToStored = std::function<QVariant(const QString &shown)>;

    struct Binding {
        int column;
        QWidget *widget;
        ToShown shown;
        ToStored stored;
    };

    // Binds `widget` to the contri field `column`. Without conversions the
    // text is shown and stored as it is.
    void bind(int column, QWidget *widget, ToShown shown = {}, ToStored stored = {});

    // Sets every bound widget from the row.
    void load(const Record &row) const;
    // The stored form of every bound widget, in binding order.
    ColumnValues values() const;
    const QVector<Binding> &bindings() const { return bindings_; }

    // The text a widget holds, as the bindings read it, and how they set it.
    static QString text(const QWidget *widget);
    static void setText(QWidget *widget, const QString &text);

    // Common conversions: stored in upper case; a list whose items are shown
    // in one spelling and stored in another (`pairs` of shown/stored texts;
    // an unknown stored value shows the last item).
    static ToStored upperCase();
    // Every control character (tab, CR, LF...) as one blank: the export
    // refuses them in a stored text.
    static QString controlsToBlanks(const QString &text);
    static ToShown shownFromList(const QVector<std::pair<QString, QString>> &pairs);
    static ToStored storedFromList(const QVector<std::pair<QString, QString>> &pairs);

  private:
    QVector<Binding> bindings_;
};

} // namespace reten
