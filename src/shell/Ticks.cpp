#include "Ticks.h"

#include "store/AgentRepository.h"
#include "store/ChildRowRepository.h"

namespace reten {

QStringList tickQueries(const SectionCatalogue &catalogue) {
    // One row of contri by its unique index, then each child table through
    // its agent index.
    QStringList list{AgentRepository::loadColumnsSql(catalogue.rowColumns())};
    for (const TableDefinition *table : catalogue.childTables())
        list << ChildRowRepository::anySql(*table);
    return list;
}

Ticks computeTicks(Database &db, const QString &agentNumber, const SectionCatalogue &catalogue) {
    SectionFacts facts;
    if (const std::optional<Record> row =
            AgentRepository(db).loadColumns(agentNumber, catalogue.rowColumns()))
        facts.row = row->values();
    for (const TableDefinition *table : catalogue.childTables())
        facts.hasRows << ChildRowRepository(db, *table).anyFor(agentNumber);
    return computeTicks(catalogue, facts);
}

} // namespace reten
