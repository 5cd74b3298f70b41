#include "Formatos.h"

#include "platform/RegionalSettings.h"
#include "validation/NumericPatterns.h"

using namespace Qt::StringLiterals;

namespace reten::formatos {

namespace {

QString agruparMiles(quint64 value) {
    QString digits = QString::number(value);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u'.');
    return digits;
}

} // namespace

QString importe(qint64 centavos) { return importeConSeparadores(centavos, SeparadoresNumericos{}); }

QString importeAlineado(qint64 centavos, int width) {
    const QString text = importe(centavos);
    return text.rightJustified(width, u' ');
}

QString numeroAgrupado(const QString &digits) {
    const QString trimmed = digits.trimmed();
    if (!soloDigitos(trimmed))
        return digits;
    const quint64 value = trimmed.toULongLong();
    return value == 0 ? QString() : agruparMiles(value);
}

QString cuit(const QString &digits) { return conPatronNumerico(digits, u"##-########-#"_s); }

QString numeroAgente(const QString &stored) { return stored.left(5) + u'-' + stored.right(1); }

QString primeros(const QString &text, int n) { return text.left(n); }

QString caracteres(const QString &text, int from, int to) {
    if (from < 1 || to < from || from > text.size())
        return QString();
    return text.mid(from - 1, to - from + 1);
}

} // namespace reten::formatos
