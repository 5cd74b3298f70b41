/*
 * Edits text whose lines are parted by "\n" inside the editor but by CR LF in text(), setText()
 * and the length limit. Typed characters, Enter's line break, pastes and drops all pass through
 * insertLimited(), which applies the entry rules and then the limit. setText() and the upper-case
 * step on leaving replace the whole text without checking the limit.
 */
#include "MultiLineTextField.h"

#include "KeyRules.h"
#include "validation/EntryText.h"

#include <QKeyEvent>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace reten {

MultiLineTextField::MultiLineTextField(QWidget *parent) : QPlainTextEdit(parent) {
    // Also needed for Enter without a next field: advanceFocus() sends a Tab, which an editable
    // QPlainTextEdit would otherwise keep for itself.
    setTabChangesFocus(true);
}

MultiLineTextField::MultiLineTextField(int maxLength, QWidget *parent)
    : MultiLineTextField(parent) {
    setMaxLength(maxLength);
}

// Only later insertions are limited; text already in the field is not cut.
void MultiLineTextField::setMaxLength(int maxLength) { maxLength_ = maxLength; }

QString MultiLineTextField::text() const {
    QString plain = toPlainText();
    plain.replace(u'\n', lineBreak());
    return plain;
}

void MultiLineTextField::setText(const QString &text) {
    QString plain = text;
    // CR LF goes first; replacing single CRs before it would turn each pair into two line breaks.
    plain.replace(lineBreak(), u"\n"_s);
    plain.replace(u'\r', u'\n');
    setPlainText(plain);
}

void MultiLineTextField::selectAllFromStart() {
    QTextCursor cursor = textCursor();
    // The anchor stays at the end while the caret moves to the start.
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void MultiLineTextField::insertLimited(const QString &entered) {
    const EnterableText kept = enterableText(entered, true);
    const QString &typed = kept.text;
    // What replaces a selection frees its room first.
    const QTextCursor cursor = textCursor();
    QString selected = cursor.selectedText();
    // selectedText() marks line breaks with U+2029; each must count as two characters, as in
    // length().
    selected.replace(QChar::ParagraphSeparator, lineBreak());
    // With a limit of 10, length 9 and 3 selected, 4 characters fit. A text already over the limit
    // can make this negative, and then nothing is accepted.
    const int room = maxLength_ - length() + int(selected.size());
    QString accepted;
    int used = 0;
    for (QChar c : typed) {
        const int cost = c == u'\n' ? 2 : 1; // a line break is CR LF
        // Stops at the first character that does not fit, so what goes in is an unbroken start of
        // the entry. A line break with room for one is left out whole.
        if (used + cost > room)
            break;
        accepted += c;
        used += cost;
    }
    // With nothing accepted, a selection is still replaced, by nothing.
    if (!accepted.isEmpty() || cursor.hasSelection())
        insertPlainText(accepted);
    if (!kept.rejected.isEmpty())
        emit entryRefused(rejectedCharactersMessage(kept.rejected));
}

void MultiLineTextField::keyPressEvent(QKeyEvent *event) {
    const auto escape = [this] { emit escapePressed(); };
    // Enter puts the line break in, as far as the limit allows, before moving
    // on; a read-only field takes no line break but Enter still moves on.
    const auto typeLineBreak = [this] {
        if (!isReadOnly())
            insertLimited(u"\n"_s);
    };
    if (handleEnterEscape(this, event, next_, escape, typeLineBreak))
        return;
    const QString typed = event->text();
    // One typed character (two UTF-16 units beyond the basic plane).
    const bool character =
        (typed.size() == 1 && typed.at(0).isPrint()) ||
        (typed.size() == 2 && typed.at(0).isHighSurrogate() && typed.at(1).isLowSurrogate());
    // Ctrl and Alt combinations, cursor keys and deletions go to the base class.
    if (!isReadOnly() && character &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->accept();
        insertLimited(typed);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MultiLineTextField::insertFromMimeData(const QMimeData *source) {
    if (source && source->hasText())
        insertLimited(source->text());
}

void MultiLineTextField::focusOutEvent(QFocusEvent *event) {
    if (upperOnLeave_) {
        const QString current = toPlainText();
        const QString upper = upperCased(current);
        // setPlainText() discards the undo history, so it runs only when the text really changes.
        if (upper != current) {
            // Keep the caret where it was.
            const int position = textCursor().position();
            setPlainText(upper);
            QTextCursor cursor = textCursor();
            cursor.setPosition(qMin(position, int(upper.size())));
            setTextCursor(cursor);
        }
    }
    QPlainTextEdit::focusOutEvent(event);
}

} // namespace reten
