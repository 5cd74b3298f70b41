#pragma once

#include "InputField.h"

#include <optional>

namespace reten {

// A whole number from 0 up to a maximum: no sign, no decimals. Keystrokes
// that would leave anything else are refused. The display pattern gives the
// digit positions ("##", "#####", "########"; "0" forces a digit), so it
// also bounds the length. On leaving, the number is shown by the pattern.
class NumberField : public InputField {
    Q_OBJECT
  public:
    explicit NumberField(QWidget *parent = nullptr);
    NumberField(qint64 maximum, const QString &displayPattern, QWidget *parent = nullptr);

    void setMaximum(qint64 maximum);
    qint64 maximum() const { return maximum_; }
    void setDisplayPattern(const QString &pattern);
    const QString &displayPattern() const { return pattern_; }

    // nullopt when empty.
    std::optional<qint64> value() const;
    void setValue(std::optional<qint64> value);
    bool isEmpty() const { return !value().has_value(); }

    // The number written by a pattern of "#" (optional digit) and "0"
    // (forced digit) positions; with no forced position 0 is written "0".
    static QString format(qint64 number, const QString &pattern);

  protected:
    void leaving() override;

  private:
    void updateValidator();

    qint64 maximum_ = 0;
    QString pattern_;
};

} // namespace reten
