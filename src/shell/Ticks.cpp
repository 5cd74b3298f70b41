#include "Ticks.h"

#include "SectionCatalogue.h"
#include "SectionTree.h"
#include "store/AgentRepository.h"
#include "store/ChildRowRepository.h"

using namespace Qt::StringLiterals;

namespace reten {

int Tildes::imagen(int position) const {
    if (tilde(position))
        return imagen::Tilde;
    const SectionNode *node = sectionNode(position);
    return node ? node->emptyPicture : 0;
}

const QStringList &consultasDeTildes() {
    static const QStringList sql = [] {
        // One row of contri by its unique index, then each child table through
        // its agent index.
        QStringList list{AgentRepository::loadSql()};
        for (const Section &section : sections())
            if (section.childTable)
                list << ChildRowRepository::anySql(*section.childTable);
        return list;
    }();
    return sql;
}

Tildes calcularTildes(Database &db, const QString &agentNumber) {
    Tildes t;
    const Record contri = AgentRepository(db).load(agentNumber).value_or(Record());
    const AgentSectionData data{contri, [&db, &agentNumber](const TableDefinition &table) {
                                    return ChildRowRepository(db, table).anyFor(agentNumber);
                                }};
    for (const Section &section : sections())
        t.porNodo[section.node] = sectionTicked(section, data);
    return t;
}

Tildes tildesVacias() {
    Tildes t;
    for (int position : tickedPositions())
        t.porNodo[position] = false;
    return t;
}

} // namespace reten
