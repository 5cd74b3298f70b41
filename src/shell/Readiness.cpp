#include "Readiness.h"

#include "SectionCatalogue.h"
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

} // namespace

Readiness verificarCarga(Declaration declaration) {
    namespace c = schema::contri;
    Readiness r;
    r.agentFound = true;
    const Record &row = declaration.contri;

    r.activitiesPresent = !declaration.rubroII.isEmpty();
    r.regimesPresent = !declaration.rubroIII.isEmpty();
    const bool sociedad = row.text(c::tipo_cont) == u"SOCIEDAD"_s;
    r.personTestPassed = sociedad ? declaration.legalFormKnown : row.isFilled(c::nrodoc);

    const AgentSectionData data{row, [&declaration](const TableDefinition &table) {
                                    return !rowsOf(declaration, table).isEmpty();
                                }};
    for (const Section &section : sections())
        if (section.ready != Section::Rule::Always && sectionComplete(section, data))
            ++r.completeSections;

    r.ready =
        r.regimesPresent && r.activitiesPresent && r.personTestPassed && r.completeSections == 8;
    r.declaration = std::move(declaration);
    return r;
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
