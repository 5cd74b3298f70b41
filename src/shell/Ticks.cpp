#include "Ticks.h"

#include "SectionTree.h"
#include "store/Database.h"
#include "store/Declaration.h"

using namespace Qt::StringLiterals;

namespace reten {

int Tildes::imagen(int position) const {
    if (tilde(position))
        return imagen::Tilde;
    const SectionNode *node = sectionNode(position);
    return node ? node->emptyPicture : 0;
}

const QStringList &consultasDeTildes() {
    static const QStringList sql = {
        // One row of contri by its unique index.
        u"SELECT [ccallef], [ccallep], [sucesion], [fecha_insc], [en_caracter_de] "
        "FROM contri WHERE [nro_agente] = ?1"_s,
        // Existence of child rows, each through the table's agent index.
        u"SELECT EXISTS (SELECT 1 FROM rubroII WHERE [Nro Agente] = ?1), "
        "EXISTS (SELECT 1 FROM rubroIII WHERE [Nro Agente] = ?1), "
        "EXISTS (SELECT 1 FROM rubroIV WHERE [nro_exento] = ?1), "
        "EXISTS (SELECT 1 FROM anexo1 WHERE [Nro Agente] = ?1)"_s,
    };
    return sql;
}

Tildes calcularTildes(Database &db, const QString &agentNumber) {
    Tildes t;
    for (int position : tickedPositions())
        t.porNodo[position] = false;
    t.porNodo[2] = true;

    const std::optional<Row> row = db.queryOne(consultasDeTildes()[0], {agentNumber});
    if (row) {
        const Record r(*row);
        t.porNodo[4] = r.isPresent(0);
        t.porNodo[5] = r.isPresent(1);
        t.porNodo[6] = r.isFilled(2) || r.isPresent(3);
        t.porNodo[12] = r.isPresent(4);
    }

    const std::optional<Row> children = db.queryOne(consultasDeTildes()[1], {agentNumber});
    if (children) {
        t.porNodo[8] = children->value(0).toInt() != 0;
        t.porNodo[9] = children->value(1).toInt() != 0;
        t.porNodo[10] = children->value(2).toInt() != 0;
        t.porNodo[11] = children->value(3).toInt() != 0;
    }
    return t;
}

Tildes tildesVacias() {
    Tildes t;
    for (int position : tickedPositions())
        t.porNodo[position] = false;
    return t;
}

} // namespace reten
