/*
 * Builds the declaration's sections, tree nodes and tool bar from one Parts value, and answers
 * questions about them for a given agent. derive() turns the parts into numbered nodes, a list of
 * child tables, the row columns the rules need, and index lists that say where each rule finds its
 * value. ticked() and complete() pass a section's rule to holds(), which reads SectionFacts
 * through those indexes. The facts must therefore follow the order of rowColumns() and
 * childTables() of the same catalogue. The free functions at the end answer from the single
 * product catalogue, which is built on first use.
 */
#include "SectionCatalogue.h"

using namespace Qt::StringLiterals;

namespace reten {

namespace {

namespace c = schema::contri;
using Rule = SectionRule;

// Both ends are included, so the enum's order decides which columns a section gets: a field
// inserted between the two ends joins the section as well. If first lies after last, the result is
// empty.
QVector<Column> range(c::Field first, c::Field last) {
    QVector<Column> columns;
    for (int ordinal = first; ordinal <= last; ++ordinal)
        columns << Column(c::Field(ordinal));
    return columns;
}

QStringList names(const QVector<Column> &columns) {
    QStringList list;
    for (const Column &column : columns)
        list << column.name;
    return list;
}

// The comparison is exact, including case. Any other type, and an empty one, counts as a natural
// person.
bool isLegalEntity(const QString &tipoCont) { return tipoCont == u"SOCIEDAD"_s; }

// An empty but non-null text passes here and fails filled(). That gap is what separates the
// Present rules from the Filled ones.
bool present(const QVariant &value) { return value.isValid() && !value.isNull(); }
bool filled(const QVariant &value) { return present(value) && !value.toString().isEmpty(); }

// Shared result for values that were not read. valueAt() returns a reference, so this object has
// to outlive the call.
const QVariant nullValue;

} // namespace

// Only a section that names a legal entity screen reacts to the agent's type; the others give the
// same screen for every type.
QString Section::screenFor(const QString &tipoCont) const {
    if (!legalEntityScreen.isEmpty() && isLegalEntity(tipoCont))
        return legalEntityScreen;
    return screen;
}

QStringList Section::columnsFor(const QString &tipoCont) const {
    if (!legalEntityColumns.isEmpty() && isLegalEntity(tipoCont))
        return names(legalEntityColumns);
    return names(columns);
}

// The parts are taken by value and moved in, then everything else is computed from them.
SectionCatalogue::SectionCatalogue(Parts parts) : parts_(std::move(parts)) { derive(); }

// Copies only the parts and derives the rest again, because copied nodes would still point at the
// other catalogue's sections and groups. Declaring the copy operations also means no implicit move
// exists, so moving a catalogue comes through here too.
SectionCatalogue::SectionCatalogue(const SectionCatalogue &other) : parts_(other.parts_) {
    derive();
}

SectionCatalogue &SectionCatalogue::operator=(const SectionCatalogue &other) {
    if (this != &other) {
        parts_ = other.parts_;
        derive();
    }
    return *this;
}

// Rebuilds all derived members from parts_. The order matters: the row columns and child tables
// must be complete before the index lists further down are computed from them. Each list is
// cleared first because assignment runs this on a catalogue that is already filled.
void SectionCatalogue::derive() {
    // The nodes point into the parts: they must never be shared with a copy.
    parts_.sections.detach();
    parts_.groups.detach();
    nodes_.clear();
    childTables_.clear();
    rowColumns_.clear();

    // The root takes position 1 and has parent 0. Each later node gets the current size plus one,
    // so positions have no gaps and node() can use them as indexes.
    nodes_.append({1, 0, parts_.rootCaption, parts_.rootPicture, parts_.rootPicture});
    for (const Section &section : std::as_const(parts_.sections)) {
        // A section with an empty or unknown group hangs from the root.
        int parent = 1;
        if (const SectionGroup *group = groupByCaption(section.group)) {
            // The group node is looked up among those added so far, so a second section of the
            // same group reuses it. In the product, Domicilios becomes node 3 when Domicilio
            // Fiscal is reached; that section becomes 4 and Domicilio Especial 5, both with parent
            // 3.
            const SectionNode *groupNode = nodeByText(group->caption);
            if (!groupNode) {
                // A group's node comes right before its first section.
                nodes_.append({int(nodes_.size()) + 1, 1, group->caption, group->picture,
                               group->picture, nullptr, group});
                groupNode = &nodes_.last();
            }
            // The position is copied out before the next append, which may reallocate nodes_ and
            // leave groupNode dangling.
            parent = groupNode->position;
        }
        nodes_.append({int(nodes_.size()) + 1, parent, section.caption, section.builtPicture,
                       section.emptyPicture, &section});
    }

    // Keeps the first spelling of a column and ignores later ones that differ only in case. Rules
    // without a column pass an empty name, which is skipped.
    const auto addColumn = [this](const QString &column) {
        if (!column.isEmpty() && !rowColumns_.contains(column, Qt::CaseInsensitive))
            rowColumns_ << column;
    };
    for (const Section &section : std::as_const(parts_.sections)) {
        if (section.childTable && !childTables_.contains(section.childTable))
            childTables_ << section.childTable;
        // The tick rule always exists while the ready rule is optional, so both are wrapped as
        // optionals to go through one loop.
        for (const std::optional<SectionRule> &rule :
             {std::optional<SectionRule>(section.tick), section.ready}) {
            if (!rule)
                continue;
            // The person rules carry no column of their own, so the fixed fields they depend on
            // have to be added by hand. If holds() starts to read another field for them, it must
            // be added here, or its value will come back as null.
            if (rule->kind == Rule::Kind::PersonTicked || rule->kind == Rule::Kind::PersonComplete)
                for (c::Field field : {c::tipo_cont, c::sucesion, c::fecha_insc, c::nrodoc})
                    addColumn(Column(field).name);
            addColumn(rule->column);
        }
    }
    // The readiness check's person test reads the agent's type and document.
    for (c::Field field : {c::tipo_cont, c::nrodoc})
        addColumn(Column(field).name);

    // These three lists run parallel to parts_.sections, with one entry per section. The value -1
    // marks a rule without a column, a section without a ready rule or a section without a child
    // table, and later reads as null or false.
    tickColumn_.clear();
    readyColumn_.clear();
    childIndex_.clear();
    for (const Section &section : std::as_const(parts_.sections)) {
        tickColumn_ << columnIndex(section.tick.column);
        readyColumn_ << (section.ready ? columnIndex(section.ready->column) : -1);
        childIndex_ << int(section.childTable ? childTables_.indexOf(section.childTable) : -1);
    }
    fieldIndex_.clear();
    // The loop follows the fixed field list, so the list index is the field's ordinal and the
    // entry is its place in the row, or -1 when the row does not carry it.
    for (const QString &field : schema::contriFields())
        fieldIndex_ << columnIndex(field);
}

const Section *SectionCatalogue::sectionByCaption(const QString &caption) const {
    for (const Section &section : parts_.sections)
        if (section.caption == caption)
            return &section;
    return nullptr;
}

// An empty caption returns early, so a section without a group can never match a group whose
// caption is empty.
const SectionGroup *SectionCatalogue::groupByCaption(const QString &caption) const {
    if (caption.isEmpty())
        return nullptr;
    for (const SectionGroup &group : parts_.groups)
        if (group.caption == caption)
            return &group;
    return nullptr;
}

// The static empty string gives the returned reference something lasting to refer to when there
// are no sections.
const QString &SectionCatalogue::newAgentScreen() const {
    static const QString none;
    return parts_.sections.isEmpty() ? none : parts_.sections.first().screen;
}

// A section contributes its normal screen first and its legal entity screen next. The product
// yields ten names, two of them from the person section.
QStringList SectionCatalogue::screens() const {
    QStringList list;
    for (const Section &section : parts_.sections)
        for (const QString &screen : {section.screen, section.legalEntityScreen})
            if (!screen.isEmpty() && !list.contains(screen))
                list << screen;
    return list;
}

// Positions start at 1, so position 4 is index 3. Zero, negative and too large positions give
// nullptr.
const SectionNode *SectionCatalogue::node(int position) const {
    if (position < 1 || position > nodes_.size())
        return nullptr;
    return &nodes_[position - 1];
}

// Exact match on the text, first node wins. derive() also calls this while nodes_ is still being
// filled.
const SectionNode *SectionCatalogue::nodeByText(const QString &text) const {
    for (const SectionNode &node : nodes_)
        if (node.text == text)
            return &node;
    return nullptr;
}

// Takes no facts: it lists every section node, whether its tick would show or not. For the product
// that is 2, 4, 5, 6 and 8 to 12, leaving out the root and the two groups.
QVector<int> SectionCatalogue::tickedPositions() const {
    QVector<int> positions;
    for (const SectionNode &node : nodes_)
        if (node.section)
            positions << node.position;
    return positions;
}

// Numbers run over the buttons, not the sections, so a section without a button leaves no gap. The
// product gives 1 to 9 for its sections and 10 for the exit button.
QVector<ToolBarEntry> SectionCatalogue::toolBar() const {
    QVector<ToolBarEntry> entries;
    for (const Section &section : parts_.sections)
        if (section.toolButton)
            entries.append({int(entries.size()) + 1, *section.toolButton, &section});
    entries.append({int(entries.size()) + 1, parts_.exitButton, nullptr, true});
    return entries;
}

const Section *SectionCatalogue::sectionByToolButton(int number) const {
    int n = 0;
    // Must count just as toolBar() does: n advances only on sections that have a button. The exit
    // button's number is never reached, so it falls through to nullptr.
    for (const Section &section : parts_.sections)
        if (section.toolButton && ++n == number)
            return &section;
    return nullptr;
}

// Collects from both the rule columns and the owned columns, in that order and without repeats.
// The product's columns all come from fixed fields, so its list is empty.
QStringList SectionCatalogue::otherColumns() const {
    QStringList list;
    const auto add = [&list](const QString &column) {
        if (!schema::contriFields().contains(column, Qt::CaseInsensitive) &&
            !list.contains(column, Qt::CaseInsensitive))
            list << column;
    };
    for (const QString &column : rowColumns_)
        add(column);
    for (const Section &section : parts_.sections)
        for (const Column &column : section.columns + section.legalEntityColumns)
            add(column.name);
    return list;
}

QStringList SectionCatalogue::presenceColumns() const {
    QStringList columns = rowColumns_;
    columns.removeIf([](const QString &column) {
        return column.compare(Column(c::tipo_cont).name, Qt::CaseInsensitive) == 0;
    });
    return columns;
}

int SectionCatalogue::columnIndex(const QString &column) const {
    return column.isEmpty() ? -1 : int(rowColumns_.indexOf(column));
}

// A section counts when it has a ready rule, whatever the agent's data. In the product that is
// eight of nine, as Datos Principales has none.
int SectionCatalogue::countedSections() const {
    int count = 0;
    for (const Section &section : parts_.sections)
        if (section.ready)
            ++count;
    return count;
}

// An index of -1 or one beyond a short or empty row gives the null value, so rules about missing
// data do not hold instead of failing.
const QVariant &SectionCatalogue::valueAt(const SectionFacts &facts, int index) const {
    return index >= 0 && index < facts.row.size() ? facts.row[index] : nullValue;
}

const QVariant &SectionCatalogue::value(const SectionFacts &facts, c::Field field) const {
    return valueAt(facts, fieldIndex_.value(field, -1));
}

int SectionCatalogue::indexOf(const Section &section) const {
    const qsizetype index = &section - parts_.sections.constData();
    return index >= 0 && index < parts_.sections.size() ? int(index) : -1;
}

// Tables are matched by address, not by name, so the argument must be the object the tables
// functions return.
bool SectionCatalogue::hasRows(const TableDefinition &table, const SectionFacts &facts) const {
    const qsizetype index = childTables_.indexOf(&table);
    return index >= 0 && index < facts.hasRows.size() && facts.hasRows[index];
}

// Evaluates one rule. The column argument is a position in facts.row and matters only to Present
// and Filled; the person kinds read fixed fields and ChildRows reads the row flags.
bool SectionCatalogue::holds(const SectionRule &rule, int column, const Section &section,
                             const SectionFacts &facts) const {
    switch (rule.kind) {
    case Rule::Kind::Always:
        return true;
    case Rule::Kind::Present:
        return present(valueAt(facts, column));
    case Rule::Kind::Filled:
        return filled(valueAt(facts, column));
    case Rule::Kind::PersonTicked:
        return filled(value(facts, c::sucesion)) || present(value(facts, c::fecha_insc));
    // Ticked and complete can differ: a "SOCIEDAD" with sucesion filled but no fecha_insc shows
    // the tick, yet is not complete, because here the agent's type selects which field counts.
    case Rule::Kind::PersonComplete:
        return isLegalEntity(value(facts, c::tipo_cont).toString())
                   ? filled(value(facts, c::fecha_insc))
                   : filled(value(facts, c::sucesion));
    case Rule::Kind::ChildRows: {
        const int index = indexOf(section);
        if (index < 0)
            return section.childTable && hasRows(*section.childTable, facts);
        const int child = childIndex_[index];
        return child >= 0 && child < facts.hasRows.size() && facts.hasRows[child];
    }
    }
    return false;
}

bool SectionCatalogue::ticked(const Section &section, const SectionFacts &facts) const {
    const int index = indexOf(section);
    return holds(section.tick, index >= 0 ? tickColumn_[index] : columnIndex(section.tick.column),
                 section, facts);
}

// A section without a ready rule reports false here, and countedSections() leaves it out, so it
// must not be taken as an unfinished section.
bool SectionCatalogue::complete(const Section &section, const SectionFacts &facts) const {
    if (!section.ready)
        return false;
    const int index = indexOf(section);
    return holds(*section.ready,
                 index >= 0 ? readyColumn_[index] : columnIndex(section.ready->column), section,
                 facts);
}

const SectionCatalogue &productCatalogue() {
    namespace caption = sectionCaption;
    // Pads the number to two digits, so 1 gives barra01 and 10 gives barra10. The number picks
    // only the picture; toolBar() counts positions itself, so reordering sections means changing
    // these numbers by hand.
    const auto button = [](const QString &toolTip, int number) {
        return ToolButton{toolTip, u"barra%1"_s.arg(number, 2, 10, QChar(u'0'))};
    };
    // Built once, on the first call, so pointers to its sections and nodes stay valid while the
    // program runs. The order of the entries fixes both node positions and button numbers, and a
    // section inserted in the middle shifts those after it. Designated initialisers must follow
    // the order in which the members are declared.
    static const SectionCatalogue catalogue({
        .rootCaption = caption::Raiz,
        .rootPicture = 19,
        .groups = {{.caption = caption::Domicilios}, {.caption = caption::Actividades}},
        .sections =
            {
                {
                    .caption = caption::DatosPrincipales,
                    .emptyPicture = 14,
                    .screen = u"FrmContri"_s,
                    .toolButton = button(u"Datos Principales"_s, 1),
                    .clearable = false,
                    .tick = Rule::always(),
                },
                {
                    .caption = caption::DomicilioFiscal,
                    .group = caption::Domicilios,
                    .emptyPicture = 15,
                    .screen = u"domiciliofiscal"_s,
                    .toolButton = button(u"Domicilio Fiscal"_s, 2),
                    .columns = {c::ccallef, c::nombre_callef, c::nro_puertaf, c::pisof, c::deptof,
                                c::provf, c::localf, c::cpf, c::telef, c::mailf},
                    .tick = Rule::present(c::ccallef),
                    .ready = Rule::filled(c::ccallef),
                },
                {
                    .caption = caption::DomicilioEspecial,
                    .group = caption::Domicilios,
                    .emptyPicture = 18,
                    .screen = u"domicilioEspecial"_s,
                    .toolButton = button(u"Domicilio Especial"_s, 3),
                    .columns = {c::ccallep, c::nombre_callep, c::nro_puertap, c::pisop, c::deptop,
                                c::provp, c::locap, c::cpp, c::telep, c::mailp},
                    .tick = Rule::present(c::ccallep),
                    .ready = Rule::filled(c::ccallep),
                },
                {
                    .caption = caption::Persona,
                    .emptyPicture = 6,
                    .screen = u"PERFISICA"_s,
                    .legalEntityScreen = u"PERJURID"_s,
                    .toolButton = button(u"Pers.Físicas o Jurídicas"_s, 4),
                    .columns = range(c::sucesion, c::sexo),
                    .legalEntityColumns = range(c::fecha_insc, c::duracion),
                    .tick = Rule::personTicked(),
                    .ready = Rule::personComplete(),
                },
                {
                    .caption = caption::ActIngBrutos,
                    .group = caption::Actividades,
                    .emptyPicture = 16,
                    .screen = u"Actividad_Secundaria"_s,
                    .toolButton = button(u"Act.en Ing.Brutos"_s, 5),
                    .childTable = &tables::rubroII(),
                    .tick = Rule::childRows(),
                    .ready = Rule::childRows(),
                },
                {
                    .caption = caption::ActRecaudacion,
                    .group = caption::Actividades,
                    .emptyPicture = 5,
                    .screen = u"Actividad_agente"_s,
                    .toolButton = button(u"Act.Ag.de Retención"_s, 6),
                    .childTable = &tables::rubroIII(),
                    .tick = Rule::childRows(),
                    .ready = Rule::childRows(),
                },
                {
                    .caption = caption::Integrantes,
                    .emptyPicture = 12,
                    .screen = u"FrmIntegrantes"_s,
                    .toolButton = button(u"Integrantes"_s, 7),
                    .childTable = &tables::rubroIV(),
                    .tick = Rule::childRows(),
                    .ready = Rule::childRows(),
                },
                {
                    .caption = caption::Anexo1,
                    .builtPicture = 5,
                    .emptyPicture = 13,
                    .screen = u"AnexoI"_s,
                    .toolButton = button(u"Anexo 1"_s, 8),
                    .childTable = &tables::anexo1(),
                    .tick = Rule::childRows(),
                    .ready = Rule::childRows(),
                },
                {
                    .caption = caption::Firmante,
                    .emptyPicture = 17,
                    .screen = u"firmante"_s,
                    .toolButton = button(u"Firmante"_s, 9),
                    .columns = {c::observaciones, c::apenom_firmante, c::en_caracter_de, c::lugar,
                                c::fecha_firma},
                    .tick = Rule::present(c::en_caracter_de),
                    .ready = Rule::filled(c::apenom_firmante),
                },
            },
        .exitButton = button(u"Salir del Sistema"_s, 10),
    });
    return catalogue;
}

// Position 1 is the root in any catalogue, and position 4 gives '4' with the apostrophes included.
QString sectionKey(int position) {
    if (position == 1)
        return u"RAIZ"_s;
    return u'\'' + QString::number(position) + u'\'';
}

const QVector<SectionNode> &sectionNodes() { return productCatalogue().nodes(); }
const SectionNode *sectionNode(int position) { return productCatalogue().node(position); }
const SectionNode *sectionNodeByText(const QString &text) {
    return productCatalogue().nodeByText(text);
}
QVector<int> tickedPositions() { return productCatalogue().tickedPositions(); }

} // namespace reten
