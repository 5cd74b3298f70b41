/*
 * Sets up the shared lookup dialog for the faculties table, searched by code alone, and reduces
 * the row the user picks to its code as text.
 */
#include "facultades.h"

#include "store/ReferenceTable.h"

using namespace Qt::StringLiterals;

namespace reten::facultades {

namespace faculties = reference::facultades;

LookupOptions options() {
    return {
        .title = u"Tabla General de Facultades"_s,
        .captions = {u"Cod."_s, u"Descripción"_s},
        .searches = {{u"Cod."_s, faculties::COD, {faculties::COD}}},
        .assignCaption = u"&Asignar"_s,
        .closeCaption = u"&Salir"_s,
        .trimmed = true,
        .name = u"facultades"_s,
        .searchCaption = u"Cod.:"_s,
    };
}

std::optional<QString> choose(Database &db, const FailureReport &report, QWidget *parent) {
    const std::optional<Row> chosen =
        LookupDialog::choose(ReferenceTable(db, faculties::table()), options(), report, parent);
    if (!chosen)
        return std::nullopt;
    // A row holds its values by position in the table's columns, so COD serves here as an index.
    return chosen->value(faculties::COD).toString();
}

} // namespace reten::facultades
