/*
 * Keeps a line edit's text a readable amount while it is edited and switches between a grouped
 * form and a plain one as the focus comes and goes. An edit reaches keepEnterableText(), which
 * reads the text and either keeps it or undoes it. How it is undone depends on beforeKey_: set
 * during a keystroke, it lets the acceptable characters stay; unset, as in a paste or drop, the
 * text in accepted_ returns and a message is emitted.
 */
#include "AmountField.h"

#include "validation/Importes.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace reten {

AmountField::AmountField(QWidget *parent) : InputField(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSelectOnEntry(true);
    // Every change, the user's and the program's, that stays is the one an
    // edit that is not taken goes back to.
    connect(this, &QLineEdit::textChanged, this, [this] { accepted_ = text(); });
}

void AmountField::setSeparators(const NumericSeparators &separators) {
    // The value has to be read before the separators change, since the text on screen is still
    // written with the old ones.
    const std::optional<qint64> current = value();
    separators_ = separators;
    showValue(current);
}

std::optional<qint64> AmountField::value() const {
    return amounts::read(text(), separators_).centavos;
}

void AmountField::setValue(std::optional<qint64> centavos) {
    // An amount outside the range is shown as an empty field.
    if (centavos && (*centavos < 0 || *centavos > amounts::Maximum))
        centavos.reset();
    showValue(centavos);
}

void AmountField::showValue(std::optional<qint64> centavos) {
    if (!centavos)
        setText(QString());
    else if (hasFocus())
        setText(amounts::editable(*centavos, separators_));
    else
        setText(amounts::display(*centavos, separators_));
}

void AmountField::keyPressEvent(QKeyEvent *event) {
    // A paste by the keys is told why it is not taken; a keystroke is not.
    std::optional<BeforeKey> before;
    if (!event->matches(QKeySequence::Paste))
        before = BeforeKey{text(), selectionStart(), int(selectedText().size()), cursorPosition()};
    // The rollback restores beforeKey_ on every way out, so a later drop is not mistaken for a
    // keystroke.
    const QScopedValueRollback keystroke(beforeKey_, before);
    if (event->text().contains(u'.') && separators_.decimal != u"."_s &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QString typed = event->text();
        typed.replace(u"."_s, separators_.decimal);
        const Qt::Key key = event->text() != u"."_s         ? Qt::Key(event->key())
                            : separators_.decimal == u","_s ? Qt::Key_Comma
                                                            : Qt::Key_unknown;
        // The event cannot have its text changed, so a copy with the decimal separator is
        // processed and its accepted state is handed back.
        QKeyEvent decimal(event->type(), key, event->modifiers(), typed, event->isAutoRepeat(),
                          ushort(event->count()));
        InputField::keyPressEvent(&decimal);
        event->setAccepted(decimal.isAccepted());
        return;
    }
    InputField::keyPressEvent(event);
}

void AmountField::keepEnterableText() {
    const QString entered = text();
    const amounts::Reading reading = amounts::read(entered, separators_);
    if (reading.accepted()) {
        // A pasted "1.234,56" is edited as "1234,56"; the caret keeps its
        // place among the digits.
        const QString plain = amounts::noThousands(entered, separators_);
        if (plain != entered) {
            // The caret moves left by the separators removed before it: after "1.2" in "1.234,56"
            // it goes from 3 to 2.
            const qsizetype caret =
                amounts::noThousands(entered.left(cursorPosition()), separators_).size();
            setText(plain);
            setCursorPosition(int(caret));
        }
        return;
    }
    if (beforeKey_) {
        keepTypedCharacters(entered, *beforeKey_);
        return;
    }
    // QLineEdit emits textEdited before textChanged, so accepted_ still holds the text from before
    // this edit.
    const QString previous = accepted_;
    const int grown = int(entered.size() - previous.size());
    // Pasting "x" after "12" in "1234" leaves the caret at 3; the text grew by 1, so it returns to
    // 2. The clamp covers edits that replaced a selection.
    const int caret = std::clamp(cursorPosition() - std::max(grown, 0), 0, int(previous.size()));
    setText(previous);
    setCursorPosition(caret);
    // The signal goes out last, when the field already holds its previous text again.
    emit entryRefused(amounts::message(entered, reading.failure, separators_));
}

void AmountField::keepTypedCharacters(const QString &entered, const BeforeKey &before) {
    const bool selected = before.selectionStart >= 0;
    const int start = selected ? before.selectionStart : before.cursor;
    const int removed = selected ? before.selectionLength : 0;
    // The number of characters put in: typing "6x" after "1234,5" makes 8 out of 6, so 2 were
    // added.
    const qsizetype added = entered.size() - (before.text.size() - removed);
    QString kept = before.text;
    kept.remove(start, removed);
    int caret = start;
    // Only an edit that put characters in place of the selection or at the
    // caret (what typing does) is taken apart.
    if (added > 0 && QStringView(entered).left(start) == QStringView(before.text).left(start) &&
        QStringView(entered).mid(start + added) == QStringView(before.text).mid(start + removed)) {
        // Each character is tried on top of those already kept. With "6x" after "1234,5", the "6"
        // stays and the "x" is dropped.
        for (const QChar c : QStringView(entered).mid(start, added)) {
            QString tried = kept;
            tried.insert(caret, c);
            if (amounts::read(tried, separators_).accepted()) {
                kept = tried;
                ++caret;
            }
        }
    }
    if (caret > start) {
        setText(kept);
        setCursorPosition(caret);
        return;
    }
    // Refused deletions end here too: removing the comma from "999999999,5" would exceed the
    // maximum, so the comma comes back.
    setText(before.text);
    if (!selected)
        setCursorPosition(before.cursor);
    else if (before.cursor == start)
        setSelection(start + removed, -removed);
    else
        setSelection(start, removed);
}

void AmountField::focusInEvent(QFocusEvent *event) {
    // The text is rewritten before the base class selects it, because setText() would drop the
    // selection.
    showValue(value());
    InputField::focusInEvent(event);
    clickedIn_ = event->reason() == Qt::MouseFocusReason;
}

void AmountField::mousePressEvent(QMouseEvent *event) {
    InputField::mousePressEvent(event);
    // The click that brings the focus does not undo the selection.
    if (std::exchange(clickedIn_, false))
        selectAllFromStart();
}

void AmountField::leaving() {
    // The grouped form is requested directly, without asking hasFocus() as showValue() does. "12,"
    // becomes "12,00", and an empty field stays empty.
    if (const std::optional<qint64> centavos = value())
        setText(amounts::display(*centavos, separators_));
}

} // namespace reten
