#include "Readiness.h"

#include "store/AgentFacts.h"
#include "store/Declaration.h"

namespace reten {

Readiness checkReadiness(Database &db, const QString &agentNumber,
                         const SectionCatalogue &catalogue) {
    SqlDeclarationLoader loader(db, catalogue);
    return checkReadiness(loader, agentNumber, catalogue);
}

void forEachAgentReadiness(Database &db, const QVector<int> &alsoFields,
                           const std::function<void(const Record &contri, bool ready)> &visit,
                           const SectionCatalogue &catalogue) {
    QStringList columns = catalogue.rowColumns();
    for (int field : QVector<int>{schema::contri::nro_agente} + alsoFields)
        if (!columns.contains(schema::contriFields().at(field), Qt::CaseInsensitive))
            columns << schema::contriFields().at(field);
    // What the caller reads is read whole; the rest only as far as the rules
    // look, and is not handed to the caller.
    QStringList presenceOnly = catalogue.presenceColumns();
    for (int field : QVector<int>{schema::contri::nro_agente} + alsoFields)
        presenceOnly.removeIf([&](const QString &column) {
            return column.compare(schema::contriFields().at(field), Qt::CaseInsensitive) == 0;
        });
    // Where each column read goes in the agent's fields (-1: not handed over).
    QVector<int> ordinals;
    for (const QString &column : columns)
        ordinals << (presenceOnly.contains(column, Qt::CaseInsensitive)
                         ? -1
                         : int(schema::contriFields().indexOf(column, Qt::CaseInsensitive)));
    Row values(schema::contri::FieldCount);
    AgentFactsQuery query(db, columns, catalogue.childTables());
    query.readOnlyPresenceOf(presenceOnly);
    query.forEach([&](const SectionFacts &facts) {
        // The same values are filled again for every agent: once the
        // record has let go of them they have one owner.
        for (qsizetype i = 0; i < ordinals.size(); ++i)
            if (ordinals[i] >= 0)
                values[ordinals[i]] = facts.row[i];
        const Record contri(values);
        visit(contri, evaluateReadiness(catalogue, facts).ready);
    });
}

bool agentReady(Database &db, const QString &agentNumber, const SectionCatalogue &catalogue) {
    const std::optional<SectionFacts> facts = AgentFactsQuery(db, catalogue).of(agentNumber);
    return facts && evaluateReadiness(catalogue, *facts).ready;
}

} // namespace reten
