#pragma once

#include "core/Message.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

namespace reten::domicilio {

// The two addresses of an agent, each in ten columns of its contri row.
enum class Tipo { Fiscal, Especial };

// The elements of the screens' text-field array Text1 (5: the province,
// hidden; in the fiscal screen it is the list Combo1 that holds it).
enum Campo {
    CodigoCalle,  // Text1(0) "Cód.de Calle"
    NombreCalle,  // Text1(1) "Descripción de la Calle"
    Numero,       // Text1(2) "Número"
    Piso,         // Text1(3) "Piso"
    Departamento, // Text1(4) "Dpto."
    Provincia,    // Text1(5) "Provincia"
    Localidad,    // Text1(6) "Localidad"
    CodigoPostal, // Text1(7) "Cód.Postal"
    Telefono,     // Text1(8) "Teléfono"
    Email,        // Text1(9) "E-Mail"
    CampoCount
};

// The contri field (Schema.h ordinal) that each element of Text1 shows.
const std::array<int, CampoCount> &columnas(Tipo tipo);
// The ten ordinals of one address, in Text1 order.
QVector<int> ordinales(Tipo tipo);

// Caption and longest text of each element of Text1 (0: no limit).
QString titulo(Campo campo);
int largoMaximo(Tipo tipo, Campo campo);

// The screens' names, captions and the tool-tip of their delete button.
QString nombrePantalla(Tipo tipo); // "domiciliofiscal", "domicilioEspecial"
QString tituloPantalla(Tipo tipo); // "Domicilio Fiscal", "Domicilio Especial"
QString textoBotonBorrar(Tipo tipo);

// The 24 entries of the province list, the first being the default.
const QStringList &provincias();
inline const QString capitalFederal = QStringLiteral("CAPITAL FEDERAL");
// The list entry a stored province shows: itself when it is an entry,
// otherwise (null, empty or unknown) CAPITAL FEDERAL.
QString provinciaMostrada(const QString &guardada);

// A door number "read as a number": its leading digits (none: 0).
qint64 valorDeNumero(const QString &numero);
// Whether the number may stay against the range of the street last chosen:
// an empty number, a street without a range (lowest not above 0) and a
// number from the lowest to the highest, both included, all may.
bool alturaValida(const QString &numero, qint64 desde, qint64 hasta);

// The fields a complete address has filled in, in the order the focus goes
// to the first of them that is empty.
inline constexpr std::array<Campo, 5> requeridos{CodigoCalle, NombreCalle, Numero, Localidad,
                                                 CodigoPostal};

// The screens' messages.
Message faltanDatos(Tipo tipo);
Message alturaErronea();
Message preguntaBorrar(Tipo tipo);

} // namespace reten::domicilio
