#include "DomicilioCore.h"

#include "store/Schema.h"

using namespace Qt::StringLiterals;

namespace reten::domicilio {

namespace c = schema::contri;

const std::array<int, CampoCount> &columnas(Tipo tipo) {
    static const std::array<int, CampoCount> fiscal{
        c::ccallef, c::nombre_callef, c::nro_puertaf, c::pisof, c::deptof,
        c::provf,   c::localf,        c::cpf,         c::telef, c::mailf};
    static const std::array<int, CampoCount> especial{
        c::ccallep, c::nombre_callep, c::nro_puertap, c::pisop, c::deptop,
        c::provp,   c::locap,         c::cpp,         c::telep, c::mailp};
    return tipo == Tipo::Fiscal ? fiscal : especial;
}

QVector<int> ordinales(Tipo tipo) {
    const auto &todas = columnas(tipo);
    return QVector<int>(todas.begin(), todas.end());
}

QString titulo(Campo campo) {
    switch (campo) {
    case CodigoCalle:
        return u"Cód.de Calle"_s;
    case NombreCalle:
        return u"Descripción de la Calle"_s;
    case Numero:
        return u"Número"_s;
    case Piso:
        return u"Piso"_s;
    case Departamento:
        return u"Dpto."_s;
    case Provincia:
        return u"Provincia"_s;
    case Localidad:
        return u"Localidad"_s;
    case CodigoPostal:
        return u"Cód.Postal"_s;
    case Telefono:
        return u"Teléfono"_s;
    case Email:
        return u"E-Mail"_s;
    case CampoCount:
        break;
    }
    return {};
}

int largoMaximo(Tipo tipo, Campo campo) {
    switch (campo) {
    case CodigoCalle:
        return 5;
    case NombreCalle:
        return tipo == Tipo::Especial ? 30 : 0;
    case Numero:
        return 5;
    case Piso:
        return 3;
    case Departamento:
        return 4;
    case Provincia:
    case Localidad:
        return 20;
    case CodigoPostal:
        return 6;
    case Telefono:
        return 12;
    case Email:
        return 40;
    case CampoCount:
        break;
    }
    return 0;
}

QString nombrePantalla(Tipo tipo) {
    return tipo == Tipo::Fiscal ? u"domiciliofiscal"_s : u"domicilioEspecial"_s;
}

QString tituloPantalla(Tipo tipo) {
    return tipo == Tipo::Fiscal ? u"Domicilio Fiscal"_s : u"Domicilio Especial"_s;
}

QString textoBotonBorrar(Tipo tipo) {
    return tipo == Tipo::Fiscal ? u"Borrar el Domicilio Fiscal"_s
                                : u"Borrar el Domicilio Especial"_s;
}

const QStringList &provincias() {
    static const QStringList lista{capitalFederal,
                                   u"BUENOS AIRES"_s,
                                   u"CATAMARCA"_s,
                                   u"CHACO"_s,
                                   u"CHUBUT"_s,
                                   u"CORDOBA"_s,
                                   u"CORRIENTES"_s,
                                   u"ENTRE RIOS"_s,
                                   u"FORMOSA"_s,
                                   u"JUJUY"_s,
                                   u"LA PAMPA"_s,
                                   u"LA RIOJA"_s,
                                   u"MENDOZA"_s,
                                   u"MISIONES"_s,
                                   u"NEUQUEN"_s,
                                   u"RIO NEGRO"_s,
                                   u"SALTA"_s,
                                   u"SAN JUAN"_s,
                                   u"SAN LUIS"_s,
                                   u"SANTA CRUZ"_s,
                                   u"SANTA FE"_s,
                                   u"SANTIAGO DEL ESTERO"_s,
                                   u"TIERRA DEL FUEGO"_s,
                                   u"TUCUMAN"_s};
    return lista;
}

QString provinciaMostrada(const QString &guardada) {
    return provincias().contains(guardada) ? guardada : capitalFederal;
}

qint64 valorDeNumero(const QString &numero) {
    qint64 valor = 0;
    for (const QChar ch : numero) {
        if (ch < u'0' || ch > u'9')
            break;
        valor = valor * 10 + (ch.unicode() - u'0');
    }
    return valor;
}

bool alturaValida(const QString &numero, qint64 desde, qint64 hasta) {
    if (numero.isEmpty() || desde <= 0)
        return true;
    const qint64 valor = valorDeNumero(numero);
    return valor >= desde && valor <= hasta;
}

Message faltanDatos(Tipo tipo) {
    if (tipo == Tipo::Fiscal)
        return {u"    Faltan Cargar Datos    "_s, u"Atención "_s, MessageIcon::Exclamation};
    return {u"Faltan Cargar Datos"_s, u"Atención"_s, MessageIcon::Exclamation};
}

Message alturaErronea() {
    return {u"Error en la Altura de la Calle, Verifique la tabla de calles"_s, u"Atención"_s,
            MessageIcon::Exclamation};
}

Message preguntaBorrar(Tipo tipo) {
    if (tipo == Tipo::Fiscal)
        return {u"Está seguro de Borrar ?"_s, u"Atención "_s, MessageIcon::Exclamation};
    return {u"Está seguro de borrar"_s, u"Atención"_s, MessageIcon::Exclamation};
}

} // namespace reten::domicilio
