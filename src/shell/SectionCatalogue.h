#pragma once

#include "store/Declaration.h"
#include "store/Tables.h"

#include <QString>
#include <QVector>

#include <functional>

namespace reten {

// The sections of the declaration that hold data, each with everything the
// program knows about it: its tree node, the screen that edits it, its
// tool-bar button, the data it owns, when its node shows the tick and when
// it counts as complete for printing and export.
struct Section {
    // How a section's own data decides a rule.
    enum class Rule {
        Always,       // the agent exists
        ColumnNull,   // (tick) the field `column` is not null
        ColumnFilled, // the field `column` is neither null nor empty
        Person,       // natural person or legal entity, by the agent's type
        ChildRows,    // the agent has rows in `childTable`
    };

    int node;                          // position of its node in the tree
    QString caption;                   // the node's text
    QString screen;                    // screen that edits it
    QString legalEntityScreen;         // for the person section: the legal-entity screen
    int toolButton;                    // its button on the main window's tool bar (1 to 9)
    QString toolTip;                   // that button's tip
    QVector<int> columns;              // contri fields it owns (natural person's for the person)
    QVector<int> legalEntityColumns;   // the legal entity's fields (person section only)
    const TableDefinition *childTable; // child rows it owns, or nullptr
    Rule tick;
    int tickColumn;
    Rule ready;
    int readyColumn;

    // The screen for an agent of type `tipoCont` ("SOCIEDAD" picks the legal entity's).
    QString screenFor(const QString &tipoCont) const;
    // The contri fields the section owns for an agent of type `tipoCont`.
    QVector<int> columnsFor(const QString &tipoCont) const;
};

// The nine sections in tree and tool-bar order.
const QVector<Section> &sections();
const Section *sectionByCaption(const QString &caption);
const Section *sectionByToolButton(int button);
const Section *sectionByNode(int node);

// Whether the section is ticked / complete for an agent, from the agent's
// row and whether each child table has rows for it.
struct AgentSectionData {
    const Record &contri;
    std::function<bool(const TableDefinition &)> hasRows;
};
bool sectionTicked(const Section &section, const AgentSectionData &data);
bool sectionComplete(const Section &section, const AgentSectionData &data);
// The contri fields the sections' completeness rules read.
QVector<int> completenessFields();

} // namespace reten
