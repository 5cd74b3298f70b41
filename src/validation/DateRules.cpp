#include "DateRules.h"

#include "NumericPatterns.h"

using namespace Qt::StringLiterals;

namespace reten {

namespace {

// A whole number as typed: digits only once blanks are trimmed.
std::optional<int> numeroEntero(const QString &parte) {
    const QString t = parte.trimmed();
    if (!soloDigitos(t))
        return std::nullopt;
    return t.toInt();
}

ResultadoVerificacion rechazo(const QString &texto, const QString &titulo, MessageIcon icono,
                              bool vaciar) {
    return {false, Message{texto, titulo, icono}, vaciar};
}

} // namespace

ResultadoVerificacion VerificarDiaMes(const QString &texto) {
    if (texto.isEmpty())
        return {};
    const QString fechaInvalida = u"Debe ingresar una fecha válida"_s;
    if (texto.size() != 5)
        return rechazo(fechaInvalida, u"Atención "_s, MessageIcon::Exclamation, false);
    const QString parteDia = texto.left(2);
    const QString parteMes = texto.right(2);
    const std::optional<int> dia = numeroEntero(parteDia);
    if (!dia)
        return rechazo(fechaInvalida, u"Atención "_s, MessageIcon::Exclamation, false);
    const std::optional<int> mes = numeroEntero(parteMes);
    if (!mes)
        return rechazo(fechaInvalida, u"Atención "_s, MessageIcon::Exclamation, false);

    if (*dia < 1 || *dia > 31)
        return rechazo(u"Error en día"_s, u"Atención"_s, MessageIcon::Information, true);
    if (*mes < 1 || *mes > 12)
        return rechazo(u"Error en Mes"_s, u"Atención"_s, MessageIcon::Information, true);

    // The month is compared as the text typed, the day as a number.
    int maximo = 31;
    if (parteMes == u"04"_s || parteMes == u"06"_s || parteMes == u"09"_s || parteMes == u"11"_s)
        maximo = 30;
    else if (parteMes == u"02"_s)
        maximo = 28;
    if (*dia > maximo)
        return rechazo(u"Error en Cantidad de días"_s, u"Atención"_s, MessageIcon::Information,
                       true);
    return {};
}

std::optional<QDate> fechaDeFirma(const QString &texto) {
    QString dia, mes, anio;
    if (texto.contains(u'/')) {
        const QStringList partes = texto.split(u'/');
        if (partes.size() != 3)
            return std::nullopt;
        dia = partes[0];
        mes = partes[1];
        // Unfilled trailing positions of a two-digit year show the prompt.
        anio = partes[2];
        while (anio.endsWith(u'_') || anio.endsWith(u' '))
            anio.chop(1);
    } else {
        const QString s = texto.trimmed();
        if (s.size() != 6 && s.size() != 8)
            return std::nullopt;
        dia = s.mid(0, 2);
        mes = s.mid(2, 2);
        anio = s.mid(4);
    }
    if (dia.size() != 2 || mes.size() != 2 || (anio.size() != 2 && anio.size() != 4))
        return std::nullopt;
    const std::optional<int> d = numeroEntero(dia);
    const std::optional<int> m = numeroEntero(mes);
    std::optional<int> a = numeroEntero(anio);
    if (!d || !m || !a || dia.trimmed() != dia || mes.trimmed() != mes || anio.trimmed() != anio)
        return std::nullopt;
    if (anio.size() == 2)
        *a += *a < 50 ? 2000 : 1900;
    const QDate fecha(*a, *m, *d);
    if (!fecha.isValid())
        return std::nullopt;
    return fecha;
}

ResultadoVerificacion VerificarFecha(const QString &texto) {
    const std::optional<QDate> fecha = fechaDeFirma(texto);
    if (!fecha || *fecha < QDate(2001, 7, 12))
        return rechazo(u"Fecha Incorrecta "_s, u"Atención"_s, MessageIcon::Exclamation, false);
    return {};
}

} // namespace reten
