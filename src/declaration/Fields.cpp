/*
 * Holds the stored field names of the five declaration tables, one list per table, built on first
 * use and then shared by reference. A name's position is its ordinal in the matching enum of
 * Fields.h, and the compiler does not compare the two. Record layouts keep pointers to these
 * lists, so they must stay static.
 */
#include "Fields.h"

using namespace Qt::StringLiterals;

namespace reten::schema {

const QStringList &contriFields() {
    // Runs from nro_agente at 0 to tipoddjj at 50. A name inserted or moved here without the same
    // change in the enum makes failure messages name the wrong field.
    static const QStringList fields = {
        u"nro_agente"_s,
        u"exento"_s,
        u"norma"_s,
        u"nro_norma"_s,
        u"imp"_s,
        u"nro_ib_cm"_s,
        u"razon_social"_s,
        u"ccallef"_s,
        u"nombre_callef"_s,
        u"nro_puertaf"_s,
        u"pisof"_s,
        u"deptof"_s,
        u"cpf"_s,
        u"localf"_s,
        u"provf"_s,
        u"mailf"_s,
        u"telef"_s,
        u"ccallep"_s,
        u"nombre_callep"_s,
        u"nro_puertap"_s,
        u"pisop"_s,
        u"deptop"_s,
        u"cpp"_s,
        u"locap"_s,
        u"provp"_s,
        u"mailp"_s,
        u"telep"_s,
        u"tipo_cont"_s,
        u"sucesion"_s,
        u"tipodoc"_s,
        u"nrodoc"_s,
        u"fechanac"_s,
        u"nacionalidad"_s,
        u"est_civil"_s,
        u"sexo"_s,
        u"fecha_insc"_s,
        u"num_insc"_s,
        u"libro"_s,
        u"tomo"_s,
        u"folio"_s,
        u"fecha_contsoc"_s,
        u"fecha_cierre_ejer"_s,
        u"natu_jurid"_s,
        u"duracion"_s,
        u"observaciones"_s,
        u"apenom_firmante"_s,
        u"en_caracter_de"_s,
        u"lugar"_s,
        u"fecha_firma"_s,
        u"cuit"_s,
        u"tipoddjj"_s,
    };
    return fields;
}

// Accents and blanks belong to the stored names, so they differ from the enumerators:
// CodigoActividad is "Código de Actividad".
const QStringList &rubroIIFields() {
    static const QStringList fields = {u"Nro Agente"_s, u"Código de Actividad"_s, u"Descripción"_s,
                                       u"Fec de Inicio"_s};
    return fields;
}

// The start date is "Fec Inicio" here but "Fec de Inicio" in rubroII; the two are not
// interchangeable.
const QStringList &rubroIIIFields() {
    static const QStringList fields = {u"Nro Agente"_s,  u"Regimen"_s,    u"Disposicion"_s,
                                       u"Descripcion"_s, u"Fec Inicio"_s, u"Criterio Liq"_s};
    return fields;
}

const QStringList &rubroIVFields() {
    static const QStringList fields = {
        u"nro_exento"_s, u"ape_nom"_s,     u"calle"_s,     u"nro"_s,       u"piso"_s,
        u"dpto"_s,       u"codpos"_s,      u"Localidad"_s, u"provincia"_s, u"tipodoc"_s,
        u"nrodoc"_s,     u"cargo_ocupa"_s, u"facultad"_s,
    };
    return fields;
}

// These names reach the user as written, as in "El campo Imp Ret/Perc de anexo1".
const QStringList &anexo1Fields() {
    static const QStringList fields = {
        u"Nro Agente"_s,     u"Cuota"_s,         u"Año"_s,
        u"Imp Ret/Perc"_s,   u"Fec Pres DDJJ"_s, u"Ori/Rec"_s,
        u"Imp Depositado"_s, u"Fec Deposito"_s,  u"tipo"_s,
    };
    return fields;
}

} // namespace reten::schema
