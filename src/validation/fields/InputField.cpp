/*
 * Extends a line edit with filtering of entered text, optional key rules, and room for stored
 * texts longer than the field's limit. Edits pass through keepEnterableText(), which a subclass
 * can replace, as leaving() can be for the moment the focus goes. For stored texts the order is
 * takeStoredTexts(), setting the text, then keepRoomForStoredText(); setStoredText() does this for
 * one field and WholeStoredTexts for a whole area during its lifetime.
 */
#include "InputField.h"

#include "KeyRules.h"
#include "validation/EntryText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include <utility>

using namespace Qt::StringLiterals;

namespace reten {

InputField::InputField(QWidget *parent) : QLineEdit(parent) {
    // Typing, pasting and dropping all end in textEdited.
    connect(this, &QLineEdit::textEdited, this, &InputField::keepEnterableText);
    // Room kept for a long stored text lasts until the text fits the limit.
    connect(this, &QLineEdit::textChanged, this, [this] {
        // ownMaxLength_ holds the field's limit while a larger one is in force, and -1 otherwise.
        // While takingStored_ is set, a short text passing through does not bring the limit back.
        if (ownMaxLength_ >= 0 && !takingStored_ && text().size() <= ownMaxLength_) {
            QLineEdit::setMaxLength(std::exchange(ownMaxLength_, -1));
        }
    });
}

void InputField::setStoredText(const QString &text) {
    takeStoredTexts();
    setText(text);
    keepRoomForStoredText();
}

void InputField::takeStoredTexts() {
    // A mask has its own length.
    if (!inputMask().isEmpty())
        return;
    takingStored_ = true;
    // A limit saved earlier is kept, otherwise a second call would save the enlarged one as the
    // field's own.
    if (ownMaxLength_ < 0)
        ownMaxLength_ = maxLength();
    // The limit has to be lifted before the text is set, because QLineEdit cuts a text that
    // exceeds it.
    QLineEdit::setMaxLength(32767);
}

void InputField::keepRoomForStoredText() {
    if (!std::exchange(takingStored_, false) || ownMaxLength_ < 0)
        return;
    // With a limit of 10, a stored text of 14 gets room for 14; once edited down to 10, the limit
    // is 10 again.
    if (text().size() > ownMaxLength_)
        QLineEdit::setMaxLength(int(text().size()));
    else
        QLineEdit::setMaxLength(std::exchange(ownMaxLength_, -1));
}

WholeStoredTexts::WholeStoredTexts(QWidget *area) {
    for (InputField *field : area->findChildren<InputField *>()) {
        field->takeStoredTexts();
        fields_ << field;
    }
}

WholeStoredTexts::~WholeStoredTexts() {
    // A field may be destroyed during this object's lifetime; its QPointer is then null and it is
    // skipped.
    for (const QPointer<InputField> &field : std::as_const(fields_))
        if (field)
            field->keepRoomForStoredText();
}

void InputField::keepEnterableText() {
    const QString current = text();
    const EnterableText kept = enterableText(current);
    if (kept.text != current) {
        // The caret stays after what the user put in.
        const qsizetype caret = enterableText(current.left(cursorPosition())).text.size();
        setText(kept.text);
        setCursorPosition(int(caret));
    }
    if (!kept.rejected.isEmpty())
        emit entryRefused(rejectedCharactersMessage(kept.rejected));
}

void InputField::setStreetNumberFilter(bool on) {
    streetFilter_ = on;
    // Pasted text obeys the same rule as typed text.
    setValidator(on ? new QRegularExpressionValidator(QRegularExpression(u"[0-9:]*"_s), this)
                    : nullptr);
}

void InputField::selectAllFromStart() {
    const int length = displayText().size();
    // Selecting backwards from the end leaves the caret at 0, so a long text shows its beginning.
    setSelection(length, -length);
}

void InputField::keyPressEvent(QKeyEvent *event) {
    if (handleEnterEscape(this, event, next_, [this] { emit escapePressed(); }))
        return;
    if (streetFilter_) {
        if (event->key() == Qt::Key_Backspace) {
            event->accept();
            return;
        }
        const QString typed = event->text();
        if (typed.size() == 1 && typed.at(0).isPrint() &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const char16_t code = typed.at(0).unicode();
            // Codes 48 to 58 are the digits and ":", the same set the validator allows. Other
            // printable characters are accepted as events, which keeps them from reaching the
            // parent widget.
            if (code < 48 || code > 58) {
                event->accept();
                return;
            }
        }
    }
    if (decimalComma_ && event->text() == u"."_s) {
        QKeyEvent comma(event->type(), Qt::Key_Comma, event->modifiers(), u","_s,
                        event->isAutoRepeat(), ushort(event->count()));
        QLineEdit::keyPressEvent(&comma);
        // The original event takes over the outcome, so an unhandled key can still reach the
        // parent.
        event->setAccepted(comma.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void InputField::focusInEvent(QFocusEvent *event) {
    // The base class goes first, since it may set a selection of its own.
    QLineEdit::focusInEvent(event);
    if (selectOnEntry_)
        selectAllFromStart();
}

void InputField::focusOutEvent(QFocusEvent *event) {
    // The text gets its final form before the base class handles the event, because that is where
    // editingFinished is emitted.
    leaving();
    if (upperOnLeave_) {
        // A masked field keeps its unfilled positions.
        const QString current = inputMask().isEmpty() ? text() : displayText();
        const QString upper = upperCased(current);
        // An unchanged text is not set again, as setText() would clear the undo history and move
        // the caret.
        if (upper != current)
            setText(upper);
    }
    QLineEdit::focusOutEvent(event);
}

} // namespace reten
