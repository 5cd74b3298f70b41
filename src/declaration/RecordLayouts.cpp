/*
 * Describes the export file as data: which fields each record carries, in what order and width,
 * and under which rule. The layouts are static objects built on first use, and fileSections ties
 * them to section tags and tables. recordsOf joins a section to a declaration and yields pairs of
 * row and layout for callers to walk. These pairs and the layouts hold plain pointers, so the
 * tables, name lists and layouts must keep their addresses, and the declaration must outlive its
 * records.
 */
#include "RecordLayouts.h"

#include "Fields.h"

using namespace Qt::StringLiterals;

namespace reten::ddjj {

namespace {

// Keeps the address of `names`, not a copy. Pass one of the static lists from Fields.cpp; a
// temporary list would leave the layout with a dangling pointer.
RecordLayout makeLayout(const QString &table, const QStringList &names,
                        QVector<FieldLayout> fields) {
    return RecordLayout{table, &names, std::move(fields)};
}

} // namespace

// The sum of the field widths, with no separators or line end counted: an activity record gives 10
// + 59 + 8 = 77.
int RecordLayout::length() const {
    int total = 0;
    for (const FieldLayout &f : fields)
        total += f.width;
    return total;
}

// The order of the entries is the order in the file. The seven fields up to razon_social take 97
// characters, the two address blocks 145 each and the last two fields 22, which makes 409. A
// changed width shifts the fields after it and changes this length.
const RecordLayout &agentFirstLine() {
    using namespace schema::contri;
    // The using directive stays inside the function because tables share enumerator names such as
    // tipodoc and Descripcion; at file level they would be ambiguous.
    static const RecordLayout layout = makeLayout(u"contri"_s, schema::contriFields(),
                                                  {
                                                      {nro_agente, 6, Rule::K},
                                                      {exento, 2, Rule::T},
                                                      {norma, 38, Rule::T},
                                                      {nro_norma, 5, Rule::T},
                                                      {imp, 2, Rule::T},
                                                      {nro_ib_cm, 14, Rule::T},
                                                      {razon_social, 30, Rule::T},
                                                      {ccallef, 5, Rule::T},
                                                      {nombre_callef, 30, Rule::T},
                                                      {nro_puertaf, 5, Rule::T},
                                                      {pisof, 3, Rule::T},
                                                      {deptof, 4, Rule::T},
                                                      {cpf, 6, Rule::T},
                                                      {localf, 20, Rule::T},
                                                      {provf, 20, Rule::T},
                                                      {mailf, 40, Rule::T},
                                                      {telef, 12, Rule::T},
                                                      {ccallep, 5, Rule::T},
                                                      {nombre_callep, 30, Rule::T},
                                                      {nro_puertap, 5, Rule::T},
                                                      {pisop, 3, Rule::T},
                                                      {deptop, 4, Rule::T},
                                                      {cpp, 6, Rule::T},
                                                      {locap, 20, Rule::T},
                                                      {provp, 20, Rule::T},
                                                      {mailp, 40, Rule::T},
                                                      {telep, 12, Rule::T},
                                                      {tipo_cont, 20, Rule::T},
                                                      {sucesion, 2, Rule::T},
                                                  });
    return layout;
}

// Continues the same contri row where the first line stops, at ordinal 29, so the two layouts
// together cover the 51 fields once. Dates take 8 characters because their slashes are dropped,
// and fecha_cierre_ejer takes 4 because it has no year.
const RecordLayout &agentSecondLine() {
    using namespace schema::contri;
    static const RecordLayout layout = makeLayout(u"contri"_s, schema::contriFields(),
                                                  {
                                                      {tipodoc, 6, Rule::T},
                                                      {nrodoc, 8, Rule::T},
                                                      {fechanac, 8, Rule::D},
                                                      {nacionalidad, 15, Rule::T},
                                                      {est_civil, 10, Rule::T},
                                                      {sexo, 9, Rule::T},
                                                      {fecha_insc, 8, Rule::D},
                                                      {num_insc, 6, Rule::T},
                                                      {libro, 6, Rule::T},
                                                      {tomo, 6, Rule::T},
                                                      {folio, 6, Rule::T},
                                                      {fecha_contsoc, 8, Rule::D},
                                                      {fecha_cierre_ejer, 4, Rule::M},
                                                      {natu_jurid, 30, Rule::T},
                                                      {duracion, 3, Rule::T},
                                                      {observaciones, 150, Rule::T},
                                                      {apenom_firmante, 24, Rule::T},
                                                      {en_caracter_de, 15, Rule::T},
                                                      {lugar, 30, Rule::T},
                                                      {fecha_firma, 8, Rule::D},
                                                      {cuit, 11, Rule::T},
                                                      {tipoddjj, 20, Rule::T},
                                                  });
    return layout;
}

// Starts at ordinal 1: the agent number in column 0 is not repeated in the record. An entry's
// place in the list sets its place in the file, while its ordinal says which column to read.
const RecordLayout &activityRecord() {
    using namespace schema::rubroII;
    static const RecordLayout layout = makeLayout(
        u"rubroII"_s, schema::rubroIIFields(),
        {{CodigoActividad, 10, Rule::T}, {Descripcion, 59, Rule::T}, {FecInicio, 8, Rule::D}});
    return layout;
}

// Descripcion takes 255 of the 353 characters, against 59 for the field of the same name in an
// activity record.
const RecordLayout &regimeRecord() {
    using namespace schema::rubroIII;
    static const RecordLayout layout = makeLayout(u"rubroIII"_s, schema::rubroIIIFields(),
                                                  {{Regimen, 60, Rule::T},
                                                   {Disposicion, 20, Rule::T},
                                                   {Descripcion, 255, Rule::T},
                                                   {FecInicio, 8, Rule::D},
                                                   {CriterioLiq, 10, Rule::T}});
    return layout;
}

// nro_exento, ordinal 0, is left out. The widths belong to this record alone: dpto has 3
// characters here, while deptof and deptop have 4 in the agent's first line.
const RecordLayout &memberRecord() {
    using namespace schema::rubroIV;
    static const RecordLayout layout = makeLayout(u"rubroIV"_s, schema::rubroIVFields(),
                                                  {{ape_nom, 30, Rule::T},
                                                   {calle, 30, Rule::T},
                                                   {nro, 5, Rule::T},
                                                   {piso, 3, Rule::T},
                                                   {dpto, 3, Rule::T},
                                                   {codpos, 6, Rule::T},
                                                   {Localidad, 20, Rule::T},
                                                   {provincia, 20, Rule::T},
                                                   {tipodoc, 6, Rule::T},
                                                   {nrodoc, 8, Rule::T},
                                                   {cargo_ocupa, 30, Rule::T},
                                                   {facultad, 32, Rule::T}});
    return layout;
}

// The agent number is left out here too. Both amounts have 15 characters, more than the 11 digits
// of the largest amount accepted, 99999999900 centavos. These two fields are also the ones
// annexTotals adds.
const RecordLayout &annexRecord() {
    using namespace schema::anexo1;
    static const RecordLayout layout = makeLayout(u"anexo1"_s, schema::anexo1Fields(),
                                                  {{Cuota, 3, Rule::C},
                                                   {Anio, 4, Rule::Y},
                                                   {ImpRetPerc, 15, Rule::A},
                                                   {FecPresDDJJ, 8, Rule::D},
                                                   {OriRec, 20, Rule::T},
                                                   {ImpDepositado, 15, Rule::A},
                                                   {FecDeposito, 8, Rule::D},
                                                   {tipo, 20, Rule::T}});
    return layout;
}

// The order of the entries is the order of the sections in the file, and checkDeclaration follows
// it too, so it decides which fault is reported first. The tags are not the table names: the rows
// of anexo1 go under ANEXOI.
const std::array<FileSection, FileSectionCount> &fileSections() {
    static const std::array<FileSection, FileSectionCount> sections{{
        {u"CONTRI"_s, &tables::contri(), {&agentFirstLine(), &agentSecondLine()}},
        {u"RUBROII"_s, &tables::rubroII(), {&activityRecord()}},
        {u"RUBROIII"_s, &tables::rubroIII(), {&regimeRecord()}},
        {u"RUBROIV"_s, &tables::rubroIV(), {&memberRecord()}},
        {u"ANEXOI"_s, &tables::anexo1(), {&annexRecord()}},
    }};
    return sections;
}

// Returns pointers into `declaration` and to the static layouts, and copies no row. The result is
// valid while the declaration lives and its rows are not added, removed or moved.
QVector<FileRecord> recordsOf(const FileSection &section, const Declaration &declaration) {
    QVector<FileRecord> records;
    // Tables are compared by address, not by name, so a section must hold the very object that
    // tables::contri() returns; a copy of the definition would not match.
    if (section.table == &tables::contri()) {
        // One row gives two records here, since both layouts read the same contri row. They appear
        // even when that row has no values, which is how a missing agent number comes to be
        // refused.
        for (const RecordLayout *layout : section.records)
            records.append({&declaration.contri, layout});
        return records;
    }
    // A table without rows gives an empty list, so its section has no records to check.
    const QVector<Record> &rows = declaration.rowsOf(*section.table);
    records.reserve(rows.size());
    // One record per row, in row order: three activities give three records with the same layout.
    // first() needs a section with at least one layout, and a second one would be ignored on this
    // path.
    for (const Record &row : rows)
        records.append({&row, section.records.first()});
    return records;
}

} // namespace reten::ddjj
