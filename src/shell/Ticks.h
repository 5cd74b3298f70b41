#pragma once

#include "declaration/Ticks.h"

#include <QStringList>

namespace reten {

class Database;

// Computes the ticks of the agent `agentNumber` with indexed lookups of that
// one agent: the cost does not grow with the number of agents. The agent's
// row is read only for the columns the catalogue's rules read. "Datos
// Principales" is always ticked (it is only asked while an agent exists).
Ticks computeTicks(Database &db, const QString &agentNumber,
                   const SectionCatalogue &catalogue = productCatalogue());

// The statements computeTicks runs, with the agent number as ?1.
QStringList tickQueries(const SectionCatalogue &catalogue = productCatalogue());

} // namespace reten
