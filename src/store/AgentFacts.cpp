/*
 * Builds one SELECT over contri and turns its result rows into SectionFacts. sql() lays out the
 * requested columns, then one EXISTS per child table, then the legal-form test, and read() takes
 * them back by position, so the two must change together. Both of() and forEach() fill the same
 * facts_ object; of() keeps its prepared statement between calls, while forEach() prepares one per
 * run.
 */
#include "AgentFacts.h"

#include "Schema.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

// Extra fields go after the existing columns, so the positions of those already there stay as they
// were; a name already present in any letter case is not added twice.
QStringList withFields(QStringList columns, const QVector<int> &fields) {
    for (int field : fields) {
        const QString &name = schema::contriFields().at(field);
        if (!columns.contains(name, Qt::CaseInsensitive))
            columns << name;
    }
    return columns;
}

} // namespace

AgentFactsQuery::AgentFactsQuery(Database &db, QStringList columns,
                                 QVector<const TableDefinition *> children)
    : db_(db), columns_(std::move(columns)), children_(std::move(children)) {
    // Sized once here, because read() takes as many values as these containers have places.
    facts_.row.resize(columns_.size());
    facts_.hasRows.resize(children_.size());
}

AgentFactsQuery::AgentFactsQuery(Database &db, const SectionCatalogue &catalogue)
    : AgentFactsQuery(db, catalogue.rowColumns(), catalogue.childTables()) {}

AgentFactsQuery::AgentFactsQuery(Database &db, const QVector<int> &fields)
    : AgentFactsQuery(db, withFields(productCatalogue().rowColumns(), fields),
                      productCatalogue().childTables()) {}

AgentFactsQuery::~AgentFactsQuery() = default;

QString AgentFactsQuery::sql(bool oneAgent) const {
    QStringList columns;
    for (const QString &column : columns_) {
        const QString value = u"c."_s + schema::quoted(column);
        // length() is 0 for an empty text as for an empty value of any kind.
        // A server gives a CASE one type: there a filled value is the text 1.
        const QString filled = db_.kind() == Database::Kind::Server ? u"'1'"_s : u"1"_s;
        columns << (presenceOnly_.contains(column, Qt::CaseInsensitive)
                        ? u"CASE WHEN "_s + value + u" IS NULL THEN NULL WHEN length("_s + value +
                              u") = 0 THEN '' ELSE "_s + filled + u" END"_s
                        : value);
    }
    // Each child table and Sociedades through its own index, a row at most.
    for (const TableDefinition *table : children_)
        columns << u"EXISTS (SELECT 1 FROM "_s + table->name + u" r WHERE r."_s +
                       schema::quoted(table->agentColumn) + u" = c.[nro_agente])"_s;
    // A null natu_jurid equals no codigo, so the result is 0 and the form counts as unknown.
    columns << u"EXISTS (SELECT 1 FROM Sociedades s WHERE s.[codigo] = c.[natu_jurid])"_s;
    return u"SELECT "_s + columns.join(u", "_s) + u" FROM contri c "_s +
           (oneAgent ? u"WHERE c.[nro_agente] = ?1"_s : u"ORDER BY c.[nro_agente]"_s);
}

void AgentFactsQuery::read(Statement &st) {
    // The same values are filled again for every agent: no row allocates anew.
    int column = 0;
    // With 3 columns and 2 child tables, results 0 to 2 fill the row, 3 and 4 the flags, and 5 the
    // legal form.
    for (QVariant &value : facts_.row)
        value = st.value(column++);
    for (bool &has : facts_.hasRows)
        has = st.value(column++).toLongLong() != 0;
    facts_.legalFormKnown = st.value(column).toLongLong() != 0;
}

std::optional<SectionFacts> AgentFactsQuery::of(const QString &agent) {
    // The text is fixed at the first call: names given to readOnlyPresenceOf() later no longer
    // reach this statement.
    if (!one_)
        one_.emplace(db_.prepare(sql(true)));
    // Needed after a call that found no agent, which returns without the reset below.
    one_->reset();
    one_->bind(1, agent);
    if (!one_->step())
        return std::nullopt;
    read(*one_);
    one_->reset();
    return facts_;
}

void AgentFactsQuery::forEach(const std::function<void(const SectionFacts &)> &visit) {
    Statement all = db_.prepare(sql(false));
    while (all.step()) {
        read(all);
        // The reference is to the shared facts_: the next row overwrites it, and so does a call to
        // of() from within the visit, so a visitor copies what it wants to keep.
        visit(facts_);
    }
}

} // namespace reten
