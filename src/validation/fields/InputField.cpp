#include "InputField.h"

#include "KeyRules.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

namespace reten {

InputField::InputField(QWidget *parent) : QLineEdit(parent) {}

void InputField::setStreetNumberFilter(bool on) {
    streetFilter_ = on;
    // Pasted text obeys the same rule as typed text.
    setValidator(on ? new QRegularExpressionValidator(QRegularExpression(u"[0-9:]*"_s), this)
                    : nullptr);
}

void InputField::selectAllFromStart() {
    const int length = displayText().size();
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
        event->setAccepted(comma.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void InputField::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    if (selectOnEntry_)
        selectAllFromStart();
}

void InputField::focusOutEvent(QFocusEvent *event) {
    leaving();
    if (upperOnLeave_) {
        // A masked field keeps its unfilled positions.
        const QString current = inputMask().isEmpty() ? text() : displayText();
        const QString upper = current.toUpper();
        if (upper != current)
            setText(upper);
    }
    QLineEdit::focusOutEvent(event);
}

} // namespace reten
