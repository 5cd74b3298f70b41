#pragma once

#include "InputField.h"
#include "core/Message.h"

#include <QDate>

#include <optional>

namespace reten {

// Text that follows a fixed pattern of positions. Pattern characters:
// "9" one digit (the position may stay unfilled), "&" any one character,
// "A" one letter, as typed (the position may stay unfilled); every other
// character is a literal shown in place.
//
// value() holds the typed characters only, in order, without the literals
// and without unfilled positions ("" when nothing is typed).
// displayText() holds the literals and the prompt character in every
// unfilled position ("_____-_" for an untouched "99999-9").
class MaskedField : public InputField {
    Q_OBJECT
  public:
    explicit MaskedField(QWidget *parent = nullptr);
    MaskedField(const QString &pattern, QWidget *parent = nullptr);

    // Changes the pattern; the typed characters are laid out again on the
    // new pattern's positions (as many as fit).
    void setMask(const QString &pattern, QChar prompt = u'_');
    const QString &mask() const { return pattern_; }
    QChar prompt() const { return prompt_; }

    QString value() const;
    // Fills the positions in order with `typed` (literals are not part of it).
    void setValue(const QString &typed);
    // The pattern with the prompt in every position ("_____-_").
    QString emptyText() const;
    bool isEmpty() const { return value().isEmpty(); }
    void clearValue() { setValue(QString()); }

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    // The pattern lets no control character in; a character without a
    // Windows-1252 byte in an "&" position is taken out again.
    void keepEnterableText() override;

  private:
    bool isLiteral(int position) const;
    QString layout(const QString &typed) const;

    QString pattern_;
    QChar prompt_ = u'_';
};

// A date field: one calendar date or nothing, pattern "99/99/9999", shown
// "__/__/____" when empty. Only a whole valid date between the lowest and the
// highest accepted date is accepted; anything else is reverted to the last
// accepted content when the field is left, and dateRefused() tells why.
// Leaving the window (another window or a popup takes the focus) is not
// leaving the field.
class DateField : public MaskedField {
    Q_OBJECT
  public:
    explicit DateField(QWidget *parent = nullptr);

    void setRange(const QDate &lowest, const QDate &highest);
    QDate minimumDate() const { return lowest_; }
    QDate maximumDate() const { return highest_; }

    // The date shown, or an invalid QDate when empty or incomplete. A date
    // that the field does not accept reads as the last accepted content,
    // which is what leaving the field keeps.
    QDate date() const;
    // "dd/mm/yyyy", or "" when there is no date.
    QString dateText() const;
    // Shows a date (an invalid one empties the field). The shown content
    // becomes the accepted one.
    void setDate(const QDate &date);
    // Shows a stored "dd/mm/yyyy" text ("" or null empties the field).
    void setDateText(const QString &text);

    bool accepts(const QDate &date) const;
    // Why the typed content would be refused: "Fecha fuera de rango" for a
    // whole date outside the range, "Fecha inválida" for an impossible or
    // partial one (title "Atención", exclamation icon); nullopt when the
    // field is empty or holds an accepted date.
    std::optional<Message> refusal() const;
    // Applies the acceptance rule now (it also runs on leaving): keeps an
    // empty field or an accepted date, otherwise emits dateRefused() and
    // restores the last accepted content. Returns whether the typed content
    // was kept.
    bool commit();

  signals:
    // The typed content was refused; the screen shows `message` to the user.
    void dateRefused(const reten::Message &message);

  protected:
    void focusOutEvent(QFocusEvent *event) override;
    void leaving() override {
        if (!leavingWindow_)
            commit();
    }

  private:
    QDate lowest_;
    QDate highest_;
    QString accepted_; // value() of the last accepted content
    bool leavingWindow_ = false;
};

// The signature date: pattern "99/99/9999" with prompt "_"; the date is
// typed as 6 digits (day, month, two-digit year) or 8 digits and shown
// "dd/mm/yyyy". On leaving, a two-digit year is given its century
// (00-49 -> 2000s, 50-99 -> 1900s, as VerificarFecha reads it).
class SignatureDateField : public MaskedField {
    Q_OBJECT
  public:
    explicit SignatureDateField(QWidget *parent = nullptr);

    // The date shown, or an invalid QDate when it is not a valid date.
    QDate date() const;
    // Turns six typed digits into the full "dd/mm/yyyy" form.
    void expandYear();

    static int centuryYear(int twoDigitYear);

  protected:
    void leaving() override { expandYear(); }
};

} // namespace reten
