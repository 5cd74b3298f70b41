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
// keystroke that would leave anything but an amount (a letter, a sign, a third decimal, more than
// the largest amount) is not taken. Pasted or dropped text is taken when it
// is an amount written with the regional separators ("1.234,56" under the
// Argentine ones); anything else ("1,234.56") is not taken and
// entryRefused() says why: nothing is guessed.
class AmountField : public InputField {
    Q_OBJECT
  public:
    explicit AmountField(QWidget *parent = nullptr);

    void setSeparadores(const SeparadoresNumericos &separadores);
    const SeparadoresNumericos &separadores() const { return separadores_; }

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
    // The amount in the form that suits the focus.
    void showValue(std::optional<qint64> centavos);

    SeparadoresNumericos separadores_;
    QString accepted_;       // the text before the user's edit
    bool keyEdit_ = false;   // the edit comes from a keystroke (not a paste)
    bool clickedIn_ = false; // the focus came with the click being pressed
};

} // namespace reten
