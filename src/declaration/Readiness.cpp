/*
 * Decides whether a declaration is complete enough to print or export. A loaded declaration is
 * reduced to the facts the catalogue asks for, the facts are evaluated, and the declaration is
 * then moved into the outcome for later use.
 */
#include "Readiness.h"

using namespace Qt::StringLiterals;

namespace reten {

Readiness evaluateReadiness(const SectionCatalogue &catalogue, const SectionFacts &facts) {
    namespace c = schema::contri;
    Readiness r;
    // Facts come from a declaration that was found; the not-found outcome is made in the loading
    // overload below.
    r.agentFound = true;
    r.activitiesPresent = catalogue.hasRows(tables::rubroII(), facts);
    r.regimesPresent = catalogue.hasRows(tables::rubroIII(), facts);
    const QVariant &nrodoc = catalogue.value(facts, c::nrodoc);
    // For exactly "SOCIEDAD" the document number is not looked at; for other values, null
    // included, it must be filled.
    r.personTestPassed = catalogue.value(facts, c::tipo_cont).toString() == u"SOCIEDAD"_s
                             ? facts.legalFormKnown
                             : !nrodoc.isNull() && !nrodoc.toString().isEmpty();

    for (const Section &section : catalogue.sections())
        if (catalogue.complete(section, facts))
            ++r.completeSections;

    r.ready = r.regimesPresent && r.activitiesPresent && r.personTestPassed &&
              r.completeSections == catalogue.countedSections();
    return r;
}

SectionFacts factsOf(const Declaration &declaration, const SectionCatalogue &catalogue) {
    SectionFacts facts;
    // Values are added by position, without their names, so they must follow the catalogue's
    // column order, as hasRows follows its table order.
    for (const QString &column : catalogue.rowColumns())
        facts.row << declaration.column(column);
    for (const TableDefinition *table : catalogue.childTables())
        facts.hasRows << !declaration.rowsOf(*table).isEmpty();
    facts.legalFormKnown = declaration.legalFormKnown;
    return facts;
}

Readiness checkReadiness(Declaration declaration, const SectionCatalogue &catalogue) {
    Readiness r = evaluateReadiness(catalogue, factsOf(declaration, catalogue));
    // Moved only after the evaluation above has read it.
    r.declaration = std::move(declaration);
    return r;
}

Readiness checkReadiness(DeclarationLoader &loader, const QString &agentNumber,
                         const SectionCatalogue &catalogue) {
    std::optional<Declaration> declaration = loader.load(agentNumber);
    // An empty outcome has agentFound and ready false and holds no declaration.
    if (!declaration)
        return {};
    return checkReadiness(std::move(*declaration), catalogue);
}

QString readinessRefusalText(const QString &modoProceso) {
    // Modes other than ArmoDkt get the printing text.
    const QString what =
        modoProceso == ModoProcesoValor::ArmoDkt ? u"generar el diskette"_s : u"imprimir"_s;
    return u"Faltan cargar datos para poder "_s + what + u", revise la carga"_s;
}

} // namespace reten
