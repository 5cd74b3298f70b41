#include "facultades.h"

#include "store/ReferenceTable.h"

using namespace Qt::StringLiterals;

namespace reten::facultades {

namespace tabla = reference::facultades;

LookupOptions options() {
    LookupOptions options;
    options.name = u"facultades"_s;
    options.title = u"Tabla General de Facultades"_s;
    options.captions = {u"Cod."_s, u"Descripción"_s};
    options.searches = {{u"Cod."_s, tabla::COD, {tabla::COD}}};
    options.searchCaption = u"Cod.:"_s;
    options.trimmed = true;
    options.assignCaption = u"&Asignar"_s;
    options.closeCaption = u"&Salir"_s;
    return options;
}

std::optional<QString> elegir(Database &db, const FailureReport &report, QWidget *parent) {
    const std::optional<Row> chosen =
        LookupDialog::choose(ReferenceTable(db, tabla::table()), options(), report, parent);
    if (!chosen)
        return std::nullopt;
    return chosen->value(tabla::COD).toString();
}

} // namespace reten::facultades
