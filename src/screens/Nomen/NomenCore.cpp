#include "NomenCore.h"

#include "store/ReferenceTable.h"
#include "validation/EntryText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace reten::nomen {

namespace calle = reference::nomcal;

QStringList columnas() {
    const QStringList &nomcal = calle::table().columns;
    return {nomcal.at(calle::CODCAL_NOM), nomcal.at(calle::CODPOS_NOM),
            nomcal.at(calle::LEYCAL_NOM), nomcal.at(calle::DESDE_NOM), nomcal.at(calle::HASTA_NOM)};
}

QStringList titulos() {
    return {u"Cód. Calle"_s, u"Cód.   Postal "_s, u"                    Descripción"_s, u"Desde "_s,
            u"Hasta "_s};
}

Calle calleDeFila(const Row &fila) {
    return {fila.value(Codigo).toString(), fila.value(Nombre).toString(),
            fila.value(CodigoPostal).toString(), fila.value(Desde).toLongLong(),
            fila.value(Hasta).toLongLong()};
}

Message calleInexistente(const QString &texto) {
    return {u"Nombre de Calle  "_s + mayusculas(texto) + u"  inexistente.-"_s, tituloMensajes,
            MessageIcon::Exclamation};
}

Message apostrofeProhibido() {
    return {u"No existen calles con esos datos"_s, tituloMensajes, MessageIcon::Exclamation};
}

PatronNombre ArmaNomCal(const QString &texto) {
    const QString recortado = texto.trimmed();
    for (qsizetype i = 0; i < recortado.size(); ++i) {
        if (recortado.at(i) == u'\'' && i != 1)
            return {QString(), false, true};
    }
    return {recortado, recortado.size() > 1 && recortado.at(1) == u'\'', false};
}

namespace {

// Whether the folded `clave` begins with `prefijo`, then (with a wildcard)
// any one character, then `resto`.
bool empiezaCon(const QString &clave, const QString &prefijo, const QString &resto, bool comodin) {
    if (!clave.startsWith(prefijo))
        return false;
    if (!comodin)
        return true;
    const QStringView despues = QStringView(clave).mid(prefijo.size());
    return !despues.isEmpty() && despues.mid(1).startsWith(resto);
}

struct Partes {
    QString prefijo;
    QString resto;
};

Partes partes(const PatronNombre &patron) {
    if (!patron.comodin)
        return {ReferenceTable::folded(patron.texto), {}};
    return {ReferenceTable::folded(patron.texto.left(1)),
            ReferenceTable::folded(patron.texto.mid(2))};
}

} // namespace

bool PatronNombre::coincide(const QString &nombre) const {
    const Partes p = partes(*this);
    return empiezaCon(ReferenceTable::folded(nombre), p.prefijo, p.resto, comodin);
}

IndiceDeNombres::IndiceDeNombres(const QStringList &nombres) {
    entradas_.reserve(nombres.size());
    for (int i = 0; i < nombres.size(); ++i)
        entradas_.append({ReferenceTable::folded(nombres.at(i)), i});
    std::sort(entradas_.begin(), entradas_.end(), [](const Entrada &a, const Entrada &b) {
        const int orden = a.clave.compare(b.clave);
        return orden != 0 ? orden < 0 : a.posicion < b.posicion;
    });
}

int IndiceDeNombres::primero(const PatronNombre &patron) const {
    if (entradas_.isEmpty())
        return -1;
    if (patron.vacio())
        return 0;
    const Partes p = partes(patron);
    return primeroConPrefijo(p.prefijo, p.resto, patron.comodin);
}

int IndiceDeNombres::primeroConPrefijo(const QString &prefijo, const QString &resto,
                                       bool comodin) const {
    // The names that begin with `prefijo` sit together from its lower bound.
    auto it = std::lower_bound(
        entradas_.cbegin(), entradas_.cend(), prefijo,
        [](const Entrada &entrada, const QString &clave) { return entrada.clave < clave; });
    int mejor = -1;
    for (; it != entradas_.cend() && it->clave.startsWith(prefijo); ++it) {
        if ((mejor < 0 || it->posicion < mejor) && empiezaCon(it->clave, prefijo, resto, comodin))
            mejor = it->posicion;
    }
    return mejor;
}

IndiceDeCodigos::IndiceDeCodigos(const QStringList &codigos) {
    for (int i = 0; i < codigos.size(); ++i) {
        bool ok = false;
        const qint64 valor = codigos.at(i).trimmed().toLongLong(&ok);
        if (ok && !primeros_.contains(valor))
            primeros_.insert(valor, i);
    }
}

int IndiceDeCodigos::primero(const QString &texto) const {
    bool ok = false;
    const qint64 valor = texto.trimmed().toLongLong(&ok);
    return ok ? primeros_.value(valor, -1) : -1;
}

} // namespace reten::nomen
