#pragma once

#include "core/Message.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

namespace reten::addresses {

// The two addresses of an agent, each in ten columns of its contri row.
enum class AddressKind { Fiscal, Special };

// The elements of the screens' text-field array Text1 (5: the province,
// hidden; in the fiscal screen it is the list Combo1 that holds it).
enum AddressField {
    StreetCodeField, // Text1(0) "Cód.de Calle"
    StreetNameField, // Text1(1) "Descripción de la Calle"
    DoorNumberField, // Text1(2) "Número"
    FloorField,      // Text1(3) "Piso"
    FlatField,       // Text1(4) "Dpto."
    ProvinceField,   // Text1(5) "Provincia"
    LocalityField,   // Text1(6) "Localidad"
    PostalCodeField, // Text1(7) "Cód.Postal"
    PhoneField,      // Text1(8) "Teléfono"
    EmailField,      // Text1(9) "E-Mail"
    AddressFieldCount
};

// The contri field (Schema.h ordinal) that each element of Text1 shows.
const std::array<int, AddressFieldCount> &columns(AddressKind kind);
// The ten ordinals of one address, in Text1 order.
QVector<int> ordinals(AddressKind kind);

// Caption and longest text of each element of Text1 (0: no limit).
QString caption(AddressField field);
int longestText(AddressKind kind, AddressField field);

// The screens' names, captions and the tool-tip of their delete button.
QString screenName(AddressKind kind);  // "domiciliofiscal", "domicilioEspecial"
QString screenTitle(AddressKind kind); // "Domicilio Fiscal", "Domicilio Especial"
QString deleteToolTip(AddressKind kind);

// The 24 entries of the province list, the first being the default.
const QStringList &provinces();
inline const QString capitalFederal = QStringLiteral("CAPITAL FEDERAL");
// The list entry a stored province shows: itself when it is an entry,
// otherwise (null, empty or unknown) CAPITAL FEDERAL.
QString shownProvince(const QString &stored);

// A door number "read as a number": its leading digits (none: 0).
qint64 numberValue(const QString &door);
// Whether the number may stay against the range of the street last chosen:
// an empty number, a street without a range (lowest not above 0) and a
// number from the lowest to the highest, both included, all may.
bool doorNumberFits(const QString &door, qint64 lowest, qint64 highest);

// The fields a complete address has filled in, in the order the focus goes
// to the first of them that is empty.
inline constexpr std::array<AddressField, 5> required{
    StreetCodeField, StreetNameField, DoorNumberField, LocalityField, PostalCodeField};

// The screens' messages.
Message missingData(AddressKind kind);
Message wrongDoorNumber();
Message deleteQuestion(AddressKind kind);

} // namespace reten::addresses
