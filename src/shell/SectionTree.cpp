#include "SectionTree.h"

#include "store/Database.h"

#include <QHash>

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

QString sectionKey(int position) {
    if (position == 1)
        return u"RAIZ"_s;
    return u'\'' + QString::number(position) + u'\'';
}

const QVector<int> &tickedPositions() {
    static const QVector<int> positions = {2, 4, 5, 6, 8, 9, 10, 11, 12};
    return positions;
}

QString editorForSection(const QString &nodeText, const QString &tipoCont) {
    static const QHash<QString, QString> editors = {
        {seccion::DatosPrincipales, u"FrmContri"_s},
        {seccion::DomicilioFiscal, u"domiciliofiscal"_s},
        {seccion::DomicilioEspecial, u"domicilioEspecial"_s},
        {seccion::Persona, u"PERFISICA"_s},
        {seccion::ActIngBrutos, u"Actividad_Secundaria"_s},
        {seccion::ActRecaudacion, u"Actividad_agente"_s},
        {seccion::Integrantes, u"FrmIntegrantes"_s},
        {seccion::Anexo1, u"AnexoI"_s},
        {seccion::Firmante, u"firmante"_s},
    };
    if (nodeText == seccion::Persona && tipoCont == u"SOCIEDAD"_s)
        return u"PERJURID"_s;
    return editors.value(nodeText);
}

QString tipoContribuyente(Database &db, const QString &agentNumber) {
    const std::optional<Row> row =
        db.queryOne(u"SELECT [tipo_cont] FROM contri WHERE [nro_agente] = ?1"_s, {agentNumber});
    return row ? row->value(0).toString() : QString();
}

} // namespace reten
