#pragma once

#include "Fields.h"
#include "Record.h"
#include "Tables.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace reten {

// The node texts of the section tree; each section is named by its node.
namespace sectionCaption {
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
} // namespace sectionCaption

// Pictures of the tree's image list with a fixed meaning.
namespace treePicture {
inline constexpr int Tick = 2;      // the section holds data
inline constexpr int Expanded = 7;  // an expanded group
inline constexpr int Collapsed = 6; // a collapsed group
inline constexpr int Count = 19;    // pictures in the image list, numbered from 1
} // namespace treePicture

// A contri column that a section owns or a rule reads: one of the fixed
// fields, by its ordinal, or any other column of the table, by name.
struct Column {
    Column(schema::contri::Field field) : name(schema::contriFields().at(field)) {}
    Column(QString columnName) : name(std::move(columnName)) {}
    QString name;
};

// When a section's node shows the tick, or when the section counts as
// complete for printing and export.
struct SectionRule {
    enum class Kind {
        Always,         // the agent exists
        Present,        // `column` is not null (an empty text counts)
        Filled,         // `column` is neither null nor the empty text
        PersonTicked,   // sucesion filled, or else fecha_insc present
        PersonComplete, // "SOCIEDAD": fecha_insc filled; any other type: sucesion filled
        ChildRows,      // the agent has rows in the section's child table
    };
    Kind kind = Kind::Always;
    QString column{};

    static SectionRule always() { return {}; }
    static SectionRule present(const Column &c) { return {Kind::Present, c.name}; }
    static SectionRule filled(const Column &c) { return {Kind::Filled, c.name}; }
    static SectionRule personTicked() { return {Kind::PersonTicked, {}}; }
    static SectionRule personComplete() { return {Kind::PersonComplete, {}}; }
    static SectionRule childRows() { return {Kind::ChildRows, {}}; }
};

// A button of the main window's tool bar.
struct ToolButton {
    QString toolTip{};
    QString icon{}; // picture in the resources under :/icons ("barra01")
};

// One section of the declaration that holds data: its node in the tree, the
// screen that edits it, its tool-bar button, the data it owns, when its node
// shows the tick and when it counts as complete.
struct Section {
    QString caption{};           // its node's text
    QString group{};             // the group node it hangs from; empty: the root
    int builtPicture = 6;        // its node's picture as the tree is built
    int emptyPicture = 6;        // its node's picture while the section holds nothing
    QString screen{};            // the screen that edits it
    QString legalEntityScreen{}; // for the person section: the legal entity's screen
    std::optional<ToolButton> toolButton{};
    QVector<Column> columns{};                   // contri columns it owns (the natural person's)
    QVector<Column> legalEntityColumns{};        // the legal entity's (person section only)
    const TableDefinition *childTable = nullptr; // child rows it owns
    bool clearable = true;                       // false: emptied only by deleting the agent
    SectionRule tick{};
    std::optional<SectionRule> ready{}; // counted by the readiness check when set

    // The screen for an agent of type `tipoCont` ("SOCIEDAD" picks the legal entity's).
    QString screenFor(const QString &tipoCont) const;
    // The contri columns the section owns for an agent of type `tipoCont`.
    QStringList columnsFor(const QString &tipoCont) const;
};

// A node that groups sections ("Domicilios", "Actividades").
struct SectionGroup {
    QString caption{};
    int picture = treePicture::Expanded;
    bool openAtStart = true; // the builder makes its sections visible, which opens it
};

// A node of the tree as built: the root, a group or a section.
struct SectionNode {
    int position;                        // 1, 2, ...: the order in which the nodes are added
    int parent;                          // position of the parent node; 0 for the root
    QString text;                        // the node's caption
    int builtPicture;                    // picture given when the tree is built
    int emptyPicture;                    // picture shown when the section holds nothing
    const Section *section = nullptr;    // the section it stands for, if any
    const SectionGroup *group = nullptr; // the group it stands for, if any
};

// A button of the tool bar as built: the sections' buttons in order, then the
// exit button behind a separator.
struct ToolBarEntry {
    int number; // 1, 2, ...
    ToolButton button;
    const Section *section = nullptr; // nullptr: the exit button
    bool separatorBefore = false;
};

// What the section rules look at for one agent.
struct SectionFacts {
    Row row;               // the values of the catalogue's rowColumns(), in that order
    QVector<bool> hasRows; // by position in the catalogue's childTables()
    bool legalFormKnown = false;
};

// Everything the program knows about the declaration's sections, in one
// value: the tree, the tool bar, the ticks, the readiness check, deletion,
// the declaration loader and the editor registry all read it. The product's
// is productCatalogue(); a test may build another.
class SectionCatalogue {
  public:
    struct Parts {
        QString rootCaption{};
        int rootPicture = 19;
        QVector<SectionGroup> groups{};
        QVector<Section> sections{}; // in tree and tool-bar order
        ToolButton exitButton{};     // the tool bar's last button: closes the window
    };
    explicit SectionCatalogue(Parts parts);
    SectionCatalogue(const SectionCatalogue &other);
    SectionCatalogue &operator=(const SectionCatalogue &other);

    // What it was built from: a catalogue with one more section starts here.
    const Parts &parts() const { return parts_; }
    const QVector<Section> &sections() const { return parts_.sections; }
    const QString &rootCaption() const { return parts_.rootCaption; }
    const Section *sectionByCaption(const QString &caption) const;
    const SectionGroup *groupByCaption(const QString &caption) const;
    // The screen that adds a new agent: the first section's.
    const QString &newAgentScreen() const;
    // Every screen the sections name, each once.
    QStringList screens() const;

    // The tree's nodes in the order they are added.
    const QVector<SectionNode> &nodes() const { return nodes_; }
    const SectionNode *node(int position) const;
    const SectionNode *nodeByText(const QString &text) const;
    // Positions of the nodes whose picture tells whether the section holds data.
    QVector<int> tickedPositions() const;

    QVector<ToolBarEntry> toolBar() const;
    // The section of tool-bar button `number`; nullptr for the exit button.
    const Section *sectionByToolButton(int number) const;

    // The child tables the sections own, each once, in section order.
    const QVector<const TableDefinition *> &childTables() const { return childTables_; }
    // The contri columns the rules read (and the readiness check's person
    // test: tipo_cont and nrodoc), each once.
    const QStringList &rowColumns() const { return rowColumns_; }
    // Of rowColumns(), those the rules read only for whether they are null,
    // empty or filled (all but the agent type, whose value they compare).
    QStringList presenceColumns() const;
    // The columns the sections name beyond the fixed contri field list.
    QStringList otherColumns() const;
    // The position of `column` in rowColumns(), or -1.
    int columnIndex(const QString &column) const;
    // The value of the fixed field `field` in `facts` (null when not read).
    const QVariant &value(const SectionFacts &facts, schema::contri::Field field) const;
    // How many sections the readiness check counts.
    int countedSections() const;

    bool ticked(const Section &section, const SectionFacts &facts) const;
    bool complete(const Section &section, const SectionFacts &facts) const;
    // Whether the agent has rows in `table` (false when no section owns it).
    bool hasRows(const TableDefinition &table, const SectionFacts &facts) const;

  private:
    void derive();
    bool holds(const SectionRule &rule, int column, const Section &section,
               const SectionFacts &facts) const;
    // The position of `section` in the parts, or -1 when it is not one of them.
    int indexOf(const Section &section) const;
    const QVariant &valueAt(const SectionFacts &facts, int index) const;

    Parts parts_;
    QVector<SectionNode> nodes_;
    QVector<const TableDefinition *> childTables_;
    QStringList rowColumns_;
    // Resolved once: where each rule's column and each fixed field sit in the row.
    QVector<int> tickColumn_;
    QVector<int> readyColumn_;
    QVector<int> childIndex_;
    QVector<int> fieldIndex_;
};

// The product's sections: nine, in tree and tool-bar order.
const SectionCatalogue &productCatalogue();

// The node's key: "RAIZ" for the root, otherwise its position between apostrophes.
QString sectionKey(int position);

// The product's tree, for callers that know no other catalogue.
const QVector<SectionNode> &sectionNodes();
const SectionNode *sectionNode(int position);
const SectionNode *sectionNodeByText(const QString &text);
QVector<int> tickedPositions();

} // namespace reten
