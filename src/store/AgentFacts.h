#pragma once

#include "Declaration.h"
#include "Tables.h"

#include <functional>

namespace reten {

// What the section rules look at for one agent: some of its contri fields,
// whether each child table holds rows for it and whether its legal form
// (natu_jurid) is one of Sociedades.
struct AgentFacts {
    Record contri;         // every field position; only the fields asked for hold values
    QVector<bool> hasRows; // by position in tables::children()
    bool legalFormKnown = false;

    bool hasRowsIn(const TableDefinition &table) const;
};

// Reads AgentFacts with one statement: of one agent, or of every agent in
// agent-number order. Each statement is prepared once, when first used, and
// then run again for every agent.
class AgentFactsQuery {
  public:
    // `fields`: the contri fields (ordinals) to read.
    AgentFactsQuery(Database &db, QVector<int> fields);
    ~AgentFactsQuery();

    // The facts of `agent`; nullopt when there is no such agent.
    std::optional<AgentFacts> of(const QString &agent);
    // Every agent, in agent-number order, from one statement (one read
    // transaction), handed to `visit` one at a time; none is kept.
    void forEach(const std::function<void(const AgentFacts &)> &visit);

    // The statement: of every agent, or of the agent ?1 when `oneAgent`.
    QString sql(bool oneAgent) const;

  private:
    void read(Statement &st);

    Database &db_;
    QVector<int> fields_;
    Row values_;
    AgentFacts facts_;
    std::optional<Statement> one_;
};

} // namespace reten
