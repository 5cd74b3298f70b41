/*
 * Translates between an agent's contri row and the values of the main-data form, and decides
 * whether those values may be saved. Loading goes through decodeAgent, which also keeps the stored
 * numbers as PreviousValues; ControlarCarga later uses them to tell an unchanged number from a new
 * one. GraboContri maps the form with valuesToStore and writes it in one transaction. It repeats
 * none of the checks, so ControlarCarga has to pass first. No state is kept between calls: the
 * database, the form and the previous values all come in as arguments.
 */
#include "ContriCore.h"

#include "store/AgentRepository.h"
#include "store/Schema.h"
#include "validation/CheckDigits.h"
#include "validation/EntryText.h"

using namespace Qt::StringLiterals;

namespace reten::maindata {

namespace {

const QString attention = u"Atención  "_s;
// What the masks display with nothing typed: an underscore for each 9 of the pattern, with the
// hyphens kept. "9999999-99" gives seven underscores, a hyphen and two more. A change to a pattern
// must be made here too, or the emptiness tests in ControlarCarga stop matching.
const QString emptyLocalGrossIncome = u"_______-__"_s;
const QString emptyMultilateralGrossIncome = u"___-______-_"_s;
const QString emptyCuit = u"__-________-_"_s;

// Whether a check function's result equals a number read from the value.
bool checkDigitMatches(const CheckDigit &digit, const QString &part) {
    // A check function may give no result, which counts as a mismatch and not as a pass.
    if (!digit || part.isEmpty())
        return false;
    bool ok = false;
    // Compared as numbers, so the two-character part "07" matches a result of 7.
    const int n = part.toInt(&ok);
    return ok && n == *digit;
}

CheckFailure failure(Message message, FocusField field, bool selectAll = true) {
    return CheckFailure{std::move(message), field, selectAll};
}

} // namespace

Message MensajeError(const QString &NombreCampo) {
    return {u"Debe completar el campo: "_s + NombreCampo, attention, MessageIcon::Exclamation};
}

Message MensajeErrorNro(const QString &NombreCampo) {
    return {u"Error de carga: "_s + NombreCampo, u"Atención "_s, MessageIcon::Exclamation};
}

Message MensajeErrorExistente(const QString &Existente) {
    return {u"Carga rechazada: "_s + Existente, screenTitle, MessageIcon::Exclamation};
}

const ListValues &declarationKinds() {
    static const ListValues list = {{u"Original"_s, u"ORIGINAL"_s},
                                    {u"Rectificativa"_s, u"RECTIFICATIVA"_s}};
    return list;
}

const ListValues &exemptChoices() {
    static const ListValues list = {{u"NO"_s, u"NO"_s}, {u"SI"_s, u"SI"_s}};
    return list;
}

const ListValues &taxpayerKinds() {
    static const ListValues list = {{u"Sociedad"_s, u"SOCIEDAD"_s},
                                    {u"Individual"_s, u"INDIVIDUAL"_s}};
    return list;
}

// Matching is exact and the last item is the fallback, so a null exento shows "SI" and a null
// tipo_cont shows "Individual". The list must not be empty, because constLast() needs an item.
QString shownInList(const ListValues &list, const QString &stored) {
    for (const auto &[shown, value] : list)
        if (value == stored)
            return shown;
    return list.constLast().first;
}

// The local pattern has nine digit places, the length ControlarCarga demands of an I.B.L. number;
// the C.M. pattern has ten.
QString grossIncomeMask(GrossIncomeRegime regime) {
    return regime == GrossIncomeRegime::CM ? u"999-999999-9"_s : u"9999999-99"_s;
}

LoadedAgent decodeAgent(const Record &row) {
    namespace f = schema::contri;
    LoadedAgent a;
    AgentForm &d = a.form;
    d.declarationKind = shownInList(declarationKinds(), row.text(f::tipoddjj));
    d.businessName = row.text(f::razon_social);
    d.agentNumber = row.text(f::nro_agente);
    d.exemptChoice = shownInList(exemptChoices(), row.text(f::exento));
    // Shown even when not exempt (the field is then disabled), so that saving
    // again writes back the norm text that is stored.
    d.exemptionNorm = row.text(f::norma);
    d.taxpayerKind = shownInList(taxpayerKinds(), row.text(f::tipo_cont));
    // "CM" selects C.M. and any other text that is not blank selects I.B.L., including the "IB"
    // that valuesToStore writes. Trimming comes first, so "CM " still counts as C.M. The number is
    // read in these two cases only, which leaves previous.grossIncome empty for an exempt agent.
    const QString imp = row.text(f::imp);
    if (!imp.trimmed().isEmpty()) {
        d.regime = imp.trimmed() == u"CM"_s ? GrossIncomeRegime::CM : GrossIncomeRegime::IBL;
        d.grossIncomeNumber = row.text(f::nro_ib_cm);
        a.previous.grossIncome = d.grossIncomeNumber;
    } else if (!imp.isEmpty()) {
        d.regime = GrossIncomeRegime::Exempt;
    }
    d.cuit = row.text(f::cuit);
    a.previous.agentNumber = d.agentNumber;
    a.previous.cuit = d.cuit;
    return a;
}

std::optional<LoadedAgent> loadAgent(Database &db, const QString &agentNumber) {
    const std::optional<Record> row = AgentRepository(db).load(agentNumber);
    if (!row)
        return std::nullopt;
    return decodeAgent(*row);
}

// This lookup and the two below receive just the value, not the agent being edited, so they cannot
// tell that agent's own row from another one. ControlarCarga therefore compares with the previous
// value before calling them.
bool agentNumberExists(Database &db, const QString &agentNumber) {
    return AgentRepository(db).exists(agentNumber);
}

bool grossIncomeExists(Database &db, const QString &grossIncome) {
    return AgentRepository(db).existsWithGrossIncomeNumber(grossIncome);
}

bool cuitExists(Database &db, const QString &cuit) {
    return AgentRepository(db).existsWithCuit(cuit);
}

std::optional<CheckFailure> ControlarCarga(Database &db, const AgentForm &d,
                                           const PreviousValues &previous) {
    // 1. The name, not trimmed: blanks only pass.
    if (d.businessName.isEmpty())
        return failure(MensajeError(u"Nombre y Apellido"_s), FocusField::NameField);

    // 2-4. The agent number (ControlarNroAgente).
    const QString agentNumber = d.agentNumber.trimmed();
    // Five digits and the check digit, as the mask 99999-9 yields them without the hyphen.
    if (agentNumber.size() != 6)
        return failure(
            {u"ERROR de Formato N° Agente. Ej.: '01111-1'"_s, attention, MessageIcon::Exclamation},
            FocusField::AgentNumberField);
    if (!checkDigitMatches(DigitoAgente(d.agentNumber), d.agentNumber.right(1)))
        return failure(MensajeErrorNro(u"Nro. de Agente"_s), FocusField::AgentNumberField);
    // An unchanged number would be found in the agent's own row and refused, so the lookup is
    // skipped for it. For a new agent the previous number is empty, so whatever was typed is
    // looked up.
    if (agentNumber != previous.agentNumber && agentNumberExists(db, agentNumber))
        return failure(MensajeErrorExistente(u"Nro. de AGENTE existente"_s),
                       FocusField::AgentNumberField);

    // 5. The norm of an exempt agent.
    if (d.exemptChoice == u"SI"_s && d.exemptionNorm.isEmpty())
        return failure(MensajeError(u"Norma y Nro. de Exento"_s), FocusField::NormField);

    // 6-7. Gross-income number against the chosen regime.
    const bool grossIncomeEmpty = d.grossIncomeShown == emptyLocalGrossIncome ||
                                  d.grossIncomeShown == emptyMultilateralGrossIncome;
    // Exempt and None both count as not chosen: they pass with an empty number and are refused
    // with a typed one. The display text must come from the mask, because a plain empty string
    // matches neither empty pattern and would count as a typed number.
    const bool regimeChosen =
        d.regime == GrossIncomeRegime::CM || d.regime == GrossIncomeRegime::IBL;
    if (!grossIncomeEmpty && !regimeChosen)
        return failure({u"           Seleccione tipo contribuyente Ingresos Brutos:"_s
                        u"\r\n\r\nC.M.: Convenio Multilateral / I.B.L.: Ingresos Brutos Locales"_s,
                        u"ERROR DE CARGA"_s, MessageIcon::Exclamation},
                       FocusField::NoField, false);
    if (grossIncomeEmpty && regimeChosen)
        return failure(MensajeError(u"Nro. Ingresos Brutos"_s), FocusField::GrossIncomeField);

    // 8. IngresosBrutos. A C.M. number is never looked up for duplicates.
    const QString grossIncome = d.grossIncomeNumber;
    if (d.regime == GrossIncomeRegime::CM) {
        if (!checkDigitMatches(DigitoCM(grossIncome), grossIncome.right(1)))
            return failure(MensajeErrorNro(u"Nro. de Ingresos Brutos Erróneo"_s),
                           FocusField::GrossIncomeField);
    } else if (d.regime == GrossIncomeRegime::IBL) {
        // Seven digits followed by two check digits, which is why the comparison below takes the
        // last two characters where the C.M. one takes one.
        if (grossIncome.trimmed().size() != 9)
            return failure({u"ERROR de Formato N° Ing. Contrib. Locales. Ej.: '0111111-11'"_s,
                            screenTitle, MessageIcon::Exclamation},
                           FocusField::GrossIncomeField);
        if (!checkDigitMatches(DigitoIBL(grossIncome), grossIncome.right(2)))
            return failure(MensajeErrorNro(u"Nro. de Ingresos Brutos Erróneo"_s),
                           FocusField::GrossIncomeField, false);
        if (grossIncome.trimmed() != previous.grossIncome &&
            grossIncomeExists(db, grossIncome.trimmed()))
            return failure(MensajeErrorExistente(u"Nro. de INGRESOS BRUTOS existente"_s),
                           FocusField::GrossIncomeField);
    }

    // 9-11. The CUIT (NroCuit).
    if (d.cuitShown == emptyCuit)
        return failure(MensajeError(u"Nro. CUIT"_s), FocusField::CuitField);
    // A CUIT with a position left unfilled is a wrong number, even when its
    // first ten typed digits happen to agree with the last one.
    if (d.cuit.size() != 11 || !checkDigitMatches(DigitoCuit(d.cuit.left(10)), d.cuit.right(1)))
        return failure(MensajeErrorNro(u"Nro. de CUIT"_s), FocusField::CuitField);
    const QString cuit = d.cuit.trimmed();
    // Runs after the check digit has matched, so a mistyped CUIT is reported as wrong without a
    // database lookup.
    if (cuit != previous.cuit && cuitExists(db, cuit))
        return failure(MensajeErrorExistente(u"Nro. de CUIT existente"_s), FocusField::CuitField);

    return std::nullopt;
}

// The list texts become their stored spelling through upperCased, for example "Sociedad" to
// "SOCIEDAD". The result has to equal the second half of the pairs in declarationKinds() and
// taxpayerKinds(), or the next load falls back to the last item. exemptChoice needs no change
// because both halves of its pairs are the same.
ContriValues valuesToStore(const AgentForm &d) {
    ContriValues v;
    v.tipoddjj = upperCased(d.declarationKind);
    v.razon_social = upperCased(d.businessName);
    v.nro_agente = d.agentNumber;
    v.exento = d.exemptChoice;
    v.norma = upperCased(d.exemptionNorm);
    switch (d.regime) {
    case GrossIncomeRegime::CM:
        v.imp = u"CM"_s;
        break;
    case GrossIncomeRegime::IBL:
        v.imp = u"IB"_s;
        break;
    default:
        v.imp = u" "_s;
        break;
    }
    // An exempt agent gets a single blank in the number as well as in imp. In imp the blank
    // matters: decodeAgent reads one blank as Exempt but an empty text as no option chosen.
    v.nro_ib_cm = d.regime == GrossIncomeRegime::Exempt ? u" "_s : d.grossIncomeNumber;
    v.tipo_cont = upperCased(d.taxpayerKind);
    v.cuit = d.cuit;
    return v;
}

void GraboContri(Database &db, const AgentForm &form, const QString &currentAgent) {
    namespace f = schema::contri;
    const ContriValues v = valuesToStore(form);
    ColumnValues values{{f::tipoddjj, v.tipoddjj},
                        {f::razon_social, v.razon_social},
                        {f::nro_agente, v.nro_agente},
                        {f::exento, v.exento},
                        {f::norma, v.norma},
                        {f::imp, v.imp},
                        {f::nro_ib_cm, v.nro_ib_cm},
                        {f::tipo_cont, v.tipo_cont},
                        {f::cuit, v.cuit}};
    AgentRepository agents(db);
    // Opened before the type lookup and the writes, so the row and its child rows change together
    // or not at all. Both paths need their own commit().
    Transaction change(db);
    // A new agent has no earlier type to compare and no child rows to renumber, so the insert is
    // the whole job.
    if (currentAgent.isEmpty()) {
        agents.insert(values);
        change.commit();
        return;
    }
    // Another kind of agent: its natural-person and legal-entity data go.
    if (v.tipo_cont != agents.agentType(currentAgent))
        for (int ordinal = f::sucesion; ordinal <= f::duracion; ++ordinal)
            values.append({ordinal, QVariant()});
    // The row is still found by its old number while `values` carries the new one. The type had to
    // be read before this point, since afterwards the row holds the new type and possibly another
    // number. The nulls appended above rely on the ordinals from sucesion to duracion being
    // consecutive.
    agents.update(currentAgent, values);
    // The child rows are keyed by the number: they follow it.
    if (v.nro_agente != currentAgent)
        agents.renumberChildren(currentAgent, v.nro_agente);
    change.commit();
}

} // namespace reten::maindata
