/*
 * Writes amounts, numbers, dates and times as text, by fixed fields or by the system's regional
 * settings. Amounts travel as whole centavos and are split with integer arithmetic in
 * amountWithSeparators, which the currency and number methods reach through twoDecimals, so no
 * floating point rounds them. The system class has two bodies chosen at compile time: one asks
 * QLocale, the other mainly the C library's locale, process-wide state that its constructor sets
 * before the methods read it.
 */
#include "RegionalSettings.h"

#include <QLocale>

#ifndef Q_OS_WIN
#include <clocale>
#include <ctime>
#include <langinfo.h>
#endif

using namespace Qt::StringLiterals;

namespace reten {

QString groupThousands(qint64 integer, const QString &separator) {
    const bool negative = integer < 0;
    QString digits = QString::number(negative ? -integer : integer);
    // Goes from right to left so that an insertion does not shift the places still to come:
    // 1234567 gets a separator at 4, then at 1. Stopping at 0 keeps 123 from starting with one.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, separator);
    return negative ? u"-"_s + digits : digits;
}

namespace {

QString twoDecimals(qint64 cents, const QString &decimalSeparator,
                    const QString &thousandsSeparator) {
    return amountWithSeparators(cents, {decimalSeparator, thousandsSeparator});
}

} // namespace

QString amountWithSeparators(qint64 centavos, const NumericSeparators &separators) {
    const bool negative = centavos < 0;
    // The magnitude without overflow for the most negative value.
    const quint64 magnitude = negative ? quint64(-(centavos + 1)) + 1 : quint64(centavos);
    QString text = QString::number(magnitude / 100);
    if (!separators.thousands.isEmpty()) {
        for (qsizetype i = text.size() - 3; i > 0; i -= 3)
            text.insert(i, separators.thousands);
    }
    // The padding keeps two decimals: 123405 leaves a remainder of 5, written "05".
    text += separators.decimal + QString::number(magnitude % 100).rightJustified(2, u'0');
    // The sign comes from the whole amount, since the integer part may be zero: -5 gives "-0,05"
    // with a decimal comma.
    return negative ? u"-"_s + text : text;
}

// ---------------------------------------------------------------------------

QString FixedRegionalSettings::currency(qint64 centavos) const {
    const QString digit = twoDecimals(centavos, decimalSeparator, thousandsSeparator);
    return symbolFirst ? currencySymbol + u" "_s + digit : digit + u" "_s + currencySymbol;
}

QString FixedRegionalSettings::number(qint64 cents) const {
    return twoDecimals(cents, decimalSeparator, QString());
}

QString FixedRegionalSettings::shortDate(const QDate &date) const {
    return date.toString(shortDatePattern);
}

QString FixedRegionalSettings::longDate(const QDate &date) const {
    // QDate's own toString writes day and month names in English, hence the Argentine locale here.
    return QLocale(QLocale::Spanish, QLocale::Argentina).toString(date, longDatePattern);
}

QString FixedRegionalSettings::time(const QTime &time) const { return time.toString(timePattern); }

// ---------------------------------------------------------------------------

#ifdef Q_OS_WIN

SystemRegionalSettings::SystemRegionalSettings() = default;

QString SystemRegionalSettings::currency(qint64 centavos) const {
    const QLocale system = QLocale::system();
    // The symbol and its placement come from the currency format of a whole
    // amount; the decimals are written with the system's separator.
    const QString integer = system.toCurrencyString(centavos / 100);
    const QString digit = system.toString(centavos / 100);
    return QString(integer).replace(
        digit, twoDecimals(centavos, system.decimalPoint(), system.groupSeparator()));
}

QString SystemRegionalSettings::number(qint64 cents) const {
    return twoDecimals(cents, QLocale::system().decimalPoint(), QString());
}

NumericSeparators SystemRegionalSettings::separators() const {
    const QLocale system = QLocale::system();
    return {system.decimalPoint(), system.groupSeparator()};
}

QString SystemRegionalSettings::shortDate(const QDate &date) const {
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

QString SystemRegionalSettings::longDate(const QDate &date) const {
    return QLocale::system().toString(date, QLocale::LongFormat);
}

QString SystemRegionalSettings::time(const QTime &time) const {
    // The long time format without its time zone.
    const QLocale system = QLocale::system();
    // From "HH:mm:ss t", removing the t leaves a blank at the end, which trimmed takes off.
    return system.toString(time, system.timeFormat(QLocale::LongFormat).remove(u't').trimmed());
}

#else

namespace {

QString localText(const char *s) { return s ? QString::fromLocal8Bit(s) : QString(); }

// Fills in whichever of date and time is valid; the fields of the other stay zero, so the format
// must not ask for them.
QString formatted(const char *format, const QDate &date, const QTime &time) {
    std::tm t{};
    if (date.isValid()) {
        t.tm_year = date.year() - 1900;
        t.tm_mon = date.month() - 1;
        t.tm_mday = date.day();
        // Qt counts Monday as 1 and Sunday as 7, tm counts Sunday as 0: the remainder turns 7 into
        // 0 and leaves the rest alone.
        t.tm_wday = date.dayOfWeek() % 7;
        t.tm_yday = date.dayOfYear() - 1;
    }
    if (time.isValid()) {
        t.tm_hour = time.hour();
        t.tm_min = time.minute();
        t.tm_sec = time.second();
    }
    t.tm_isdst = -1;
    char buffer[256];
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &t);
    // strftime returns 0 when the text does not fit and leaves the buffer undefined; taking n
    // bytes then gives an empty text.
    return QString::fromLocal8Bit(buffer, qsizetype(n));
}

} // namespace

SystemRegionalSettings::SystemRegionalSettings() { std::setlocale(LC_ALL, ""); }

QString SystemRegionalSettings::currency(qint64 centavos) const {
    // A later localeconv or setlocale call may overwrite this record, so its texts are copied into
    // QStrings.
    const std::lconv *lc = std::localeconv();
    const QString symbol = localText(lc->currency_symbol);
    QString decimal = localText(lc->mon_decimal_point);
    // A locale such as C has no monetary decimal point; without this the decimals would run into
    // the integer part.
    if (decimal.isEmpty())
        decimal = localText(lc->decimal_point);
    const QString digit = twoDecimals(centavos, decimal, localText(lc->mon_thousands_sep));
    if (symbol.isEmpty())
        return digit;
    // p_cs_precedes: 1 symbol first, 0 after; p_sep_by_space: 1 a blank between.
    const QString blank = lc->p_sep_by_space == 1 ? u" "_s : QString();
    // A value other than 0, the unspecified CHAR_MAX included, puts the symbol first.
    return lc->p_cs_precedes == 0 ? digit + blank + symbol : symbol + blank + digit;
}

QString SystemRegionalSettings::number(qint64 cents) const {
    return twoDecimals(cents, localText(std::localeconv()->decimal_point), QString());
}

NumericSeparators SystemRegionalSettings::separators() const {
    const std::lconv *lc = std::localeconv();
    return {localText(lc->decimal_point), localText(lc->thousands_sep)};
}

QString SystemRegionalSettings::shortDate(const QDate &date) const {
    return formatted(nl_langinfo(D_FMT), date, QTime());
}

QString SystemRegionalSettings::longDate(const QDate &date) const {
    // POSIX has no long date format: the locale's name gives the language's one.
    const char *name = std::setlocale(LC_TIME, nullptr);
    // "es_AR.UTF-8" is cut to "es_AR", a form QLocale understands.
    const QString local = name ? QString::fromLatin1(name).section(u'.', 0, 0) : QString();
    const QLocale language =
        (local.isEmpty() || local == u"C"_s || local == u"POSIX"_s) ? QLocale::c() : QLocale(local);
    return language.toString(date, QLocale::LongFormat);
}

QString SystemRegionalSettings::time(const QTime &time) const {
    return formatted(nl_langinfo(T_FMT), QDate(), time);
}

#endif

} // namespace reten
