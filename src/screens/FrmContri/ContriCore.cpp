#include "ContriCore.h"

#include "store/Declaration.h"
#include "store/Schema.h"

#include <QStringList>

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

Falla falla(Aviso aviso, Campo campo, bool seleccionar = true) {
    return Falla{std::move(aviso), campo, seleccionar};
}

} // namespace

Aviso MensajeError(const QString &NombreCampo) {
    return {u"Debe completar el campo: "_s + NombreCampo, atencion2, MessageIcon::Exclamation};
}

Aviso MensajeErrorNro(const QString &NombreCampo) {
    return {u"Error de carga: "_s + NombreCampo, u"Atención "_s, MessageIcon::Exclamation};
}

Aviso MensajeErrorExistente(const QString &Existente) {
    return {u"Carga rechazada: "_s + Existente, tituloPantalla, MessageIcon::Exclamation};
}

Aviso mensajeDeFalla(const Error &error) {
    return {u"N° de error "_s + QString::number(error.number()) + u": "_s + error.description() +
                u" "_s,
            u"ERROR"_s, MessageIcon::Exclamation};
}

QString mascaraIngresosBrutos(Regimen regimen) {
    return regimen == Regimen::CM ? u"999-999999-9"_s : u"9999999-99"_s;
}

std::optional<AgenteCargado> cargarAgente(Database &db, const QString &nroAgente) {
    namespace f = schema::contri;
    const std::optional<Record> row = loadContri(db, nroAgente);
    if (!row)
        return std::nullopt;
    AgenteCargado a;
    DatosAgente &d = a.datos;
    d.tipoDdjj = row->text(f::tipoddjj) == u"ORIGINAL"_s ? u"Original"_s : u"Rectificativa"_s;
    d.razonSocial = row->text(f::razon_social);
    d.nroAgente = row->text(f::nro_agente);
    d.exento = row->text(f::exento) == u"NO"_s ? u"NO"_s : u"SI"_s;
    // Shown even when not exempt (the field is then disabled), so that saving
    // again writes back the norm text that is stored.
    d.norma = row->text(f::norma);
    d.tipoCont = row->text(f::tipo_cont) == u"SOCIEDAD"_s ? u"Sociedad"_s : u"Individual"_s;
    const QString imp = row->text(f::imp);
    if (!imp.trimmed().isEmpty()) {
        d.regimen = imp.trimmed() == u"CM"_s ? Regimen::CM : Regimen::IBL;
        d.ingresosBrutos = row->text(f::nro_ib_cm);
        a.viejos.ib = d.ingresosBrutos;
    } else if (!imp.isEmpty()) {
        d.regimen = Regimen::Exento;
    }
    d.cuit = row->text(f::cuit);
    a.viejos.numero = d.nroAgente;
    a.viejos.cuit = d.cuit;
    return a;
}

bool existeNroAgente(Database &db, const QString &nroAgente) {
    return db.exists(u"SELECT 1 FROM contri WHERE [nro_agente] = ?1"_s, {nroAgente});
}

bool existeIngresosBrutos(Database &db, const QString &nroIbCm) {
    return db.exists(u"SELECT 1 FROM contri WHERE [nro_ib_cm] = ?1"_s, {nroIbCm});
}

bool existeCuit(Database &db, const QString &cuit) {
    return db.exists(u"SELECT 1 FROM contri WHERE [cuit] = ?1"_s, {cuit});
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
    v.tipoddjj = d.tipoDdjj.toUpper();
    v.razon_social = d.razonSocial.toUpper();
    v.nro_agente = d.nroAgente;
    v.exento = d.exento;
    v.norma = d.norma.toUpper();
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
    v.tipo_cont = d.tipoCont.toUpper();
    v.cuit = d.cuit;
    return v;
}

void GraboContri(Database &db, const DatosAgente &datos, const QString &agenteActual) {
    const ValoresContri v = valoresAGrabar(datos);
    const QVector<QVariant> campos{v.tipoddjj, v.razon_social, v.nro_agente, v.exento, v.norma,
                                   v.imp,      v.nro_ib_cm,    v.tipo_cont,  v.cuit};
    const QStringList nombres{u"tipoddjj"_s,  u"razon_social"_s, u"nro_agente"_s,
                              u"exento"_s,    u"norma"_s,        u"imp"_s,
                              u"nro_ib_cm"_s, u"tipo_cont"_s,    u"cuit"_s};

    Transaction transaction(db);
    if (agenteActual.isEmpty()) {
        QStringList marcas;
        for (int i = 1; i <= campos.size(); ++i)
            marcas << u'?' + QString::number(i);
        db.prepare(u"INSERT INTO contri ("_s + schema::columnList(nombres) + u") VALUES ("_s +
                   marcas.join(u", "_s) + u")"_s)
            .bindAll(campos)
            .run();
        transaction.commit();
        return;
    }

    const std::optional<Row> guardado =
        db.queryOne(u"SELECT [tipo_cont] FROM contri WHERE [nro_agente] = ?1"_s, {agenteActual});
    if (!guardado)
        throw Error(ErrorNumber::NoCurrentRecord,
                    u"No hay un registro activo para el agente "_s + agenteActual);

    QStringList asignaciones;
    for (int i = 0; i < nombres.size(); ++i)
        asignaciones << schema::quoted(nombres.at(i)) + u" = ?"_s + QString::number(i + 1);
    // Another kind of agent: its natural-person and legal-entity data go.
    if (v.tipo_cont != guardado->value(0).toString()) {
        const QStringList &todos = schema::contriFields();
        for (int ordinal = schema::contri::sucesion; ordinal <= schema::contri::duracion; ++ordinal)
            asignaciones << schema::quoted(todos.at(ordinal)) + u" = NULL"_s;
    }
    QVector<QVariant> parametros = campos;
    parametros << agenteActual;
    db.prepare(u"UPDATE contri SET "_s + asignaciones.join(u", "_s) + u" WHERE [nro_agente] = ?"_s +
               QString::number(parametros.size()))
        .bindAll(parametros)
        .run();

    // The child rows are keyed by the number: they follow it.
    if (v.nro_agente != agenteActual) {
        const std::pair<const char16_t *, const char16_t *> hijas[] = {
            {u"rubroII", u"Nro Agente"},
            {u"rubroIII", u"Nro Agente"},
            {u"rubroIV", u"nro_exento"},
            {u"anexo1", u"Nro Agente"},
        };
        for (const auto &[tabla, campo] : hijas) {
            const QString columna = schema::quoted(QString::fromUtf16(campo));
            db.execute(u"UPDATE "_s + QString::fromUtf16(tabla) + u" SET "_s + columna +
                           u" = ?1 WHERE "_s + columna + u" = ?2"_s,
                       {v.nro_agente, agenteActual});
        }
    }
    transaction.commit();
}

} // namespace reten::frmcontri
