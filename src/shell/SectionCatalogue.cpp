/*
 * Describes the declaration's sections in one fixed table and answers questions from it: which
 * screen and columns serve an agent's type, and whether a section is ticked or complete. Both
 * verdicts go through holds(), which applies the rule and column named in the section's row to
 * data the caller has already read. completenessFields() turns the same rows into the list of
 * fields a caller has to load before asking for completeness. The lookups return pointers into the
 * table, which stays in place for the whole run.
 */
#include "SectionCatalogue.h"

#include "SectionTree.h"
#include "store/Schema.h"

using namespace Qt::StringLiterals;

namespace reten {

namespace {

namespace c = schema::contri;
using Rule = Section::Rule;

// Both ends are included, so range(3, 5) gives 3, 4, 5, and a `last` below `first` gives an empty
// list. The person section relies on the columns of each block being numbered consecutively in the
// schema.
QVector<int> range(int first, int last) {
    QVector<int> ordinals;
    for (int ordinal = first; ordinal <= last; ++ordinal)
        ordinals << ordinal;
    return ordinals;
}

// Any other type, an empty one included, is handled as a natural person.
bool isLegalEntity(const Record &contri) { return contri.text(c::tipo_cont) == u"SOCIEDAD"_s; }

// `column` counts for the two column rules alone and `forTick` for Person alone, so the table may
// put 0 as the column of the other rules.
bool holds(Rule rule, int column, const Section &section, const AgentSectionData &data,
           bool forTick) {
    switch (rule) {
    case Rule::Always:
        return true;
    // Holds when the field is present, not when it is null. It is the looser test, used for ticks,
    // while ColumnFilled is used for completeness.
    case Rule::ColumnNull:
        return data.contri.isPresent(column);
    case Rule::ColumnFilled:
        return data.contri.isFilled(column);
    case Rule::Person:
        // Ticked by either block; complete by the block of the agent's type.
        if (forTick)
            return data.contri.isFilled(c::sucesion) || data.contri.isPresent(c::fecha_insc);
        // A SOCIEDAD with `sucesion` filled and `fecha_insc` empty passes the tick test above but
        // is not complete here, because its own block is the one without data.
        return isLegalEntity(data.contri) ? data.contri.isFilled(c::fecha_insc)
                                          : data.contri.isFilled(c::sucesion);
    // The pointer is tested first because hasRows takes a reference; a section without a child
    // table does not meet the rule.
    case Rule::ChildRows:
        return section.childTable && data.hasRows(*section.childTable);
    }
    return false;
}

} // namespace

// The person section alone has a second screen: SOCIEDAD gets PERJURID and any other type gets
// PERFISICA. The remaining sections ignore the type.
QString Section::screenFor(const QString &tipoCont) const {
    if (!legalEntityScreen.isEmpty() && tipoCont == u"SOCIEDAD"_s)
        return legalEntityScreen;
    return screen;
}

// An empty result is normal for sections that own child rows and for the main data section, which
// lists no columns.
QVector<int> Section::columnsFor(const QString &tipoCont) const {
    if (!legalEntityColumns.isEmpty() && tipoCont == u"SOCIEDAD"_s)
        return legalEntityColumns;
    return columns;
}

const QVector<Section> &sections() {
    // Each row is filled by position, in the order of the members of Section, so a member added in
    // the middle of the struct shifts the values here. The last four values are tick rule, tick
    // column, ready rule and ready column.
    static const QVector<Section> list = {
        {2,
         seccion::DatosPrincipales,
         u"FrmContri"_s,
         {},
         1,
         u"Datos Principales"_s,
         {},
         {},
         nullptr,
         Rule::Always,
         0,
         Rule::Always,
         0},
        {4,
         seccion::DomicilioFiscal,
         u"domiciliofiscal"_s,
         {},
         2,
         u"Domicilio Fiscal"_s,
         {c::ccallef, c::nombre_callef, c::nro_puertaf, c::pisof, c::deptof, c::provf, c::localf,
          c::cpf, c::telef, c::mailf},
         {},
         nullptr,
         Rule::ColumnNull,
         c::ccallef,
         Rule::ColumnFilled,
         c::ccallef},
        {5,
         seccion::DomicilioEspecial,
         u"domicilioEspecial"_s,
         {},
         3,
         u"Domicilio Especial"_s,
         {c::ccallep, c::nombre_callep, c::nro_puertap, c::pisop, c::deptop, c::provp, c::locap,
          c::cpp, c::telep, c::mailp},
         {},
         nullptr,
         Rule::ColumnNull,
         c::ccallep,
         Rule::ColumnFilled,
         c::ccallep},
        {6, seccion::Persona, u"PERFISICA"_s, u"PERJURID"_s, 4, u"Pers.Físicas o Jurídicas"_s,
         range(c::sucesion, c::sexo), range(c::fecha_insc, c::duracion), nullptr, Rule::Person, 0,
         Rule::Person, 0},
        {8,
         seccion::ActIngBrutos,
         u"Actividad_Secundaria"_s,
         {},
         5,
         u"Act.en Ing.Brutos"_s,
         {},
         {},
         &tables::rubroII(),
         Rule::ChildRows,
         0,
         Rule::ChildRows,
         0},
        {9,
         seccion::ActRecaudacion,
         u"Actividad_agente"_s,
         {},
         6,
         u"Act.Ag.de Retención"_s,
         {},
         {},
         &tables::rubroIII(),
         Rule::ChildRows,
         0,
         Rule::ChildRows,
         0},
        {10,
         seccion::Integrantes,
         u"FrmIntegrantes"_s,
         {},
         7,
         u"Integrantes"_s,
         {},
         {},
         &tables::rubroIV(),
         Rule::ChildRows,
         0,
         Rule::ChildRows,
         0},
        {11,
         seccion::Anexo1,
         u"AnexoI"_s,
         {},
         8,
         u"Anexo 1"_s,
         {},
         {},
         &tables::anexo1(),
         Rule::ChildRows,
         0,
         Rule::ChildRows,
         0},
        {12,
         seccion::Firmante,
         u"firmante"_s,
         {},
         9,
         u"Firmante"_s,
         {c::observaciones, c::apenom_firmante, c::en_caracter_de, c::lugar, c::fecha_firma},
         {},
         nullptr,
         Rule::ColumnNull,
         c::en_caracter_de,
         Rule::ColumnFilled,
         c::apenom_firmante},
    };
    return list;
}

const Section *sectionByCaption(const QString &caption) {
    for (const Section &section : sections())
        if (section.caption == caption)
            return &section;
    return nullptr;
}

const Section *sectionByToolButton(int button) {
    for (const Section &section : sections())
        if (section.toolButton == button)
            return &section;
    return nullptr;
}

// Nodes 1, 3 and 7 are the root and the groups; they have no row in the table and give nullptr.
const Section *sectionByNode(int node) {
    for (const Section &section : sections())
        if (section.node == node)
            return &section;
    return nullptr;
}

// Tick and completeness may look at different fields: the signer's section is ticked by
// `en_caracter_de` but complete by `apenom_firmante`.
bool sectionTicked(const Section &section, const AgentSectionData &data) {
    return holds(section.tick, section.tickColumn, section, data, true);
}

bool sectionComplete(const Section &section, const AgentSectionData &data) {
    return holds(section.ready, section.readyColumn, section, data, false);
}

// Must follow holds(): a field read there for completeness but absent here would not be loaded by
// a caller relying on this list. Fields come in table order, each once.
QVector<int> completenessFields() {
    QVector<int> fields;
    const auto add = [&fields](int field) {
        if (!fields.contains(field))
            fields << field;
    };
    for (const Section &section : sections()) {
        switch (section.ready) {
        case Rule::ColumnNull:
        case Rule::ColumnFilled:
            add(section.readyColumn);
            break;
        // The type chooses which of the two dates or texts is tested, so all three fields are
        // needed before the outcome is known.
        case Rule::Person:
            add(c::tipo_cont);
            add(c::sucesion);
            add(c::fecha_insc);
            break;
        // These rules read no contri field: one needs nothing, the other asks about child rows.
        case Rule::Always:
        case Rule::ChildRows:
            break;
        }
    }
    return fields;
}

} // namespace reten
