#pragma once

#include "declaration/SectionCatalogue.h"

#include <QString>

namespace reten {

class Database;
class Messages;

namespace textoBorrado {
inline const QString Titulo = QStringLiteral("Atención");
inline const QString SinAgentes = QStringLiteral("No existen agentes cargados");
inline const QString PreguntaAgente =
    QStringLiteral("Está seguro de Borrar el Contribuyente Seleccionado  ?");
inline const QString PreguntaItem = QStringLiteral("Está seguro de borrar ?");
inline const QString SinItem = QStringLiteral("Debe Seleccionar un Item ");
inline const QString UsarBorrarAgente =
    QStringLiteral("Para borrar el Agente utilice la opción 'borrar agente'");
} // namespace textoBorrado

// Deletes the agent: its rows of every child table the catalogue's sections
// own (rubroII, rubroIII, rubroIV and anexo1), then its contri row, all in one
// transaction (all or nothing). Reference tables are never touched. Throws
// Error on a database failure (nothing deleted).
void borrarAgente(Database &db, const QString &agentNumber,
                  const SectionCatalogue &catalogue = productCatalogue());

// What clearing a section does.
enum class Borrado {
    Rechazado, // "Datos Principales": the agent is deleted with the other button
    Vaciado,   // the section's fields were set to null or its rows deleted
    Nada,      // a node that owns no data
};

// Empties the section of `nodeText` for the agent in one transaction.
// Throws Error on a database failure (nothing changed).
Borrado borrarSeccion(Database &db, const QString &agentNumber, const QString &nodeText,
                      const SectionCatalogue &catalogue = productCatalogue());

// Outcome of a deletion started from the browser's buttons.
enum class ResultadoBorrado {
    SinAgentes,   // the grid holds no agent (message shown)
    SinItem,      // no node, or the root, selected (message shown)
    NoEncontrado, // the selected agent has no contri row (silent)
    NoConfirmado, // the user answered No
    Rechazado,    // "Datos Principales" as an item (message shown)
    SinEfecto,    // a node that owns no data
    Borrado,      // data deleted
    Fallo,        // database failure, reported; nothing changed
};

// "Borrar un Agente ": checks, asks and deletes. `agentNumber` is field 0 of
// the grid's current row; `hayAgentes` whether the grid holds any row.
ResultadoBorrado borrarAgenteSeleccionado(Messages &messages, Database &db, bool hayAgentes,
                                          const QString &agentNumber,
                                          const SectionCatalogue &catalogue = productCatalogue());

// "Borrar el Item Seleccionado": `nodeText` is the selected node's caption,
// empty when no node is selected.
ResultadoBorrado borrarItemSeleccionado(Messages &messages, Database &db, bool hayAgentes,
                                        const QString &agentNumber, const QString &nodeText,
                                        const SectionCatalogue &catalogue = productCatalogue());

} // namespace reten
