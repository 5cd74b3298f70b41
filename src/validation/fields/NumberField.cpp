/*
 * Keeps a text field to whole numbers between 0 and a maximum and shows them by a digit pattern.
 * The validator judges each edit, the pattern's length caps the number of digits, and leaving()
 * rewrites the number through format(), as setValue() does.
 */
#include "NumberField.h"

#include <QValidator>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

// Never answers Intermediate, so a bad edit is refused at once: with maximum 150, "15" cannot
// become "151". Empty is acceptable, so the field can be cleared.
class WholeNumberValidator : public QValidator {
  public:
    WholeNumberValidator(qint64 maximum, QObject *parent) : QValidator(parent), maximum_(maximum) {}

    State validate(QString &input, int &) const override {
        if (input.isEmpty())
            return Acceptable;
        for (QChar c : input)
            if (c < u'0' || c > u'9')
                return Invalid;
        bool ok = false;
        const qint64 number = input.toLongLong(&ok);
        // `ok` is false when the digits overflow a qint64.
        return ok && number <= maximum_ ? Acceptable : Invalid;
    }

  private:
    qint64 maximum_;
};

} // namespace

NumberField::NumberField(QWidget *parent) : InputField(parent) {}

NumberField::NumberField(qint64 maximum, const QString &displayPattern, QWidget *parent)
    : InputField(parent) {
    setDisplayPattern(displayPattern);
    setMaximum(maximum);
}

void NumberField::setMaximum(qint64 maximum) {
    maximum_ = maximum;
    updateValidator();
}

void NumberField::setDisplayPattern(const QString &pattern) {
    pattern_ = pattern;
    // An empty pattern leaves the length limit as it was.
    if (!pattern.isEmpty())
        setMaxLength(int(pattern.size()));
}

void NumberField::updateValidator() {
    // setValidator() takes no ownership, so the old validator would otherwise stay until the field
    // is destroyed.
    delete validator();
    setValidator(new WholeNumberValidator(maximum_, this));
}

std::optional<qint64> NumberField::value() const {
    bool ok = false;
    const qint64 number = text().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

void NumberField::setValue(std::optional<qint64> value) {
    setText(value ? format(*value, pattern_) : QString());
}

// Digits are forced from the first "0" to the end of the pattern: "#00" forces two, so 5 gives
// "05". Longer numbers are not cut.
QString NumberField::format(qint64 number, const QString &pattern) {
    const int forced = int(pattern.size() - pattern.indexOf(u'0'));
    const int minimumDigits = pattern.contains(u'0') ? forced : 1;
    return QString::number(number).rightJustified(minimumDigits, u'0');
}

void NumberField::leaving() {
    if (const auto number = value())
        setText(format(*number, pattern_));
}

} // namespace reten
