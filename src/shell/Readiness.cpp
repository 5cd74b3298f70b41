#include "Readiness.h"

#include "store/Schema.h"
#include "store/Variables_Def.h"

using namespace Qt::StringLiterals;

namespace reten {

Readiness verificarCarga(Declaration declaration)
{
    namespace c = schema::contri;
    Readiness r;
    r.agentFound = true;
    const Record& row = declaration.contri;

    r.activitiesPresent = !declaration.rubroII.isEmpty();
    r.regimesPresent = !declaration.rubroIII.isEmpty();
    const bool sociedad = row.text(c::tipo_cont) == u"SOCIEDAD"_s;
    r.personTestPassed = sociedad ? declaration.legalFormKnown
                                  : row.isFilled(c::nrodoc);

    const bool conditions[] = {
        row.isFilled(c::ccallef),
        row.isFilled(c::ccallep),
        sociedad ? row.isFilled(c::fecha_insc) : row.isFilled(c::sucesion),
        row.isFilled(c::apenom_firmante),
        !declaration.rubroII.isEmpty(),
        !declaration.rubroIII.isEmpty(),
        !declaration.anexo1.isEmpty(),
        !declaration.rubroIV.isEmpty(),
    };
    for (bool holds : conditions)
        r.completeSections += holds ? 1 : 0;

    r.ready = r.regimesPresent && r.activitiesPresent && r.personTestPassed
              && r.completeSections == 8;
    r.declaration = std::move(declaration);
    return r;
}

Readiness verificarCarga(Database& db, const QString& agentNumber)
{
    std::optional<Declaration> declaration = loadDeclaration(db, agentNumber);
    if (!declaration)
        return {};
    return verificarCarga(std::move(*declaration));
}

QString readinessRefusalText(const QString& modoProceso)
{
    const QString what = modoProceso == ModoProcesoValor::ArmoDkt ? u"generar el diskette"_s
                                                                   : u"imprimir"_s;
    return u"Faltan cargar datos para poder "_s + what + u", revise la carga"_s;
}

} // namespace reten
