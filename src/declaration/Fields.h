/*
 * Gives the columns of the declaration tables their positions and declares the name lists in the
 * same order. Code picks an ordinal from the enum, reads the value with Record::value and finds
 * the name at the same index of the list. An enum and its list must therefore change together.
 */
#pragma once

#include <QString>
#include <QStringList>

namespace reten::schema {

// Field ordinals of the declaration tables; the order is part of the format.
namespace contri {
enum Field {
    nro_agente,
    exento,
    norma,
    nro_norma,
    imp,
    nro_ib_cm,
    razon_social,
    ccallef,
    nombre_callef,
    nro_puertaf,
    pisof,
    deptof,
    cpf,
    localf,
    provf,
    mailf,
    telef,
    ccallep,
    nombre_callep,
    nro_puertap,
    pisop,
    deptop,
    cpp,
    locap,
    provp,
    mailp,
    telep,
    tipo_cont,
    sucesion,
    tipodoc,
    nrodoc,
    fechanac,
    nacionalidad,
    est_civil,
    sexo,
    fecha_insc,
    num_insc,
    libro,
    tomo,
    folio,
    fecha_contsoc,
    fecha_cierre_ejer,
    natu_jurid,
    duracion,
    observaciones,
    apenom_firmante,
    en_caracter_de,
    lugar,
    fecha_firma,
    cuit,
    tipoddjj,
    // Equals the number of fields above it, 51 here, as long as it stays last and no enumerator is
    // given a value.
    FieldCount
};
}
namespace rubroII {
// The namespaces let tables reuse a name at different positions: Descripcion is 2 here and 3 in
// rubroIII.
enum Field { NroAgente, CodigoActividad, Descripcion, FecInicio, FieldCount };
}
namespace rubroIII {
enum Field { NroAgente, Regimen, Disposicion, Descripcion, FecInicio, CriterioLiq, FieldCount };
}
namespace rubroIV {
enum Field {
    nro_exento,
    ape_nom,
    calle,
    nro,
    piso,
    dpto,
    codpos,
    Localidad,
    provincia,
    tipodoc,
    nrodoc,
    cargo_ocupa,
    facultad,
    FieldCount
};
}
namespace anexo1 {
enum Field {
    NroAgente,
    Cuota,
    Anio,
    ImpRetPerc,
    FecPresDDJJ,
    OriRec,
    ImpDepositado,
    FecDeposito,
    tipo,
    FieldCount
};
}

// Field names in table order, exactly as stored (blanks and accents included).
const QStringList &contriFields();
const QStringList &rubroIIFields();
const QStringList &rubroIIIFields();
const QStringList &rubroIVFields();
const QStringList &anexo1Fields();

} // namespace reten::schema
