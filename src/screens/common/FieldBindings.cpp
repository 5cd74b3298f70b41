/*
 * Moves values between a row's columns and widgets of several kinds, picking the access by the
 * widget's runtime type and testing specific types before general ones. bind() fills the table,
 * and load() sets the widgets and notes in a shared LoadState whether each can give its stored
 * value back. values() and textToSave() consult that state to return an untouched value the widget
 * could not show, while row() reads the widgets alone.
 */
#include "FieldBindings.h"

#include "validation/EntryText.h"
#include "validation/fields/AmountField.h"
#include "validation/fields/InputField.h"
#include "validation/fields/MaskedField.h"
#include "validation/fields/MultiLineTextField.h"
#include "validation/fields/NumberField.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace reten {

namespace {

// A field that holds a whole number (an amount in centavos), read and set
// as one.
std::optional<qint64> numberOf(const QWidget *widget, bool &isNumber) {
    // Tells an empty number field from a widget that is no number field, since both give nullopt.
    isNumber = true;
    if (const auto *amount = qobject_cast<const AmountField *>(widget))
        return amount->value();
    if (const auto *number = qobject_cast<const NumberField *>(widget))
        return number->value();
    isNumber = false;
    return std::nullopt;
}

bool isNumberField(const QWidget *widget) {
    bool isNumber = false;
    numberOf(widget, isNumber);
    return isNumber;
}

// False means the widget is no number field and was not touched, so the caller goes on to the text
// setters.
bool setNumber(QWidget *widget, std::optional<qint64> value) {
    if (auto *amount = qobject_cast<AmountField *>(widget))
        amount->setValue(value);
    else if (auto *number = qobject_cast<NumberField *>(widget))
        number->setValue(value);
    else
        return false;
    return true;
}

} // namespace

FieldBindings::Binding &FieldBindings::bind(int column, QWidget *widget, ToShown shown,
                                            ToStored stored) {
    // Shared, because the lambda connected to the widget and the binding in the vector must see
    // the same flag, even after the vector moves its elements.
    auto loaded = std::make_shared<LoadState>();
    // The user's own changes (a program change shows in the text).
    const auto changed = [loaded] { loaded->changed = true; };
    // textEdited and activated report user actions only, but textChanged also fires for texts set
    // by the program; load() and clear() therefore reset the state after setting the widget.
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        QObject::connect(line, &QLineEdit::textEdited, line, changed);
    else if (auto *list = qobject_cast<QComboBox *>(widget))
        QObject::connect(list, &QComboBox::activated, list, changed);
    else if (auto *lines = qobject_cast<QPlainTextEdit *>(widget))
        QObject::connect(lines, &QPlainTextEdit::textChanged, lines, changed);
    bindings_.append({column, widget, std::move(shown), std::move(stored), std::move(loaded)});
    // The reference is for chaining clearsTo() or keptOnClear() at once; the next bind() may
    // reallocate the vector and invalidate it.
    return bindings_.last();
}

QString FieldBindings::text(const QWidget *widget) {
    bool isNumber = false;
    // Tests isNumber, not the number, so that an empty number field ends here with "" instead of
    // falling through to the text branches.
    if (const std::optional<qint64> number = numberOf(widget, isNumber); isNumber)
        return number ? QString::number(*number) : QString();
    if (const auto *date = qobject_cast<const DateField *>(widget))
        return date->dateText();
    if (const auto *masked = qobject_cast<const MaskedField *>(widget))
        return masked->value();
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return line->text();
    if (const auto *list = qobject_cast<const QComboBox *>(widget))
        return list->currentText();
    if (const auto *lines = qobject_cast<const MultiLineTextField *>(widget))
        return lines->text();
    if (const auto *multi = qobject_cast<const QPlainTextEdit *>(widget))
        return multi->toPlainText();
    return {};
}

namespace {
// In a fixed list findText() gives -1 for an unknown text, which leaves no choice.
void setListText(QComboBox *list, const QString &text) {
    if (list->isEditable())
        list->setCurrentText(text);
    else
        list->setCurrentIndex(list->findText(text));
}
} // namespace

void FieldBindings::setText(QWidget *widget, const QString &text) {
    // A text that is no whole number, such as "" or "abc", empties a number field; other widgets
    // ignore the parsed number.
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (setNumber(widget, ok ? std::optional<qint64>(number) : std::nullopt))
        return;
    if (auto *date = qobject_cast<DateField *>(widget))
        date->setDateText(text);
    else if (auto *masked = qobject_cast<MaskedField *>(widget))
        masked->setValue(text);
    else if (auto *line = qobject_cast<QLineEdit *>(widget))
        line->setText(text);
    else if (auto *list = qobject_cast<QComboBox *>(widget))
        setListText(list, text);
    else if (auto *lines = qobject_cast<MultiLineTextField *>(widget))
        lines->setText(text);
    else if (auto *multi = qobject_cast<QPlainTextEdit *>(widget))
        multi->setPlainText(text);
}

void FieldBindings::load(const Record &row) const {
    for (const Binding &b : bindings_) {
        const QString stored = row.text(b.column);
        // Without a conversion a number field is set straight from the row's integer and the text
        // path is skipped; with one, the converted text takes the text path.
        const QString shown = b.shown ? b.shown(stored) : stored;
        // A number field takes the number as the row reads it.
        if (b.shown || !setNumber(b.widget, row.integer(b.column))) {
            if (auto *field = qobject_cast<InputField *>(b.widget);
                field && field->inputMask().isEmpty() && !isNumberField(field))
                field->setStoredText(shown);
            else
                setText(b.widget, shown);
        }
        // Reset only after the widget is set, which wipes a change flag raised by the load itself.
        // The text is read back from the widget, so a stored text that is no item of a fixed list
        // comes back as "", differs from the stored one and sets kept.
        LoadState &loaded = *b.loaded;
        loaded = {};
        loaded.stored = row.value(b.column);
        loaded.text = text(b.widget);
        loaded.kept = loses(loaded.stored, storedForm(b, loaded.text));
    }
}

// Compared as texts, so the number 5 and the text "5" count as equal.
bool FieldBindings::loses(const QVariant &stored, const QVariant &written) {
    const QString text = stored.toString();
    return !text.isEmpty() && written.toString() != text;
}

QVariant FieldBindings::storedForm(const Binding &b, const QString &shown) {
    // The binding's own conversion goes first, even for a number field.
    if (b.stored)
        return b.stored(shown);
    // A number field stores its number, or no value when it is empty.
    if (isNumberField(b.widget))
        return shown.isEmpty() ? QVariant() : QVariant(shown.toLongLong());
    return QVariant(shown);
}

// The flag catches a user edit that ends in the same text; the comparison catches a program change
// that raised no flag.
bool FieldBindings::keepsStored(const Binding &b) {
    return b.loaded->kept && !b.loaded->changed && text(b.widget) == b.loaded->text;
}

ColumnValues FieldBindings::values() const {
    ColumnValues values;
    for (const Binding &b : bindings_)
        values.append(
            {b.column, keepsStored(b) ? b.loaded->stored : storedForm(b, text(b.widget))});
    return values;
}

void FieldBindings::clear() const {
    // A binding without a cleared text leaves its widget alone but still forgets the load.
    for (const Binding &b : bindings_) {
        if (b.cleared)
            setText(b.widget, *b.cleared);
        *b.loaded = {};
    }
}

Row FieldBindings::row(int columnCount) const {
    Row row(columnCount);
    // Columns index the row directly, so each must be below columnCount.
    for (const Binding &b : bindings_)
        row[b.column] = storedForm(b, text(b.widget));
    return row;
}

QString FieldBindings::textToSave(const QWidget *widget) const {
    for (const Binding &b : bindings_)
        if (b.widget == widget && keepsStored(b))
            return b.loaded->stored.toString();
    return text(widget);
}

// Without this, values() could write an emptied column's old value back. The widgets' texts stay.
void FieldBindings::forgetStored(const QVector<int> &columns) const {
    for (const Binding &b : bindings_)
        if (columns.contains(b.column))
            *b.loaded = {};
}

FieldBindings::ToStored FieldBindings::upperCase() {
    return [](const QString &shown) { return QVariant(upperCased(shown)); };
}

// Replaces one for one, so the length stays and CR LF becomes two blanks.
QString FieldBindings::controlsToBlanks(const QString &text) {
    QString plain = text;
    for (QChar &c : plain)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    return plain;
}

FieldBindings::ToShown
FieldBindings::shownFromList(const QVector<std::pair<QString, QString>> &pairs, qsizetype unknown) {
    return [pairs, unknown](const QString &stored) {
        for (const auto &[shown, value] : pairs)
            if (value == stored)
                return shown;
        if (pairs.isEmpty())
            return QString();
        // With three pairs, unknown = 1 shows the second item, while -1 or 3 shows the last. The
        // item shown converts back to another value, so load() marks the stored one as kept.
        return unknown >= 0 && unknown < pairs.size() ? pairs.at(unknown).first
                                                      : pairs.constLast().first;
    };
}

FieldBindings::ToStored
FieldBindings::storedFromList(const QVector<std::pair<QString, QString>> &pairs) {
    return [pairs](const QString &shown) {
        for (const auto &[text, value] : pairs)
            if (text == shown)
                return QVariant(value);
        // A text outside the pairs is stored as it stands.
        return QVariant(shown);
    };
}

} // namespace reten
