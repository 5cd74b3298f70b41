#pragma once

#include "InputField.h"
#include "platform/RegionalSettings.h"

#include <optional>

namespace reten {

// An amount in whole centavos, from 0,00 up to 999.999.999,00, with two
// decimals; nothing between the text and the value is a binary
// floating-point number (importes::leer).
//
// Without the focus it shows "###,###,###,##0.00" with the regional
// separators ("1.234,56"); with the focus it shows the same amount without
// thousands separators ("1234,56"), whole text selected (also when the focus
// comes with a click), ready to be typed over. A typed "." arrives as the decimal separator. A
// typed character that would leave anything but an amount (a letter, a sign, a third decimal,
// more than the largest amount) is not taken, and it alone: the field keeps its text and its
// selection as the key found them, and of keys that arrive in one event (typed faster than the
// field takes them) the others stay. Pasted or dropped text is taken when it
// is an amount written with the regional separators ("1.234,56" under the
// Argentine ones); anything else ("1,234.56") is not taken and
// entryRefused() says why: nothing is guessed.
class AmountField : public InputField {
    Q_OBJECT
  public:
    explicit AmountField(QWidget *parent = nullptr);

    void setSeparators(const NumericSeparators &separators);
    const NumericSeparators &separators() const { return separators_; }

    // nullopt when empty.
    std::optional<qint64> value() const;
    void setValue(std::optional<qint64> centavos);
    bool isEmpty() const { return !value().has_value(); }

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaving() override;
    void keepEnterableText() override;

  private:
    // The field as a keystroke found it.
    struct BeforeKey {
        QString text;
        int selectionStart = -1; // -1: nothing selected
        int selectionLength = 0;
        int cursor = 0;
    };

    // The amount in the form that suits the focus.
    void showValue(std::optional<qint64> centavos);
    // A keystroke left `entered`, which is no amount: of the characters it
    // put in place of the selection (or at the caret) those that keep an
    // amount stay; without any, the field is as the key found it.
    void keepTypedCharacters(const QString &entered, const BeforeKey &before);

    NumericSeparators separators_;
    QString accepted_;                   // the text before the user's edit
    std::optional<BeforeKey> beforeKey_; // while a keystroke (not a paste) edits
    bool clickedIn_ = false;             // the focus came with the click being pressed
};

} // namespace reten
