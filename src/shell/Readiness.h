#pragma once

#include "declaration/Readiness.h"
#include "store/Database.h"

#include <functional>

namespace reten {

// The readiness check (declaration/Readiness.h) over the agents' database.

// The agent's declaration, loaded once, and whether it is ready.
Readiness checkReadiness(Database &db, const QString &agentNumber,
                         const SectionCatalogue &catalogue = productCatalogue());

// The same rule for many agents. One pass over every agent in agent-number
// order, inside one statement: `visit` gets each agent's contri fields (its
// number and `alsoFields`; the others null) and whether it is ready. Nothing is held between
// agents.
void forEachAgentReadiness(Database &db, const QVector<int> &alsoFields,
                           const std::function<void(const Record &contri, bool ready)> &visit,
                           const SectionCatalogue &catalogue = productCatalogue());
// Whether one agent is ready, from the same statement for one agent; false
// when there is no such agent.
bool agentReady(Database &db, const QString &agentNumber,
                const SectionCatalogue &catalogue = productCatalogue());

} // namespace reten
