#pragma once

#include "store/Declaration.h"

#include <functional>
#include <optional>

namespace reten {

// Outcome of the readiness check in front of printing and export.
struct Readiness {
    bool agentFound = false;
    bool ready = false;
    int completeSections = 0; // the eight counted conditions found true (0 to 8)
    bool activitiesPresent = false;
    bool regimesPresent = false;
    bool personTestPassed = false;
    // The agent's declaration, loaded once; print and export use it as is.
    std::optional<Declaration> declaration;
};

// Decides whether an agent's declaration is complete enough to print or
// export. Needs no widgets; the browser, the print and export paths and the
// command-line program all call it.
Readiness verificarCarga(Database &db, const QString &agentNumber);
Readiness verificarCarga(Declaration declaration);

// The same rule for many agents. One pass over every agent in agent-number
// order, inside one statement: `visit` gets each agent's contri fields (its
// number, those the rule reads and `alsoFields`; the others null) and
// whether it is ready.
// Nothing is held between agents.
void forEachAgentReadiness(Database &db, const QVector<int> &alsoFields,
                           const std::function<void(const Record &contri, bool ready)> &visit);
// Whether one agent is ready, from the same statement for one agent; false
// when there is no such agent.
bool agenteListo(Database &db, const QString &agentNumber);

// What the readiness check is run for.
namespace ModoProcesoValor {
inline const QString ListoTodo = QStringLiteral("LISTOTODO"); // at rest
inline const QString ListoDdjj = QStringLiteral("LISTODDJJ"); // printing
inline const QString ArmoDkt = QStringLiteral("ARMODKT");     // writing the diskette
} // namespace ModoProcesoValor

// "Faltan cargar datos para poder ... , revise la carga", by process mode.
QString readinessRefusalText(const QString &modoProceso);

} // namespace reten
