#pragma once

#include "Declaration.h"
#include "SectionCatalogue.h"

#include <optional>

namespace reten {

// Outcome of the readiness check in front of printing and export.
struct Readiness {
    bool agentFound = false;
    bool ready = false;
    int completeSections = 0; // the counted sections found complete (0 to 8 for the product)
    bool activitiesPresent = false;
    bool regimesPresent = false;
    bool personTestPassed = false;
    // The agent's declaration, loaded once; print and export use it as is.
    std::optional<Declaration> declaration;
};

// Whether an agent's declaration is complete enough to print or export:
// every section the catalogue counts is complete, the activities and the
// regimes are there and the person test passes (a "SOCIEDAD" of a known
// legal form; otherwise a filled nrodoc). Needs no widgets and no engine.
Readiness evaluateReadiness(const SectionCatalogue &catalogue, const SectionFacts &facts);
// The same for a declaration as loaded, which the outcome then holds.
Readiness checkReadiness(Declaration declaration,
                         const SectionCatalogue &catalogue = productCatalogue());
// The same for the agent `agentNumber` read through `loader`; not found
// when the loader has no such agent. Throws Error.
Readiness checkReadiness(DeclarationLoader &loader, const QString &agentNumber,
                         const SectionCatalogue &catalogue = productCatalogue());

// What the catalogue's rules look at in a loaded declaration.
SectionFacts factsOf(const Declaration &declaration, const SectionCatalogue &catalogue);

// What the readiness check is run for.
namespace ModoProcesoValor {
inline const QString ListoTodo = QStringLiteral("LISTOTODO"); // at rest
inline const QString ListoDdjj = QStringLiteral("LISTODDJJ"); // printing
inline const QString ArmoDkt = QStringLiteral("ARMODKT");     // writing the diskette
} // namespace ModoProcesoValor

// "Faltan cargar datos para poder ... , revise la carga", by process mode.
QString readinessRefusalText(const QString &modoProceso);

} // namespace reten
