#pragma once

#include "core/Message.h"

#include <QLineEdit>
#include <QList>
#include <QPointer>

namespace reten {

// One-line input field with the keystroke rules the entry screens share.
// Every rule except Enter-advances is off until a screen turns it on.
//
// - Enter advances: Enter moves the focus on exactly as Tab does, or to the
//   explicit next field when one is set. The field itself receives nothing.
// - Escape: Esc emits escapePressed() (the screen decides whether it closes).
// - Upper-case on leaving: the text becomes upper case each time the field
//   loses the focus.
// - Select on entry: on getting the focus the whole text is selected with the
//   caret at position 0.
// - Street-number filter: only "0" to "9" and ":" are typed; Backspace and
//   every other character are discarded; Delete still deletes.
// - Decimal comma: a typed "." arrives as ",".
//
// Always on, for typing, pasting and dropping alike (enterableText): a tab
// or a line break becomes a blank, other control characters are dropped, and
// a character without a Windows-1252 byte is taken out again and
// entryRefused() says so.
class InputField : public QLineEdit {
    Q_OBJECT
  public:
    explicit InputField(QWidget *parent = nullptr);

    void setNextField(QWidget *next) { next_ = next; }
    QWidget *nextField() const { return next_; }

    void setUpperCaseOnLeave(bool on) { upperOnLeave_ = on; }
    bool upperCaseOnLeave() const { return upperOnLeave_; }
    void setSelectOnEntry(bool on) { selectOnEntry_ = on; }
    bool selectOnEntry() const { return selectOnEntry_; }
    void setStreetNumberFilter(bool on);
    bool streetNumberFilter() const { return streetFilter_; }
    void setDecimalComma(bool on) { decimalComma_ = on; }
    bool decimalComma() const { return decimalComma_; }

    // Selects the whole shown text and leaves the caret at position 0.
    void selectAllFromStart();

    // Shows a stored text whole, even one longer than maxLength() (stored
    // through a screen with more room, or by an older program): the field
    // then keeps room for that length, and no more, until its text fits its
    // own limit again, so nothing stored is cut unless the user cuts it.
    void setStoredText(const QString &text);
    // The same in two steps, for a screen that puts a stored row into its
    // fields with setText() (WholeStoredTexts): from the first the field
    // takes a text of any length, the second keeps room for what it holds.
    void takeStoredTexts();
    void keepRoomForStoredText();

  signals:
    void escapePressed();
    // The user's edit held characters the field does not take; the screen
    // shows `message`.
    void entryRefused(const reten::Message &message);

  protected:
    // Applies the entry rules to the text the user's edit left.
    virtual void keepEnterableText();

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Runs when the field loses the focus, before the upper-case rule.
    virtual void leaving() {}

  private:
    QPointer<QWidget> next_;
    int ownMaxLength_ = -1;     // the field's limit while it keeps room for more
    bool takingStored_ = false; // between takeStoredTexts() and keepRoomForStoredText()
    bool upperOnLeave_ = false;
    bool selectOnEntry_ = false;
    bool streetFilter_ = false;
    bool decimalComma_ = false;
};

// While it lives, the input fields under `area` (plain text, not masked)
// show the texts they are given whole, as InputField::setStoredText() does:
// for the time a screen puts a stored row into its fields.
class WholeStoredTexts {
  public:
    explicit WholeStoredTexts(QWidget *area);
    ~WholeStoredTexts();
    WholeStoredTexts(const WholeStoredTexts &) = delete;
    WholeStoredTexts &operator=(const WholeStoredTexts &) = delete;

  private:
    QList<QPointer<InputField>> fields_;
};

// A text field: free text up to a maximum length, optionally locked (shown,
// not editable; it still takes part in the field order).
class TextField : public InputField {
    Q_OBJECT
  public:
    explicit TextField(QWidget *parent = nullptr) : InputField(parent) {}
    TextField(int maxLength, QWidget *parent = nullptr) : InputField(parent) {
        setMaxLength(maxLength);
    }

    void setLocked(bool locked) { setReadOnly(locked); }
    bool isLocked() const { return isReadOnly(); }
};

} // namespace reten
