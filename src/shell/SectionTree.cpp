/*
 * Holds the fixed twelve-node tree as a flat table in which a parent precedes its children, and
 * finds nodes by position or caption. Pointers returned from it stay valid for the whole run.
 */
#include "SectionTree.h"

using namespace Qt::StringLiterals;

namespace reten {

const QVector<SectionNode> &sectionNodes() {
    static const QVector<SectionNode> nodes = {
        {1, 0, seccion::Raiz, 19, 19},
        {2, 1, seccion::DatosPrincipales, 6, 14},
        {3, 1, seccion::Domicilios, 7, 7},
        {4, 3, seccion::DomicilioFiscal, 6, 15},
        {5, 3, seccion::DomicilioEspecial, 6, 18},
        {6, 1, seccion::Persona, 6, 6},
        {7, 1, seccion::Actividades, 7, 7},
        {8, 7, seccion::ActIngBrutos, 6, 16},
        {9, 7, seccion::ActRecaudacion, 6, 5},
        {10, 1, seccion::Integrantes, 6, 12},
        {11, 1, seccion::Anexo1, 5, 13},
        {12, 1, seccion::Firmante, 6, 17},
    };
    return nodes;
}

// Positions start at 1, so position 4 is element 3. This works while the table's positions run
// from 1 without gaps.
const SectionNode *sectionNode(int position) {
    const QVector<SectionNode> &nodes = sectionNodes();
    if (position < 1 || position > nodes.size())
        return nullptr;
    return &nodes[position - 1];
}

const SectionNode *sectionNodeByText(const QString &text) {
    for (const SectionNode &node : sectionNodes())
        if (node.text == text)
            return &node;
    return nullptr;
}

// Position 4 gives '4' with the apostrophes included.
QString sectionKey(int position) {
    if (position == 1)
        return u"RAIZ"_s;
    return u'\'' + QString::number(position) + u'\'';
}

// Leaves out 1, 3 and 7, the root and the two groups, which hold no data themselves.
const QVector<int> &tickedPositions() {
    static const QVector<int> positions = {2, 4, 5, 6, 8, 9, 10, 11, 12};
    return positions;
}

} // namespace reten
