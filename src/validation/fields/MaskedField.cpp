/*
 * Lays typed characters out on a pattern of positions and reads them back from the displayed text,
 * with two date fields built on top. setValue() writes through layout() and value() does the
 * reverse, so every reader works on what is on display and not on a second copy. DateField adds
 * accepted_, the content commit() falls back to when it refuses what was typed. SignatureDateField
 * refuses nothing and only completes a two-digit year on leaving.
 */
#include "MaskedField.h"

#include "validation/EntryText.h"

#include <QFocusEvent>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

// Characters with a meaning of their own in a Qt input mask.
bool isQtMaskMeta(QChar c) { return u"AaNnXx90DdHhBb#><!;[]{}\\"_s.contains(c); }

// Uses Qt's "permitted but not required" classes, so positions may stay unfilled, and escapes
// literals Qt would read as mask characters. "99/99/9999" with prompt "_" gives "00/00/0000;_".
QString qtMask(const QString &pattern, QChar prompt) {
    QString mask;
    for (QChar c : pattern) {
        if (c == u'9')
            mask += u'0';
        else if (c == u'&')
            mask += u'x';
        else if (c == u'A')
            mask += u'a';
        else if (isQtMaskMeta(c))
            mask += u'\\' + QString(c);
        else
            mask += c;
    }
    return mask + u';' + QString(prompt);
}

} // namespace

MaskedField::MaskedField(QWidget *parent) : InputField(parent) {}

MaskedField::MaskedField(const QString &pattern, QWidget *parent) : InputField(parent) {
    setMask(pattern);
}

bool MaskedField::isLiteral(int position) const {
    const QChar c = pattern_.at(position);
    return c != u'9' && c != u'&' && c != u'A';
}

void MaskedField::setMask(const QString &pattern, QChar prompt) {
    // Must be read before pattern_ changes, because value() walks the old pattern over the text
    // laid out on it.
    const QString typed = pattern_.isEmpty() ? QString() : value();
    pattern_ = pattern;
    prompt_ = prompt;
    setInputMask(qtMask(pattern, prompt));
    setValue(typed);
}

// "12/3_/____" reads as "123". A position showing the prompt character counts as unfilled, even if
// that character was typed.
QString MaskedField::value() const {
    const QString shown = displayText();
    QString typed;
    for (int i = 0; i < pattern_.size() && i < shown.size(); ++i) {
        if (!isLiteral(i) && shown.at(i) != prompt_)
            typed += shown.at(i);
    }
    return typed;
}

// Fills from the left, so gaps close up: "1_/23/____" has the value "123" and is laid out again as
// "12/3_/____". Characters beyond the last position are dropped.
QString MaskedField::layout(const QString &typed) const {
    QString shown;
    int next = 0;
    for (int i = 0; i < pattern_.size(); ++i) {
        if (isLiteral(i))
            shown += pattern_.at(i);
        else if (next < typed.size())
            shown += typed.at(next++);
        else
            shown += prompt_;
    }
    return shown;
}

QString MaskedField::emptyText() const { return layout(QString()); }

void MaskedField::setValue(const QString &typed) {
    setText(layout(typed));
    setCursorPosition(0);
}

void MaskedField::mousePressEvent(QMouseEvent *event) {
    InputField::mousePressEvent(event);
    // Typing into an empty field starts at its first position wherever it was clicked.
    if (isEmpty() && !hasSelectedText())
        setCursorPosition(0);
}

void MaskedField::keepEnterableText() {
    const QString typed = value();
    const EnterableText kept = enterableText(typed);
    if (kept.text != typed) {
        // setValue() puts the caret at 0, so it is saved first and moved back by the number of
        // characters taken out: caret 5 with one removed becomes 4.
        const int caret = cursorPosition();
        const int removed = int(typed.size() - kept.text.size());
        setValue(kept.text);
        setCursorPosition(qMax(0, caret - removed));
    }
    if (!kept.rejected.isEmpty())
        emit entryRefused(rejectedCharactersMessage(kept.rejected));
}

// ---- DateField ------------------------------------------------------------

DateField::DateField(QWidget *parent) : MaskedField(u"99/99/9999"_s, parent) {}

// Does not check the shown content again; the new range counts from the next date(), refusal() or
// commit().
void DateField::setRange(const QDate &lowest, const QDate &highest) {
    lowest_ = lowest;
    highest_ = highest;
}

namespace {
// The date a full "99/99/9999" text shows, or an invalid QDate.
QDate shownDate(const QString &typed, const QString &shown) {
    // Eight typed characters mean that no position shows the prompt, so the text can be parsed. An
    // impossible date such as 31/02/2024 still comes out invalid.
    if (typed.size() != 8)
        return {};
    return QDate::fromString(shown, u"dd/MM/yyyy"_s);
}
} // namespace

QDate DateField::date() const {
    const QDate shown = shownDate(value(), displayText());
    if (value().isEmpty() || accepts(shown))
        return shown;
    // Read before leaving (an access key): what leaving would keep.
    return accepted_.size() == 8 ? QDate::fromString(accepted_, u"ddMMyyyy"_s) : QDate();
}

QString DateField::dateText() const {
    const QDate d = date();
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

// The range is not checked here. A date outside it still becomes accepted_, and date() then
// returns it from there.
void DateField::setDate(const QDate &date) {
    setValue(date.isValid() ? date.toString(u"ddMMyyyy"_s) : QString());
    accepted_ = value();
}

void DateField::setDateText(const QString &text) {
    QString digits;
    for (QChar c : text)
        if (c.isDigit())
            digits += c;
    setValue(digits);
    // Read back from the field and not taken from `digits`, so that accepted_ matches what the
    // pattern had room for.
    accepted_ = value();
}

// Both bounds are inclusive, and an invalid QDate as a bound sets no limit on that side.
bool DateField::accepts(const QDate &date) const {
    if (!date.isValid())
        return false;
    if (lowest_.isValid() && date < lowest_)
        return false;
    if (highest_.isValid() && date > highest_)
        return false;
    return true;
}

std::optional<Message> DateField::refusal() const {
    const QString typed = value();
    if (typed.isEmpty())
        return std::nullopt;
    const QDate shown = shownDate(typed, displayText());
    if (accepts(shown))
        return std::nullopt;
    const QString text = shown.isValid() ? u"Fecha fuera de rango"_s : u"Fecha inválida"_s;
    return Message{text, u"Atención"_s, MessageIcon::Exclamation};
}

// accepted_ changes only when the content is kept; a refusal leaves it as it was, ready for the
// revert.
bool DateField::commit() {
    const std::optional<Message> refused = refusal();
    if (!refused) {
        accepted_ = value();
        return true;
    }
    // The refused date stays in sight while the user reads why.
    emit dateRefused(*refused);
    setValue(accepted_);
    return false;
}

void DateField::focusOutEvent(QFocusEvent *event) {
    // leaving() is not given the event, so the reason for the focus loss reaches it through this
    // flag, set only around the base call.
    leavingWindow_ =
        event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    MaskedField::focusOutEvent(event);
    leavingWindow_ = false;
}

// ---- SignatureDateField ---------------------------------------------------

SignatureDateField::SignatureDateField(QWidget *parent) : MaskedField(u"99/99/9999"_s, parent) {
    setToolTip(u"Ingreso de fecha = 6 u 8 dígitos"_s);
}

// 49 gives 2049, 50 gives 1950.
int SignatureDateField::centuryYear(int twoDigitYear) {
    return twoDigitYear < 50 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

// Acts on exactly six characters: "050324" becomes "05032024". Whether the result is a real date
// is left to date().
void SignatureDateField::expandYear() {
    const QString typed = value();
    if (typed.size() != 6)
        return;
    const int year = centuryYear(typed.mid(4, 2).toInt());
    setValue(typed.left(4) + QString::number(year));
}

// Six typed digits give an invalid date until expandYear() has run.
QDate SignatureDateField::date() const {
    if (value().size() != 8)
        return {};
    return QDate::fromString(displayText(), u"dd/MM/yyyy"_s);
}

} // namespace reten
