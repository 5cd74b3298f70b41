#include "ContriCore.h"

#include "store/AgentRepository.h"
#include "store/Schema.h"
#include "validation/CheckDigits.h"
#include "validation/EntryText.h"

using namespace Qt::StringLiterals;

namespace reten::frmcontri {

namespace {

const QString atencion2 = u"Atención  "_s;
const QString ibVacioIbl = u"_______-__"_s;
const QString ibVacioCm = u"___-______-_"_s;
const QString cuitVacio = u"__-________-_"_s;

// Whether a check function's result equals a number read from the value.
bool coincide(const DigitoVerificador &digito, const QString &parte) {
    if (!digito || parte.isEmpty())
        return false;
    bool ok = false;
    const int n = parte.toInt(&ok);
    return ok && n == *digito;
}

Falla falla(Message aviso, Campo campo, bool seleccionar = true) {
    return Falla{std::move(aviso), campo, seleccionar};
}

} // namespace

Message MensajeError(const QString &NombreCampo) {
    return {u"Debe completar el campo: "_s + NombreCampo, atencion2, MessageIcon::Exclamation};
}

Message MensajeErrorNro(const QString &NombreCampo) {
    return {u"Error de carga: "_s + NombreCampo, u"Atención "_s, MessageIcon::Exclamation};
}

Message MensajeErrorExistente(const QString &Existente) {
    return {u"Carga rechazada: "_s + Existente, tituloPantalla, MessageIcon::Exclamation};
}

const ListaValores &listaTipoDdjj() {
    static const ListaValores lista = {{u"Original"_s, u"ORIGINAL"_s},
                                       {u"Rectificativa"_s, u"RECTIFICATIVA"_s}};
    return lista;
}

const ListaValores &listaExento() {
    static const ListaValores lista = {{u"NO"_s, u"NO"_s}, {u"SI"_s, u"SI"_s}};
    return lista;
}

const ListaValores &listaTipoContrib() {
    static const ListaValores lista = {{u"Sociedad"_s, u"SOCIEDAD"_s},
                                       {u"Individual"_s, u"INDIVIDUAL"_s}};
    return lista;
}

QString mostradoEnLista(const ListaValores &lista, const QString &guardado) {
    for (const auto &[mostrado, valor] : lista)
        if (valor == guardado)
            return mostrado;
    return lista.constLast().first;
}

QString mascaraIngresosBrutos(Regimen regimen) {
    return regimen == Regimen::CM ? u"999-999999-9"_s : u"9999999-99"_s;
}

AgenteCargado decodificarAgente(const Record &row) {
    namespace f = schema::contri;
    AgenteCargado a;
    DatosAgente &d = a.datos;
    d.tipoDdjj = mostradoEnLista(listaTipoDdjj(), row.text(f::tipoddjj));
    d.razonSocial = row.text(f::razon_social);
    d.nroAgente = row.text(f::nro_agente);
    d.exento = mostradoEnLista(listaExento(), row.text(f::exento));
    // Shown even when not exempt (the field is then disabled), so that saving
    // again writes back the norm text that is stored.
    d.norma = row.text(f::norma);
    d.tipoCont = mostradoEnLista(listaTipoContrib(), row.text(f::tipo_cont));
    const QString imp = row.text(f::imp);
    if (!imp.trimmed().isEmpty()) {
        d.regimen = imp.trimmed() == u"CM"_s ? Regimen::CM : Regimen::IBL;
        d.ingresosBrutos = row.text(f::nro_ib_cm);
        a.viejos.ib = d.ingresosBrutos;
    } else if (!imp.isEmpty()) {
        d.regimen = Regimen::Exento;
    }
    d.cuit = row.text(f::cuit);
    a.viejos.numero = d.nroAgente;
    a.viejos.cuit = d.cuit;
    return a;
}

std::optional<AgenteCargado> cargarAgente(Database &db, const QString &nroAgente) {
    const std::optional<Record> row = AgentRepository(db).load(nroAgente);
    if (!row)
        return std::nullopt;
    return decodificarAgente(*row);
}

bool existeNroAgente(Database &db, const QString &nroAgente) {
    return AgentRepository(db).exists(nroAgente);
}

bool existeIngresosBrutos(Database &db, const QString &nroIbCm) {
    return AgentRepository(db).existsWithGrossIncomeNumber(nroIbCm);
}

bool existeCuit(Database &db, const QString &cuit) {
    return AgentRepository(db).existsWithCuit(cuit);
}

std::optional<Falla> ControlarCarga(Database &db, const DatosAgente &d, const Viejos &viejos) {
    // 1. The name, not trimmed: blanks only pass.
    if (d.razonSocial.isEmpty())
        return falla(MensajeError(u"Nombre y Apellido"_s), Campo::Nombre);

    // 2-4. The agent number (ControlarNroAgente).
    const QString numero = d.nroAgente.trimmed();
    if (numero.size() != 6)
        return falla(
            {u"ERROR de Formato N° Agente. Ej.: '01111-1'"_s, atencion2, MessageIcon::Exclamation},
            Campo::NroAgente);
    if (!coincide(DigitoAgente(d.nroAgente), d.nroAgente.right(1)))
        return falla(MensajeErrorNro(u"Nro. de Agente"_s), Campo::NroAgente);
    if (numero != viejos.numero && existeNroAgente(db, numero))
        return falla(MensajeErrorExistente(u"Nro. de AGENTE existente"_s), Campo::NroAgente);

    // 5. The norm of an exempt agent.
    if (d.exento == u"SI"_s && d.norma.isEmpty())
        return falla(MensajeError(u"Norma y Nro. de Exento"_s), Campo::Norma);

    // 6-7. Gross-income number against the chosen regime.
    const bool ibVacio =
        d.ingresosBrutosMostrado == ibVacioIbl || d.ingresosBrutosMostrado == ibVacioCm;
    const bool cmOIbl = d.regimen == Regimen::CM || d.regimen == Regimen::IBL;
    if (!ibVacio && !cmOIbl)
        return falla({u"           Seleccione tipo contribuyente Ingresos Brutos:"_s
                      u"\r\n\r\nC.M.: Convenio Multilateral / I.B.L.: Ingresos Brutos Locales"_s,
                      u"ERROR DE CARGA"_s, MessageIcon::Exclamation},
                     Campo::Ninguno, false);
    if (ibVacio && cmOIbl)
        return falla(MensajeError(u"Nro. Ingresos Brutos"_s), Campo::IngresosBrutos);

    // 8. IngresosBrutos. A C.M. number is never looked up for duplicates.
    const QString ib = d.ingresosBrutos;
    if (d.regimen == Regimen::CM) {
        if (!coincide(DigitoCM(ib), ib.right(1)))
            return falla(MensajeErrorNro(u"Nro. de Ingresos Brutos Erróneo"_s),
                         Campo::IngresosBrutos);
    } else if (d.regimen == Regimen::IBL) {
        if (ib.trimmed().size() != 9)
            return falla({u"ERROR de Formato N° Ing. Contrib. Locales. Ej.: '0111111-11'"_s,
                          tituloPantalla, MessageIcon::Exclamation},
                         Campo::IngresosBrutos);
        if (!coincide(DigitoIBL(ib), ib.right(2)))
            return falla(MensajeErrorNro(u"Nro. de Ingresos Brutos Erróneo"_s),
                         Campo::IngresosBrutos, false);
        if (ib.trimmed() != viejos.ib && existeIngresosBrutos(db, ib.trimmed()))
            return falla(MensajeErrorExistente(u"Nro. de INGRESOS BRUTOS existente"_s),
                         Campo::IngresosBrutos);
    }

    // 9-11. The CUIT (NroCuit).
    if (d.cuitMostrado == cuitVacio)
        return falla(MensajeError(u"Nro. CUIT"_s), Campo::Cuit);
    // A CUIT with a position left unfilled is a wrong number, even when its
    // first ten typed digits happen to agree with the last one.
    if (d.cuit.size() != 11 || !coincide(DigitoCuit(d.cuit.left(10)), d.cuit.right(1)))
        return falla(MensajeErrorNro(u"Nro. de CUIT"_s), Campo::Cuit);
    const QString cuit = d.cuit.trimmed();
    if (cuit != viejos.cuit && existeCuit(db, cuit))
        return falla(MensajeErrorExistente(u"Nro. de CUIT existente"_s), Campo::Cuit);

    return std::nullopt;
}

ValoresContri valoresAGrabar(const DatosAgente &d) {
    ValoresContri v;
    v.tipoddjj = mayusculas(d.tipoDdjj);
    v.razon_social = mayusculas(d.razonSocial);
    v.nro_agente = d.nroAgente;
    v.exento = d.exento;
    v.norma = mayusculas(d.norma);
    switch (d.regimen) {
    case Regimen::CM:
        v.imp = u"CM"_s;
        break;
    case Regimen::IBL:
        v.imp = u"IB"_s;
        break;
    default:
        v.imp = u" "_s;
        break;
    }
    v.nro_ib_cm = d.regimen == Regimen::Exento ? u" "_s : d.ingresosBrutos;
    v.tipo_cont = mayusculas(d.tipoCont);
    v.cuit = d.cuit;
    return v;
}

void GraboContri(Database &db, const DatosAgente &datos, const QString &agenteActual) {
    namespace f = schema::contri;
    const ValoresContri v = valoresAGrabar(datos);
    ColumnValues campos{{f::tipoddjj, v.tipoddjj},
                        {f::razon_social, v.razon_social},
                        {f::nro_agente, v.nro_agente},
                        {f::exento, v.exento},
                        {f::norma, v.norma},
                        {f::imp, v.imp},
                        {f::nro_ib_cm, v.nro_ib_cm},
                        {f::tipo_cont, v.tipo_cont},
                        {f::cuit, v.cuit}};
    AgentRepository agentes(db);
    Transaction transaction(db);
    if (agenteActual.isEmpty()) {
        agentes.insert(campos);
        transaction.commit();
        return;
    }
    // Another kind of agent: its natural-person and legal-entity data go.
    if (v.tipo_cont != agentes.agentType(agenteActual))
        for (int ordinal = f::sucesion; ordinal <= f::duracion; ++ordinal)
            campos.append({ordinal, QVariant()});
    agentes.update(agenteActual, campos);
    // The child rows are keyed by the number: they follow it.
    if (v.nro_agente != agenteActual)
        agentes.renumberChildren(agenteActual, v.nro_agente);
    transaction.commit();
}

} // namespace reten::frmcontri
