#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace reten {

// The separators of written numbers: the decimal one and the one between
// thousands (empty: no grouping). Argentine ones by default.
struct NumericSeparators {
    QString decimal = QStringLiteral(",");
    QString thousands = QStringLiteral(".");
};

// The operating system's regional settings, as the program needs them: the
// start-up check looks at the currency, short date and number texts, the
// status bar shows the long date and the time.
class RegionalSettings {
  public:
    virtual ~RegionalSettings() = default;
    // An amount in the system's currency format (1000,00 -> "$ 1.000,00").
    virtual QString currency(qint64 centavos) const = 0;
    // A number with two decimals in the system's format, no grouping (1111,25).
    virtual QString number(qint64 cents) const = 0;
    // The separators of numbers (not the currency's own).
    virtual NumericSeparators separators() const = 0;
    virtual QString shortDate(const QDate &date) const = 0;
    virtual QString longDate(const QDate &date) const = 0;
    virtual QString time(const QTime &time) const = 0;
};

// The settings of the running process: on Linux its POSIX locale (LC_ALL,
// LC_TIME, LC_NUMERIC, LC_MONETARY), on Windows the user's regional options.
class SystemRegionalSettings : public RegionalSettings {
  public:
    SystemRegionalSettings();
    QString currency(qint64 centavos) const override;
    QString number(qint64 cents) const override;
    NumericSeparators separators() const override;
    QString shortDate(const QDate &date) const override;
    QString longDate(const QDate &date) const override;
    QString time(const QTime &time) const override;
};

// Settings given field by field (Argentine ones by default): those of an
// editor that is given none, and the tests' own.
class FixedRegionalSettings : public RegionalSettings {
  public:
    QString currencySymbol = QStringLiteral("$");
    bool symbolFirst = true;
    QString decimalSeparator = QStringLiteral(",");
    QString thousandsSeparator = QStringLiteral(".");
    QString shortDatePattern = QStringLiteral("dd/MM/yyyy");
    QString longDatePattern = QStringLiteral("dddd, d 'de' MMMM 'de' yyyy");
    QString timePattern = QStringLiteral("HH:mm:ss");

    QString currency(qint64 centavos) const override;
    QString number(qint64 cents) const override;
    NumericSeparators separators() const override { return {decimalSeparator, thousandsSeparator}; }
    QString shortDate(const QDate &date) const override;
    QString longDate(const QDate &date) const override;
    QString time(const QTime &time) const override;
};

// "1234567" with "." -> "1.234.567".
QString groupThousands(qint64 integer, const QString &separator);

// Centavos by the pattern "###,###,###,##0.00" with these separators:
// thousands grouped, exactly two decimals, at least one integer digit.
// 123450 -> "1.234,50"; 0 -> "0,00"; a negative amount starts with "-".
QString amountWithSeparators(qint64 centavos, const NumericSeparators &separators);

} // namespace reten
