#pragma once

#include "declaration/SectionCatalogue.h"

#include <QString>

namespace reten {

class Database;
class Messages;

namespace deletionText {
inline const QString Title = QStringLiteral("Atención");
inline const QString NoAgents = QStringLiteral("No existen agentes cargados");
inline const QString AgentQuestion =
    QStringLiteral("Está seguro de Borrar el Contribuyente Seleccionado  ?");
inline const QString ItemQuestion = QStringLiteral("Está seguro de borrar ?");
inline const QString NoItem = QStringLiteral("Debe Seleccionar un Item ");
inline const QString UseDeleteAgent =
    QStringLiteral("Para borrar el Agente utilice la opción 'borrar agente'");
} // namespace deletionText

// Deletes the agent: its rows of every child table the catalogue's sections
// own (rubroII, rubroIII, rubroIV and anexo1), then its contri row, all in one
// transaction (all or nothing). Reference tables are never touched. Throws
// Error on a database failure (nothing deleted).
void deleteAgent(Database &db, const QString &agentNumber,
                 const SectionCatalogue &catalogue = productCatalogue());

// What clearing a section does.
enum class Deleted {
    Refused, // "Datos Principales": the agent is deleted with the other button
    Emptied, // the section's fields were set to null or its rows deleted
    Nothing, // a node that owns no data
};

// Empties the section of `nodeText` for the agent in one transaction.
// Throws Error on a database failure (nothing changed).
Deleted clearSection(Database &db, const QString &agentNumber, const QString &nodeText,
                     const SectionCatalogue &catalogue = productCatalogue());

// Outcome of a deletion started from the browser's buttons.
enum class DeletionOutcome {
    NoAgents,     // the grid holds no agent (message shown)
    NoItem,       // no node, or the root, selected (message shown)
    NotFound,     // the selected agent has no contri row (silent)
    NotConfirmed, // the user answered No
    Refused,      // "Datos Principales" as an item (message shown)
    NoEffect,     // a node that owns no data
    Deleted,      // data deleted
    Failed,       // database failure, reported; nothing changed
};

// "Borrar un Agente ": checks, asks and deletes. `agentNumber` is field 0 of
// the grid's current row; `hasAgents` whether the grid holds any row.
DeletionOutcome deleteSelectedAgent(Messages &messages, Database &db, bool hasAgents,
                                    const QString &agentNumber,
                                    const SectionCatalogue &catalogue = productCatalogue());

// "Borrar el Item Seleccionado": `nodeText` is the selected node's caption,
// empty when no node is selected.
DeletionOutcome deleteSelectedItem(Messages &messages, Database &db, bool hasAgents,
                                   const QString &agentNumber, const QString &nodeText,
                                   const SectionCatalogue &catalogue = productCatalogue());

} // namespace reten
