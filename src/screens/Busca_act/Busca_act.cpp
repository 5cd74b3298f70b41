/*
 * Opens the shared lookup dialog on the activities table and turns the row picked into a code and
 * a description. choose() joins the table, the settings from options() and the caller's failure
 * report.
 */
#include "Busca_act.h"

#include "store/ReferenceTable.h"

using namespace Qt::StringLiterals;

namespace reten::Busca_act {

namespace actividades = reference::actividades;

LookupOptions options() {
    return {
        .title = u"Actividades"_s,
        .captions = {u"Codigo"_s, u"Descripcion"_s},
        .searches = {{u"Código"_s, actividades::Codigo, {actividades::Codigo}, 0},
                     {u"Descripción"_s, actividades::Descripcion, {actividades::Codigo}, 50}},
        .assignCaption = u"&Asignar"_s,
        .closeCaption = u"&Salir"_s,
        .boxPerSearch = true,
        .trimmed = true,
        .name = u"Busca_act"_s,
        .assignToolTip = u"Asignar el Registro seleccionado en la grilla"_s,
        .closeToolTip = u"Salir de la Consulta"_s,
    };
}

std::optional<Activity> choose(Database &db, const FailureReport &report, QWidget *parent) {
    const std::optional<Row> chosen =
        LookupDialog::choose(ReferenceTable(db, actividades::table()), options(), report, parent);
    // An absent row is passed on as an absent activity, so callers must test the result before
    // using it.
    if (!chosen)
        return std::nullopt;
    // Converting both columns to text here spares callers the column ordinals.
    return Activity{chosen->value(actividades::Codigo).toString(),
                    chosen->value(actividades::Descripcion).toString()};
}

} // namespace reten::Busca_act
