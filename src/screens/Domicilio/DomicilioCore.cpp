/*
 * Holds the fixed data and the rules behind the two address screens, with no widget and no
 * database access. A caller picks the address with an AddressKind and gets the matching contri
 * columns, length limits, titles and messages. AddressField doubles as the index into those
 * columns, so the enum and both column arrays must keep the same order. The province and
 * door-number functions work on plain text and numbers, so a screen can apply them both on leaving
 * a field and on accept.
 */
#include "DomicilioCore.h"

#include "store/Schema.h"

using namespace Qt::StringLiterals;

namespace reten::addresses {

namespace c = schema::contri;

// Position carries the meaning here: PostalCodeField is 7, so index 7 holds cpf in one array and
// cpp in the other. Moving an entry would pair a field with another field's column. The arrays are
// static, so the returned reference stays valid after the call.
const std::array<int, AddressFieldCount> &columns(AddressKind kind) {
    static const std::array<int, AddressFieldCount> fiscalColumns{
        c::ccallef, c::nombre_callef, c::nro_puertaf, c::pisof, c::deptof,
        c::provf,   c::localf,        c::cpf,         c::telef, c::mailf};
    static const std::array<int, AddressFieldCount> specialColumns{
        c::ccallep, c::nombre_callep, c::nro_puertap, c::pisop, c::deptop,
        c::provp,   c::locap,         c::cpp,         c::telep, c::mailp};
    return kind == AddressKind::Fiscal ? fiscalColumns : specialColumns;
}

// Copied from columns(), so the order cannot drift from the one the fields are indexed by.
QVector<int> ordinals(AddressKind kind) {
    const auto &all = columns(kind);
    return QVector<int>(all.begin(), all.end());
}

QString caption(AddressField field) {
    switch (field) {
    case StreetCodeField:
        return u"Cód.de Calle"_s;
    case StreetNameField:
        return u"Descripción de la Calle"_s;
    case DoorNumberField:
        return u"Número"_s;
    case FloorField:
        return u"Piso"_s;
    case FlatField:
        return u"Dpto."_s;
    case ProvinceField:
        return u"Provincia"_s;
    case LocalityField:
        return u"Localidad"_s;
    case PostalCodeField:
        return u"Cód.Postal"_s;
    case PhoneField:
        return u"Teléfono"_s;
    case EmailField:
        return u"E-Mail"_s;
    // Listed so that the switch names every enumerator and a compiler can warn when a field is
    // added without a caption.
    case AddressFieldCount:
        break;
    }
    return {};
}

int longestText(AddressKind kind, AddressField field) {
    switch (field) {
    case StreetCodeField:
        return 5;
    case StreetNameField:
        // Of all the limits, this is the one that depends on the kind: 30 characters for the
        // special address, none for the fiscal one.
        return kind == AddressKind::Special ? 30 : 0;
    case DoorNumberField:
        return 5;
    case FloorField:
        return 3;
    case FlatField:
        return 4;
    case ProvinceField:
    case LocalityField:
        return 20;
    case PostalCodeField:
        return 6;
    case PhoneField:
        return 12;
    case EmailField:
        return 40;
    case AddressFieldCount:
        break;
    }
    return 0;
}

QString screenName(AddressKind kind) {
    return kind == AddressKind::Fiscal ? u"domiciliofiscal"_s : u"domicilioEspecial"_s;
}

QString screenTitle(AddressKind kind) {
    return kind == AddressKind::Fiscal ? u"Domicilio Fiscal"_s : u"Domicilio Especial"_s;
}

QString deleteToolTip(AddressKind kind) {
    return kind == AddressKind::Fiscal ? u"Borrar el Domicilio Fiscal"_s
                                       : u"Borrar el Domicilio Especial"_s;
}

const QStringList &provinces() {
    static const QStringList list{capitalFederal,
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
    return list;
}

QString shownProvince(const QString &stored) {
    // The match is exact, in case and blanks: "SALTA" shows itself, while "Salta" or "SALTA "
    // falls back to CAPITAL FEDERAL.
    return provinces().contains(stored) ? stored : capitalFederal;
}

// Reading stops at the first character outside 0 to 9, so "12B4" gives 1, then 12, and ends there,
// while "B12" gives 0. Any run of up to 18 digits fits in qint64, and longestText gives a door
// number 5.
qint64 numberValue(const QString &door) {
    qint64 value = 0;
    for (const QChar ch : door) {
        if (ch < u'0' || ch > u'9')
            break;
        value = value * 10 + (ch.unicode() - u'0');
    }
    return value;
}

bool doorNumberFits(const QString &door, qint64 lowest, qint64 highest) {
    if (door.isEmpty() || lowest <= 0)
        return true;
    // With a range of 100 to 200, "200" and "150B" (read as 150) fit and "201" does not. Text
    // without a leading digit reads as 0 and is refused, because lowest is above 0 at this point.
    const qint64 value = numberValue(door);
    return value >= lowest && value <= highest;
}

Message missingData(AddressKind kind) {
    if (kind == AddressKind::Fiscal)
        return {u"    Faltan Cargar Datos    "_s, u"Atención "_s, MessageIcon::Exclamation};
    return {u"Faltan Cargar Datos"_s, u"Atención"_s, MessageIcon::Exclamation};
}

Message wrongDoorNumber() {
    return {u"Error en la Altura de la Calle, Verifique la tabla de calles"_s, u"Atención"_s,
            MessageIcon::Exclamation};
}

// Gives just the text, title and icon; asking the question and acting on the answer belong to the
// caller.
Message deleteQuestion(AddressKind kind) {
    if (kind == AddressKind::Fiscal)
        return {u"Está seguro de Borrar ?"_s, u"Atención "_s, MessageIcon::Exclamation};
    return {u"Está seguro de borrar"_s, u"Atención"_s, MessageIcon::Exclamation};
}

} // namespace reten::addresses
