/*
 * Converts between amounts written with regional separators and whole centavos, and words the
 * reason when a text is refused. read() splits the text at the decimal separator, has
 * integerDigits() check the grouping, and combines both parts with integer arithmetic. display()
 * and editable() go the other way, while noThousands() works on the text alone, without reading
 * its value.
 */
#include "Importes.h"

#include "NumericPatterns.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace reten::amounts {

namespace {

// A refusal carries no centavos, and neither does a blank text; accepted() is what tells the two
// apart.
Reading failure(Failure f) { return {std::nullopt, f}; }

// The integer digits of `integer`, written plain or grouped in threes;
// nullopt when it is neither.
std::optional<QString> integerDigits(const QString &integer, const QString &thousands) {
    if (thousands.isEmpty() || !integer.contains(thousands)) {
        // An empty integer part is allowed, so that ",5" can be read.
        if (!integer.isEmpty() && !onlyDigits(integer))
            return std::nullopt;
        return integer;
    }
    const QStringList groups = integer.split(thousands);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QString &group = groups.at(i);
        // The first group may have one to three digits and the others need exactly three:
        // "1.234.567" passes, while "12.34" and ".123" do not.
        const bool wellSized = i == 0 ? group.size() >= 1 && group.size() <= 3 : group.size() == 3;
        if (!wellSized || !onlyDigits(group))
            return std::nullopt;
    }
    return groups.join(QString());
}

} // namespace

Reading read(const QString &text, const NumericSeparators &separators) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (t.startsWith(u'-'))
        return failure(Failure::Negative);

    QString integer = t;
    QString fraction;
    // The split is at the first decimal separator. A second one ends up in the fraction, where the
    // digit test refuses it.
    const qsizetype point = separators.decimal.isEmpty() ? -1 : t.indexOf(separators.decimal);
    if (point >= 0) {
        integer = t.left(point);
        fraction = t.mid(point + separators.decimal.size());
        if (!fraction.isEmpty() && !onlyDigits(fraction))
            return failure(Failure::Format);
        if (fraction.size() > 2)
            return failure(Failure::Decimals);
    }
    const std::optional<QString> digits = integerDigits(integer, separators.thousands);
    if (!digits)
        return failure(Failure::Format);

    qsizetype first = 0;
    // Leading zeros are skipped so that they do not count towards the nine-digit limit below,
    // which also keeps the conversion and the multiplication within qint64.
    while (first < digits->size() && digits->at(first) == u'0')
        ++first;
    const QString significant = digits->mid(first);
    // More than nine integer digits can only be over the largest amount.
    if (significant.size() > 9)
        return failure(Failure::Maximum);
    const qint64 pesos = significant.isEmpty() ? 0 : significant.toLongLong();
    // The fraction is padded on the right, because ",5" means 50 centavos and not 5.
    const qint64 centavos = fraction.isEmpty() ? 0 : fraction.leftJustified(2, u'0').toLongLong();
    const qint64 total = pesos * 100 + centavos;
    // Nine digits can still be too much: 999.999.999,01 gives 99999999901, one centavo over the
    // limit.
    if (total > Maximum)
        return failure(Failure::Maximum);
    return {total, Failure::NoFailure};
}

QString display(qint64 centavos, const NumericSeparators &separators) {
    return amountWithSeparators(centavos, separators);
}

QString editable(qint64 centavos, const NumericSeparators &separators) {
    return amountWithSeparators(centavos, {separators.decimal, QString()});
}

// The grouping is not checked here, which lets AmountField pass the piece of text before the
// caret: "1.2" gives "12". The part from the decimal separator on is kept unchanged.
QString noThousands(const QString &text, const NumericSeparators &separators) {
    QString t = text.trimmed();
    if (separators.thousands.isEmpty())
        return t;
    const qsizetype point = separators.decimal.isEmpty() ? -1 : t.indexOf(separators.decimal);
    QString integer = point >= 0 ? t.left(point) : t;
    integer.remove(separators.thousands);
    return point >= 0 ? integer + t.mid(point) : integer;
}

Message message(const QString &text, Failure failure, const NumericSeparators &separators) {
    const QString title = u"Atención"_s;
    switch (failure) {
    case Failure::NoFailure:
        break;
    case Failure::Negative:
        return {u"El importe no puede ser negativo."_s, title, MessageIcon::Exclamation};
    case Failure::Decimals:
        return {u"El importe admite solo dos decimales."_s, title, MessageIcon::Exclamation};
    case Failure::Maximum:
        return {u"El importe máximo es "_s + display(Maximum, separators) + u"."_s, title,
                MessageIcon::Exclamation};
    case Failure::Format: {
        QString shown = text.trimmed();
        // A long pasted text is cut to 30 characters so that the message stays readable.
        if (shown.size() > 30)
            shown = shown.left(30) + u"..."_s;
        // Without a thousands separator the advice mentions the decimals alone.
        const QString as = separators.thousands.isEmpty()
                               ? u"los decimales con \""_s + separators.decimal + u"\""_s
                               : u"los miles con \""_s + separators.thousands +
                                     u"\" y los decimales con \""_s + separators.decimal + u"\""_s;
        return {u"\""_s + shown + u"\" no es un importe: escriba "_s + as + u" (por ejemplo "_s +
                    display(123456, separators) + u")."_s,
                title, MessageIcon::Exclamation};
    }
    }
    return {};
}

} // namespace reten::amounts
