#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace reten {

// The separators of written numbers: the decimal one and the one between
// thousands (empty: no grouping). Argentine ones by default.
struct SeparadoresNumericos {
    QString decimal = QStringLiteral(",");
    QString miles = QStringLiteral(".");
};

// The operating system's regional settings, as the program needs them: the
// start-up check looks at the currency, short date and number texts, the
// status bar shows the long date and the time.
class RegionalSettings {
  public:
    virtual ~RegionalSettings() = default;
    // An amount in the system's currency format (1000,00 -> "$ 1.000,00").
    virtual QString moneda(qint64 centavos) const = 0;
    // A number with two decimals in the system's format, no grouping (1111,25).
    virtual QString numero(qint64 centesimos) const = 0;
    // The separators of numbers (not the currency's own).
    virtual SeparadoresNumericos separadores() const = 0;
    virtual QString fechaCorta(const QDate &fecha) const = 0;
    virtual QString fechaLarga(const QDate &fecha) const = 0;
    virtual QString hora(const QTime &hora) const = 0;
};

// The settings of the running process: on Linux its POSIX locale (LC_ALL,
// LC_TIME, LC_NUMERIC, LC_MONETARY), on Windows the user's regional options.
class SystemRegionalSettings : public RegionalSettings {
  public:
    SystemRegionalSettings();
    QString moneda(qint64 centavos) const override;
    QString numero(qint64 centesimos) const override;
    SeparadoresNumericos separadores() const override;
    QString fechaCorta(const QDate &fecha) const override;
    QString fechaLarga(const QDate &fecha) const override;
    QString hora(const QTime &hora) const override;
};

// Settings given field by field (Argentine ones by default): those of an
// editor that is given none, and the tests' own.
class FixedRegionalSettings : public RegionalSettings {
  public:
    QString simboloMoneda = QStringLiteral("$");
    bool simboloAntes = true;
    QString separadorDecimal = QStringLiteral(",");
    QString separadorMiles = QStringLiteral(".");
    QString patronFechaCorta = QStringLiteral("dd/MM/yyyy");
    QString patronFechaLarga = QStringLiteral("dddd, d 'de' MMMM 'de' yyyy");
    QString patronHora = QStringLiteral("HH:mm:ss");

    QString moneda(qint64 centavos) const override;
    QString numero(qint64 centesimos) const override;
    SeparadoresNumericos separadores() const override { return {separadorDecimal, separadorMiles}; }
    QString fechaCorta(const QDate &fecha) const override;
    QString fechaLarga(const QDate &fecha) const override;
    QString hora(const QTime &hora) const override;
};

// "1234567" with "." -> "1.234.567".
QString agruparMiles(qint64 entero, const QString &separador);

// Centavos by the pattern "###,###,###,##0.00" with these separators:
// thousands grouped, exactly two decimals, at least one integer digit.
// 123450 -> "1.234,50"; 0 -> "0,00"; a negative amount starts with "-".
QString importeConSeparadores(qint64 centavos, const SeparadoresNumericos &separadores);

} // namespace reten
