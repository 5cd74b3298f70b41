#include "AgentFacts.h"

#include "Schema.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace reten {

bool AgentFacts::hasRowsIn(const TableDefinition &table) const {
    const qsizetype position = tables::children().indexOf(&table);
    return position >= 0 && position < hasRows.size() && hasRows[position];
}

AgentFactsQuery::AgentFactsQuery(Database &db, QVector<int> fields)
    : db_(db), fields_(std::move(fields)), values_(schema::contri::FieldCount) {
    facts_.hasRows.resize(tables::children().size());
}

AgentFactsQuery::~AgentFactsQuery() = default;

QString AgentFactsQuery::sql(bool oneAgent) const {
    QStringList columns;
    for (int field : fields_)
        columns << u"c."_s + schema::quoted(schema::contriFields().at(field));
    // Each child table and Sociedades through its own index, a row at most.
    for (const TableDefinition *table : tables::children())
        columns << u"EXISTS (SELECT 1 FROM "_s + table->name + u" r WHERE r."_s +
                       schema::quoted(table->agentColumn) + u" = c.[nro_agente])"_s;
    columns << u"EXISTS (SELECT 1 FROM Sociedades s WHERE s.[codigo] = c.[natu_jurid])"_s;
    return u"SELECT "_s + columns.join(u", "_s) + u" FROM contri c "_s +
           (oneAgent ? u"WHERE c.[nro_agente] = ?1"_s : u"ORDER BY c.[nro_agente]"_s);
}

void AgentFactsQuery::read(Statement &st) {
    // The same values are filled again for every agent: once the record has
    // let go of them they have one owner, and no row allocates anew.
    facts_.contri = Record();
    int column = 0;
    for (int field : fields_)
        values_[field] = st.value(column++);
    for (bool &has : facts_.hasRows)
        has = st.value(column++).toLongLong() != 0;
    facts_.legalFormKnown = st.value(column).toLongLong() != 0;
    facts_.contri = Record(values_);
}

std::optional<AgentFacts> AgentFactsQuery::of(const QString &agent) {
    if (!one_)
        one_.emplace(db_.prepare(sql(true)));
    one_->reset();
    one_->bind(1, agent);
    if (!one_->step())
        return std::nullopt;
    read(*one_);
    one_->reset();
    return facts_;
}

void AgentFactsQuery::forEach(const std::function<void(const AgentFacts &)> &visit) {
    Statement all = db_.prepare(sql(false));
    while (all.step()) {
        read(all);
        visit(facts_);
    }
}

} // namespace reten
