#include "Importes.h"

#include "NumericPatterns.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace reten::importes {

namespace {

Lectura falla(Falla f) { return {std::nullopt, f}; }

// The integer digits of `entero`, written plain or grouped in threes;
// nullopt when it is neither.
std::optional<QString> digitosEnteros(const QString &entero, const QString &miles) {
    if (miles.isEmpty() || !entero.contains(miles)) {
        if (!entero.isEmpty() && !soloDigitos(entero))
            return std::nullopt;
        return entero;
    }
    const QStringList grupos = entero.split(miles);
    for (qsizetype i = 0; i < grupos.size(); ++i) {
        const QString &grupo = grupos.at(i);
        const bool largo = i == 0 ? grupo.size() >= 1 && grupo.size() <= 3 : grupo.size() == 3;
        if (!largo || !soloDigitos(grupo))
            return std::nullopt;
    }
    return grupos.join(QString());
}

} // namespace

Lectura leer(const QString &texto, const SeparadoresNumericos &separadores) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    if (t.startsWith(u'-'))
        return falla(Falla::Negativo);

    QString entero = t;
    QString fraccion;
    const qsizetype punto = separadores.decimal.isEmpty() ? -1 : t.indexOf(separadores.decimal);
    if (punto >= 0) {
        entero = t.left(punto);
        fraccion = t.mid(punto + separadores.decimal.size());
        if (!fraccion.isEmpty() && !soloDigitos(fraccion))
            return falla(Falla::Formato);
        if (fraccion.size() > 2)
            return falla(Falla::Decimales);
    }
    const std::optional<QString> digitos = digitosEnteros(entero, separadores.miles);
    if (!digitos)
        return falla(Falla::Formato);

    qsizetype primero = 0;
    while (primero < digitos->size() && digitos->at(primero) == u'0')
        ++primero;
    const QString significativos = digitos->mid(primero);
    // More than nine integer digits can only be over the largest amount.
    if (significativos.size() > 9)
        return falla(Falla::Maximo);
    const qint64 pesos = significativos.isEmpty() ? 0 : significativos.toLongLong();
    const qint64 centavos = fraccion.isEmpty() ? 0 : fraccion.leftJustified(2, u'0').toLongLong();
    const qint64 total = pesos * 100 + centavos;
    if (total > Maximo)
        return falla(Falla::Maximo);
    return {total, Falla::Ninguna};
}

QString mostrar(qint64 centavos, const SeparadoresNumericos &separadores) {
    return importeConSeparadores(centavos, separadores);
}

QString editable(qint64 centavos, const SeparadoresNumericos &separadores) {
    return importeConSeparadores(centavos, {separadores.decimal, QString()});
}

QString sinMiles(const QString &texto, const SeparadoresNumericos &separadores) {
    QString t = texto.trimmed();
    if (separadores.miles.isEmpty())
        return t;
    const qsizetype punto = separadores.decimal.isEmpty() ? -1 : t.indexOf(separadores.decimal);
    QString entero = punto >= 0 ? t.left(punto) : t;
    entero.remove(separadores.miles);
    return punto >= 0 ? entero + t.mid(punto) : entero;
}

Message mensaje(const QString &texto, Falla falla, const SeparadoresNumericos &separadores) {
    const QString titulo = u"Atención"_s;
    switch (falla) {
    case Falla::Ninguna:
        break;
    case Falla::Negativo:
        return {u"El importe no puede ser negativo."_s, titulo, MessageIcon::Exclamation};
    case Falla::Decimales:
        return {u"El importe admite solo dos decimales."_s, titulo, MessageIcon::Exclamation};
    case Falla::Maximo:
        return {u"El importe máximo es "_s + mostrar(Maximo, separadores) + u"."_s, titulo,
                MessageIcon::Exclamation};
    case Falla::Formato: {
        QString mostrado = texto.trimmed();
        if (mostrado.size() > 30)
            mostrado = mostrado.left(30) + u"..."_s;
        const QString como = separadores.miles.isEmpty()
                                 ? u"los decimales con \""_s + separadores.decimal + u"\""_s
                                 : u"los miles con \""_s + separadores.miles +
                                       u"\" y los decimales con \""_s + separadores.decimal +
                                       u"\""_s;
        return {u"\""_s + mostrado + u"\" no es un importe: escriba "_s + como +
                    u" (por ejemplo "_s + mostrar(123456, separadores) + u")."_s,
                titulo, MessageIcon::Exclamation};
    }
    }
    return {};
}

} // namespace reten::importes
