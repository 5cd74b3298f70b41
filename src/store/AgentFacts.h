#pragma once

#include "Database.h"
#include "declaration/SectionCatalogue.h"

#include <functional>

namespace reten {

// Reads what the section rules look at (SectionFacts) with one statement:
// some contri columns, whether each of some child tables holds rows for the
// agent and whether its legal form (natu_jurid) is one of Sociedades; of one
// agent, or of every agent in agent-number order. Each statement is prepared
// once, when first used, and then run again for every agent.
class AgentFactsQuery {
  public:
    // `columns`: the contri columns to read, in the order facts.row holds
    // them; `children`: the child tables, in the order of facts.hasRows.
    AgentFactsQuery(Database &db, QStringList columns, QVector<const TableDefinition *> children);
    // The columns and the child tables the catalogue's rules read.
    AgentFactsQuery(Database &db, const SectionCatalogue &catalogue);
    // The product's rules, with the fixed fields `fields` (ordinals) read as well.
    AgentFactsQuery(Database &db, const QVector<int> &fields);
    ~AgentFactsQuery();

    // The facts of `agent`; nullopt when there is no such agent.
    std::optional<SectionFacts> of(const QString &agent);
    // Every agent, in agent-number order, from one statement (one read
    // transaction), handed to `visit` one at a time; none is kept.
    void forEach(const std::function<void(const SectionFacts &)> &visit);

    // Of the columns in `names`, only whether each is null, empty or holds
    // something is read (null, an empty text, or 1): all a presence or
    // filled rule looks at, without reading every agent's text.
    void readOnlyPresenceOf(const QStringList &names) { presenceOnly_ = names; }

    // The statement: of every agent, or of the agent ?1 when `oneAgent`.
    QString sql(bool oneAgent) const;
    const QStringList &columns() const { return columns_; }

  private:
    void read(Statement &st);

    Database &db_;
    QStringList columns_;
    QStringList presenceOnly_;
    QVector<const TableDefinition *> children_;
    SectionFacts facts_;
    std::optional<Statement> one_;
};

} // namespace reten
