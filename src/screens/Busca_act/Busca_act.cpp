#include "Busca_act.h"

#include "store/ReferenceTable.h"

using namespace Qt::StringLiterals;

namespace reten::Busca_act {

namespace actividades = reference::actividades;

LookupOptions options() {
    LookupOptions options;
    options.name = u"Busca_act"_s;
    options.title = u"Actividades"_s;
    options.captions = {u"Codigo"_s, u"Descripcion"_s};
    options.searches = {{u"Código"_s, actividades::Codigo, {actividades::Codigo}, 0},
                        {u"Descripción"_s, actividades::Descripcion, {actividades::Codigo}, 50}};
    options.boxPerSearch = true;
    options.trimmed = true;
    options.assignCaption = u"&Asignar"_s;
    options.closeCaption = u"&Salir"_s;
    options.assignToolTip = u"Asignar el Registro seleccionado en la grilla"_s;
    options.closeToolTip = u"Salir de la Consulta"_s;
    return options;
}

std::optional<Actividad> elegir(Database &db, const FailureReport &report, QWidget *parent) {
    const std::optional<Row> chosen =
        LookupDialog::choose(ReferenceTable(db, actividades::table()), options(), report, parent);
    if (!chosen)
        return std::nullopt;
    return Actividad{chosen->value(actividades::Codigo).toString(),
                     chosen->value(actividades::Descripcion).toString()};
}

} // namespace reten::Busca_act
