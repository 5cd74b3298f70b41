#include "Readiness.h"

#include "SectionCatalogue.h"
#include "store/AgentFacts.h"
#include "store/Schema.h"

using namespace Qt::StringLiterals;

namespace reten {

namespace {

const QVector<Record> &rowsOf(const Declaration &declaration, const TableDefinition &table) {
    if (&table == &tables::rubroII())
        return declaration.rubroII;
    if (&table == &tables::rubroIII())
        return declaration.rubroIII;
    if (&table == &tables::rubroIV())
        return declaration.rubroIV;
    return declaration.anexo1;
}

// The rule itself, over what it looks at: the agent's row, whether each
// child table has rows for it and whether its legal form is known.
Readiness evaluate(const Record &row, const std::function<bool(const TableDefinition &)> &hasRows,
                   bool legalFormKnown) {
    namespace c = schema::contri;
    Readiness r;
    r.agentFound = true;
    r.activitiesPresent = hasRows(tables::rubroII());
    r.regimesPresent = hasRows(tables::rubroIII());
    const bool sociedad = row.text(c::tipo_cont) == u"SOCIEDAD"_s;
    r.personTestPassed = sociedad ? legalFormKnown : row.isFilled(c::nrodoc);

    const AgentSectionData data{row, hasRows};
    for (const Section &section : sections())
        if (section.ready != Section::Rule::Always && sectionComplete(section, data))
            ++r.completeSections;

    r.ready =
        r.regimesPresent && r.activitiesPresent && r.personTestPassed && r.completeSections == 8;
    return r;
}

// The contri fields the rule reads.
QVector<int> ruleFields() {
    QVector<int> fields = completenessFields();
    for (int field : {schema::contri::tipo_cont, schema::contri::nrodoc})
        if (!fields.contains(field))
            fields << field;
    return fields;
}

Readiness evaluate(const AgentFacts &facts) {
    return evaluate(
        facts.contri, [&facts](const TableDefinition &table) { return facts.hasRowsIn(table); },
        facts.legalFormKnown);
}

} // namespace

Readiness verificarCarga(Declaration declaration) {
    Readiness r = evaluate(
        declaration.contri,
        [&declaration](const TableDefinition &table) {
            return !rowsOf(declaration, table).isEmpty();
        },
        declaration.legalFormKnown);
    r.declaration = std::move(declaration);
    return r;
}

void forEachAgentReadiness(Database &db, const QVector<int> &alsoFields,
                           const std::function<void(const Record &contri, bool ready)> &visit) {
    QVector<int> fields = ruleFields();
    for (int field : QVector<int>{schema::contri::nro_agente} + alsoFields)
        if (!fields.contains(field))
            fields << field;
    AgentFactsQuery(db, fields).forEach([&visit](const AgentFacts &facts) {
        visit(facts.contri, evaluate(facts).ready);
    });
}

bool agenteListo(Database &db, const QString &agentNumber) {
    const std::optional<AgentFacts> facts = AgentFactsQuery(db, ruleFields()).of(agentNumber);
    return facts && evaluate(*facts).ready;
}

Readiness verificarCarga(Database &db, const QString &agentNumber) {
    std::optional<Declaration> declaration = loadDeclaration(db, agentNumber);
    if (!declaration)
        return {};
    return verificarCarga(std::move(*declaration));
}

QString readinessRefusalText(const QString &modoProceso) {
    const QString what =
        modoProceso == ModoProcesoValor::ArmoDkt ? u"generar el diskette"_s : u"imprimir"_s;
    return u"Faltan cargar datos para poder "_s + what + u", revise la carga"_s;
}

} // namespace reten
