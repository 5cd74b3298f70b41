/*
 * Runs the two deletions a user can start, a whole agent or one section of it, and tells the
 * caller how each ended. The functions that take a Messages check the selection, ask, and only
 * then call deleteAgent or clearSection, which work on the database alone. Those two let a
 * database error through to their caller. The message-driven pair wraps its database work in
 * attemptValue, and an empty result from it becomes Failed.
 */
#include "Deletion.h"

#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "store/AgentRepository.h"
#include "store/ChildRowRepository.h"
#include "store/Database.h"

using namespace Qt::StringLiterals;

namespace reten {

namespace {

void inform(Messages &messages, const QString &text) {
    messages.inform(text, deletionText::Title, MessageIcon::Exclamation);
}

bool confirm(Messages &messages, const QString &text) {
    return messages.ask(text, deletionText::Title, MessageIcon::Exclamation);
}

} // namespace

void deleteAgent(Database &db, const QString &agentNumber, const SectionCatalogue &catalogue) {
    AgentRepository(db).remove(agentNumber, catalogue.childTables());
}

Deleted clearSection(Database &db, const QString &agentNumber, const QString &nodeText,
                     const SectionCatalogue &catalogue) {
    // The node's caption is the only link to its section. A caption the catalogue does not know
    // ends here, before a transaction is opened.
    const Section *section = catalogue.sectionByCaption(nodeText);
    if (!section)
        return Deleted::Nothing;
    if (!section->clearable)
        return Deleted::Refused;

    AgentRepository agents(db);
    // One transaction covers both ways of emptying. The commit is reached only when nothing threw,
    // and the agent's type, which decides the columns to clear, is read in the same unit as the
    // clearing itself.
    Transaction unit(db);
    if (section->childTable)
        ChildRowRepository(db, *section->childTable).removeAllFor(agentNumber);
    else
        agents.clearColumns(agentNumber, section->columnsFor(agents.agentType(agentNumber)));
    unit.commit();
    return Deleted::Emptied;
}

// The empty grid is ruled out first because agentNumber names no agent then. Existence is tested
// before the question, so the user is not asked about an agent that has no row.
DeletionOutcome deleteSelectedAgent(Messages &messages, Database &db, bool hasAgents,
                                    const QString &agentNumber, const SectionCatalogue &catalogue) {
    if (!hasAgents) {
        inform(messages, deletionText::NoAgents);
        return DeletionOutcome::NoAgents;
    }
    return attemptValue(errorReporter(messages),
                        [&] {
                            if (!AgentRepository(db).exists(agentNumber))
                                return DeletionOutcome::NotFound;
                            if (!confirm(messages, deletionText::AgentQuestion))
                                return DeletionOutcome::NotConfirmed;
                            deleteAgent(db, agentNumber, catalogue);
                            return DeletionOutcome::Deleted;
                        })
        .value_or(DeletionOutcome::Failed);
}

// Here the question comes before the test for an empty grid, so NoAgents is returned only after a
// Yes.
DeletionOutcome deleteSelectedItem(Messages &messages, Database &db, bool hasAgents,
                                   const QString &agentNumber, const QString &nodeText,
                                   const SectionCatalogue &catalogue) {
    if (nodeText.isEmpty() || nodeText == catalogue.rootCaption()) {
        inform(messages, deletionText::NoItem);
        return DeletionOutcome::NoItem;
    }
    if (!confirm(messages, deletionText::ItemQuestion))
        return DeletionOutcome::NotConfirmed;
    if (!hasAgents) {
        inform(messages, deletionText::NoAgents);
        return DeletionOutcome::NoAgents;
    }
    return attemptValue(errorReporter(messages),
                        [&] {
                            if (!AgentRepository(db).exists(agentNumber))
                                return DeletionOutcome::NotFound;
                            switch (clearSection(db, agentNumber, nodeText, catalogue)) {
                            case Deleted::Refused:
                                inform(messages, deletionText::UseDeleteAgent);
                                return DeletionOutcome::Refused;
                            case Deleted::Nothing:
                                return DeletionOutcome::NoEffect;
                            case Deleted::Emptied:
                                break;
                            }
                            // Only Emptied gets this far; the other two results have returned from
                            // the switch.
                            return DeletionOutcome::Deleted;
                        })
        .value_or(DeletionOutcome::Failed);
}

} // namespace reten
