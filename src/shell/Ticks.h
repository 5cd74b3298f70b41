#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace reten {

class Database;

// Which sections of one agent hold data, by tree node position (2, 4, 5, 6,
// 8 to 12). "Present" means not null: an empty text counts.
struct Tildes {
    QMap<int, bool> porNodo;

    bool tilde(int position) const { return porNodo.value(position, false); }
    // The picture the node shows: the tick, or the section's own picture.
    int imagen(int position) const;
};

// Computes the ticks of the agent `agentNumber` with indexed lookups of that
// one agent: the cost does not grow with the number of agents. "Datos
// Principales" is always ticked (it is only asked while an agent exists).
Tildes calcularTildes(Database &db, const QString &agentNumber);

// The statements calcularTildes runs, with the agent number as ?1.
const QStringList &consultasDeTildes();

// The pictures of a tree with no agent: every section's own picture.
Tildes tildesVacias();

} // namespace reten
