#include "RegionalSettings.h"

#include <QLocale>

#ifndef Q_OS_WIN
#include <clocale>
#include <ctime>
#include <langinfo.h>
#endif

using namespace Qt::StringLiterals;

namespace reten {

QString agruparMiles(qint64 entero, const QString &separador) {
    const bool negativo = entero < 0;
    QString digitos = QString::number(negativo ? -entero : entero);
    for (qsizetype i = digitos.size() - 3; i > 0; i -= 3)
        digitos.insert(i, separador);
    return negativo ? u"-"_s + digitos : digitos;
}

namespace {

QString dosDecimales(qint64 centesimos, const QString &separadorDecimal,
                     const QString &separadorMiles) {
    return importeConSeparadores(centesimos, {separadorDecimal, separadorMiles});
}

} // namespace

QString importeConSeparadores(qint64 centavos, const SeparadoresNumericos &separadores) {
    const bool negativo = centavos < 0;
    // The magnitude without overflow for the most negative value.
    const quint64 magnitud = negativo ? quint64(-(centavos + 1)) + 1 : quint64(centavos);
    QString texto = QString::number(magnitud / 100);
    if (!separadores.miles.isEmpty()) {
        for (qsizetype i = texto.size() - 3; i > 0; i -= 3)
            texto.insert(i, separadores.miles);
    }
    texto += separadores.decimal + QString::number(magnitud % 100).rightJustified(2, u'0');
    return negativo ? u"-"_s + texto : texto;
}

// ---------------------------------------------------------------------------

QString FixedRegionalSettings::moneda(qint64 centavos) const {
    const QString cifra = dosDecimales(centavos, separadorDecimal, separadorMiles);
    return simboloAntes ? simboloMoneda + u" "_s + cifra : cifra + u" "_s + simboloMoneda;
}

QString FixedRegionalSettings::numero(qint64 centesimos) const {
    return dosDecimales(centesimos, separadorDecimal, QString());
}

QString FixedRegionalSettings::fechaCorta(const QDate &fecha) const {
    return fecha.toString(patronFechaCorta);
}

QString FixedRegionalSettings::fechaLarga(const QDate &fecha) const {
    return QLocale(QLocale::Spanish, QLocale::Argentina).toString(fecha, patronFechaLarga);
}

QString FixedRegionalSettings::hora(const QTime &hora) const { return hora.toString(patronHora); }

// ---------------------------------------------------------------------------

#ifdef Q_OS_WIN

SystemRegionalSettings::SystemRegionalSettings() = default;

QString SystemRegionalSettings::moneda(qint64 centavos) const {
    const QLocale sistema = QLocale::system();
    // The symbol and its placement come from the currency format of a whole
    // amount; the decimals are written with the system's separator.
    const QString entero = sistema.toCurrencyString(centavos / 100);
    const QString cifra = sistema.toString(centavos / 100);
    return QString(entero).replace(
        cifra, dosDecimales(centavos, sistema.decimalPoint(), sistema.groupSeparator()));
}

QString SystemRegionalSettings::numero(qint64 centesimos) const {
    return dosDecimales(centesimos, QLocale::system().decimalPoint(), QString());
}

SeparadoresNumericos SystemRegionalSettings::separadores() const {
    const QLocale sistema = QLocale::system();
    return {sistema.decimalPoint(), sistema.groupSeparator()};
}

QString SystemRegionalSettings::fechaCorta(const QDate &fecha) const {
    return QLocale::system().toString(fecha, QLocale::ShortFormat);
}

QString SystemRegionalSettings::fechaLarga(const QDate &fecha) const {
    return QLocale::system().toString(fecha, QLocale::LongFormat);
}

QString SystemRegionalSettings::hora(const QTime &hora) const {
    // The long time format without its time zone.
    const QLocale sistema = QLocale::system();
    return sistema.toString(hora, sistema.timeFormat(QLocale::LongFormat).remove(u't').trimmed());
}

#else

namespace {

QString textoLocal(const char *s) { return s ? QString::fromLocal8Bit(s) : QString(); }

QString conFormato(const char *formato, const QDate &fecha, const QTime &hora) {
    std::tm t{};
    if (fecha.isValid()) {
        t.tm_year = fecha.year() - 1900;
        t.tm_mon = fecha.month() - 1;
        t.tm_mday = fecha.day();
        t.tm_wday = fecha.dayOfWeek() % 7;
        t.tm_yday = fecha.dayOfYear() - 1;
    }
    if (hora.isValid()) {
        t.tm_hour = hora.hour();
        t.tm_min = hora.minute();
        t.tm_sec = hora.second();
    }
    t.tm_isdst = -1;
    char buffer[256];
    const std::size_t n = std::strftime(buffer, sizeof buffer, formato, &t);
    return QString::fromLocal8Bit(buffer, qsizetype(n));
}

} // namespace

SystemRegionalSettings::SystemRegionalSettings() { std::setlocale(LC_ALL, ""); }

QString SystemRegionalSettings::moneda(qint64 centavos) const {
    const std::lconv *lc = std::localeconv();
    const QString simbolo = textoLocal(lc->currency_symbol);
    QString decimal = textoLocal(lc->mon_decimal_point);
    if (decimal.isEmpty())
        decimal = textoLocal(lc->decimal_point);
    const QString cifra = dosDecimales(centavos, decimal, textoLocal(lc->mon_thousands_sep));
    if (simbolo.isEmpty())
        return cifra;
    // p_cs_precedes: 1 symbol first, 0 after; p_sep_by_space: 1 a blank between.
    const QString blanco = lc->p_sep_by_space == 1 ? u" "_s : QString();
    return lc->p_cs_precedes == 0 ? cifra + blanco + simbolo : simbolo + blanco + cifra;
}

QString SystemRegionalSettings::numero(qint64 centesimos) const {
    return dosDecimales(centesimos, textoLocal(std::localeconv()->decimal_point), QString());
}

SeparadoresNumericos SystemRegionalSettings::separadores() const {
    const std::lconv *lc = std::localeconv();
    return {textoLocal(lc->decimal_point), textoLocal(lc->thousands_sep)};
}

QString SystemRegionalSettings::fechaCorta(const QDate &fecha) const {
    return conFormato(nl_langinfo(D_FMT), fecha, QTime());
}

QString SystemRegionalSettings::fechaLarga(const QDate &fecha) const {
    // POSIX has no long date format: the locale's name gives the language's one.
    const char *nombre = std::setlocale(LC_TIME, nullptr);
    const QString local = nombre ? QString::fromLatin1(nombre).section(u'.', 0, 0) : QString();
    const QLocale idioma =
        (local.isEmpty() || local == u"C"_s || local == u"POSIX"_s) ? QLocale::c() : QLocale(local);
    return idioma.toString(fecha, QLocale::LongFormat);
}

QString SystemRegionalSettings::hora(const QTime &hora) const {
    return conFormato(nl_langinfo(T_FMT), QDate(), hora);
}

#endif

} // namespace reten
