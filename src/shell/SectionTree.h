#pragma once

#include <QString>
#include <QVector>

namespace reten {

// The fixed tree of the declaration's sections shown beside the agent grid.
// It never lists agents; each node stands for one section (or a group).
struct SectionNode {
    int position;     // 1 to 12, the order in which the nodes are added
    int parent;       // position of the parent node; 0 for the root
    QString text;     // the node's caption
    int builtPicture; // picture given when the tree is built
    int emptyPicture; // picture shown when the section holds nothing
};

namespace seccion {
inline const QString Raiz = QStringLiteral("Agente Retenc.y/o Percepción");
inline const QString DatosPrincipales = QStringLiteral("Datos Principales");
inline const QString Domicilios = QStringLiteral("Domicilios");
inline const QString DomicilioFiscal = QStringLiteral("Domicilio Fiscal");
inline const QString DomicilioEspecial = QStringLiteral("Domicilio Especial");
inline const QString Persona = QStringLiteral("Pers. Física o Jurídica");
inline const QString Actividades = QStringLiteral("Actividades");
inline const QString ActIngBrutos = QStringLiteral("Act. en Ing.Brutos");
inline const QString ActRecaudacion = QStringLiteral("Act. Ag. de Recaudación");
inline const QString Integrantes = QStringLiteral("Integrantes");
inline const QString Anexo1 = QStringLiteral("Anexo 1");
inline const QString Firmante = QStringLiteral("Firmante");
} // namespace seccion

// Pictures of the image list with a fixed meaning.
namespace imagen {
inline constexpr int Tilde = 2;     // the section holds data
inline constexpr int Expandido = 7; // an expanded group
inline constexpr int Contraido = 6; // a collapsed group
inline constexpr int Cantidad = 19; // pictures in the image list, numbered from 1
} // namespace imagen

// The twelve nodes in the order they are added.
const QVector<SectionNode> &sectionNodes();
// The node at `position`, or nullptr.
const SectionNode *sectionNode(int position);
// The node with caption `text`, or nullptr.
const SectionNode *sectionNodeByText(const QString &text);
// The node's key: "RAIZ" for the root, otherwise its position between apostrophes.
QString sectionKey(int position);
// Positions of the nodes whose picture tells whether the section is filled in.
const QVector<int> &tickedPositions();

} // namespace reten
