/*
 * Judges two kinds of typed date, a day and month without a year and a full signature date, and
 * turns a refusal into a CheckResult that carries the message and says whether the field is to be
 * emptied. The first check works directly on the two halves of the text. The second lets
 * signatureDate() parse the text into a QDate and then compares it with the earliest day allowed.
 * Nothing is shown here; inform() can display the result.
 */
#include "DateRules.h"

#include "NumericPatterns.h"

using namespace Qt::StringLiterals;

namespace reten {

namespace {

// A whole number as typed: digits only once blanks are trimmed.
std::optional<int> integerNumber(const QString &part) {
    const QString t = part.trimmed();
    if (!onlyDigits(t))
        return std::nullopt;
    // The conversion cannot overflow, because the callers pass parts of at most four characters.
    return t.toInt();
}

CheckResult refusal(const QString &text, const QString &title, MessageIcon icon, bool clear) {
    return {false, Message{text, title, icon}, clear};
}

} // namespace

CheckResult checkDayMonth(const QString &text) {
    if (text.isEmpty())
        return {};
    const QString invalidDate = u"Debe ingresar una fecha válida"_s;
    if (text.size() != 5)
        return refusal(invalidDate, u"Atención "_s, MessageIcon::Exclamation, false);
    const QString dayPart = text.left(2);
    const QString monthPart = text.right(2);
    const std::optional<int> day = integerNumber(dayPart);
    if (!day)
        return refusal(invalidDate, u"Atención "_s, MessageIcon::Exclamation, false);
    const std::optional<int> month = integerNumber(monthPart);
    if (!month)
        return refusal(invalidDate, u"Atención "_s, MessageIcon::Exclamation, false);

    // From here on the shape is right and the value is wrong, so a refusal also empties the field;
    // the shape refusals above leave the text in place.
    if (*day < 1 || *day > 31)
        return refusal(u"Error en día"_s, u"Atención"_s, MessageIcon::Information, true);
    if (*month < 1 || *month > 12)
        return refusal(u"Error en Mes"_s, u"Atención"_s, MessageIcon::Information, true);

    // The month is compared as the text typed, the day as a number.
    int maximum = 31;
    if (monthPart == u"04"_s || monthPart == u"06"_s || monthPart == u"09"_s ||
        monthPart == u"11"_s)
        maximum = 30;
    else if (monthPart == u"02"_s)
        maximum = 28;
    if (*day > maximum)
        return refusal(u"Error en Cantidad de días"_s, u"Atención"_s, MessageIcon::Information,
                       true);
    return {};
}

std::optional<QDate> signatureDate(const QString &text) {
    QString day, month, year;
    if (text.contains(u'/')) {
        const QStringList parts = text.split(u'/');
        if (parts.size() != 3)
            return std::nullopt;
        day = parts[0];
        month = parts[1];
        // Unfilled trailing positions of a two-digit year show the prompt.
        year = parts[2];
        // "24__" shrinks to "24", while an untouched "____" shrinks to nothing and fails the size
        // test below.
        while (year.endsWith(u'_') || year.endsWith(u' '))
            year.chop(1);
    } else {
        const QString s = text.trimmed();
        if (s.size() != 6 && s.size() != 8)
            return std::nullopt;
        // The parts are cut by position: "120701" gives 12, 07 and 01, and "12072001" gives 12, 07
        // and 2001.
        day = s.mid(0, 2);
        month = s.mid(2, 2);
        year = s.mid(4);
    }
    if (day.size() != 2 || month.size() != 2 || (year.size() != 2 && year.size() != 4))
        return std::nullopt;
    const std::optional<int> d = integerNumber(day);
    const std::optional<int> m = integerNumber(month);
    std::optional<int> a = integerNumber(year);
    // integerNumber() ignores blanks, so " 5" would pass as 5; comparing each part with its
    // trimmed form refuses it.
    if (!d || !m || !a || day.trimmed() != day || month.trimmed() != month ||
        year.trimmed() != year)
        return std::nullopt;
    if (year.size() == 2)
        *a += *a < 50 ? 2000 : 1900;
    // QDate checks the day against the month and leap years, so 31/04/2024 and 29/02/2023 come out
    // invalid.
    const QDate date(*a, *m, *d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

CheckResult VerificarFecha(const QString &text) {
    const std::optional<QDate> date = signatureDate(text);
    // Empty and malformed texts give no date and share the message of a date that is too early.
    // The limit itself, 12/07/2001, is accepted.
    if (!date || *date < QDate(2001, 7, 12))
        return refusal(u"Fecha Incorrecta "_s, u"Atención"_s, MessageIcon::Exclamation, false);
    return {};
}

} // namespace reten
