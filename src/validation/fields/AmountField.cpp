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

void AmountField::setSeparadores(const SeparadoresNumericos &separadores) {
    const std::optional<qint64> current = value();
    separadores_ = separadores;
    showValue(current);
}

std::optional<qint64> AmountField::value() const {
    return importes::leer(text(), separadores_).centavos;
}

void AmountField::setValue(std::optional<qint64> centavos) {
    if (centavos && (*centavos < 0 || *centavos > importes::Maximo))
        centavos.reset();
    showValue(centavos);
}

void AmountField::showValue(std::optional<qint64> centavos) {
    if (!centavos)
        setText(QString());
    else if (hasFocus())
        setText(importes::editable(*centavos, separadores_));
    else
        setText(importes::mostrar(*centavos, separadores_));
}

void AmountField::keyPressEvent(QKeyEvent *event) {
    // A paste by the keys is told why it is not taken; a keystroke is not.
    const QScopedValueRollback keyEdit(keyEdit_, !event->matches(QKeySequence::Paste));
    if (event->text() == u"."_s && separadores_.decimal != u"."_s &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const Qt::Key key = separadores_.decimal == u","_s ? Qt::Key_Comma : Qt::Key_unknown;
        QKeyEvent decimal(event->type(), key, event->modifiers(), separadores_.decimal,
                          event->isAutoRepeat(), ushort(event->count()));
        InputField::keyPressEvent(&decimal);
        event->setAccepted(decimal.isAccepted());
        return;
    }
    InputField::keyPressEvent(event);
}

void AmountField::keepEnterableText() {
    const QString entered = text();
    const importes::Lectura lectura = importes::leer(entered, separadores_);
    if (lectura.aceptada()) {
        // A pasted "1.234,56" is edited as "1234,56"; the caret keeps its
        // place among the digits.
        const QString plain = importes::sinMiles(entered, separadores_);
        if (plain != entered) {
            const qsizetype caret =
                importes::sinMiles(entered.left(cursorPosition()), separadores_).size();
            setText(plain);
            setCursorPosition(int(caret));
        }
        return;
    }
    const QString previous = accepted_;
    const int grown = int(entered.size() - previous.size());
    const int caret = std::clamp(cursorPosition() - std::max(grown, 0), 0, int(previous.size()));
    setText(previous);
    setCursorPosition(caret);
    if (!keyEdit_)
        emit entryRefused(importes::mensaje(entered, lectura.falla, separadores_));
}

void AmountField::focusInEvent(QFocusEvent *event) {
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
    if (const std::optional<qint64> centavos = value())
        setText(importes::mostrar(*centavos, separadores_));
}

} // namespace reten
