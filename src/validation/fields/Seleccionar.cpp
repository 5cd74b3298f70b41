/*
 * Focuses a text field and selects its whole content, either directly or by building the child's
 * object name from an array index. The focus is set first, so a selection made by the field on
 * entry is overridden.
 */
#include "Seleccionar.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace reten {

void select(QLineEdit *field) {
    if (!field)
        return;
    field->setFocus(Qt::OtherFocusReason);
    // displayText() includes a mask's literals and prompts; the negative length selects backwards,
    // leaving the caret at 0.
    const int length = int(field->displayText().size());
    field->setSelection(length, -length);
}

void select(QPlainTextEdit *field) {
    if (!field)
        return;
    field->setFocus(Qt::OtherFocusReason);
    QTextCursor cursor = field->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
    field->setTextCursor(cursor);
}

namespace {
// Searches all descendants; a missing child or another widget type does nothing.
void selectByName(QWidget *screen, const QString &name) {
    QWidget *field = screen->findChild<QWidget *>(name);
    if (auto *line = qobject_cast<QLineEdit *>(field))
        select(line);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        select(plain);
}
} // namespace

void SeleccionarTexto(QWidget *screen, int i) {
    selectByName(screen, u"Text1_"_s + QString::number(i));
}

void SeleccionarMascara(QWidget *screen, int i) {
    selectByName(screen, i == -1 ? u"TDBMask1"_s : u"TDBMask1_"_s + QString::number(i));
}

} // namespace reten
