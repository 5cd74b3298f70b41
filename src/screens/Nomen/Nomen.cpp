/*
 * Looks up one street in a modal dialog and returns it as a Street. choose() loads the rows, runs
 * the dialog and converts the chosen row. rowsLoaded() builds the name and code indexes from the
 * loaded rows, and find() turns the search text into a row position through them. A position is
 * therefore right only for the row order the indexes were built from.
 */
#include "Nomen.h"

#include "platform/Messages.h"
#include "store/ReferenceTable.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

constexpr int connectionError = 6149;

// The order of the searches follows SearchBy: the street search is 0 (PorCalle), the code search 1
// (PorCodigo). find() tells them apart by that number, so both must change together.
LookupOptions streetLookupOptions() {
    const LookupSearch byStreet{.label = u"Por Calle"_s,
                                .column = streets::NameColumn,
                                .textOrder = ReferenceTable::TextOrder::Spanish};
    const LookupSearch byCode{
        .label = u"Por Código"_s, .column = streets::CodeColumn, .numeric = true};
    return {
        .title = streets::screenTitle,
        .captions = streets::captions(),
        .searches = {byStreet, byCode},
        .assignCaption = u"&Asignar"_s,
        .closeCaption = u"&Salir"_s,
        .name = u"Nomen"_s,
        .assignToolTip = u"Asignar el Registro Seleccionado en la Grilla"_s,
        .closeToolTip = u"Salir de la Pantalla"_s,
        .searchCaption = u"Calle:"_s,
        .gridCaption = u"Tabla de Calles - Capital Federal"_s,
    };
}

} // namespace

Nomen::Nomen(Database &db, Messages &messages, QWidget *parent)
    : LookupDialog(
          ReferenceTable(db, reference::nomcal::table().name, streets::columns()),
          streetLookupOptions(), [this](const Error &error) { report(error); }, parent),
      messages_(messages) {
    searchBox()->setMaxLength(50);
}

std::optional<Street> Nomen::choose(Database &db, Messages &messages, QWidget *parent) {
    Nomen lookup(db, messages, parent);
    // A failed load alone does not end the lookup; report() must also have set closeRequested_.
    // After any other error the dialog still opens.
    if (!lookup.load() && lookup.closeRequested_)
        return std::nullopt;
    lookup.exec();
    return lookup.chosenStreet();
}

std::optional<Street> Nomen::chosenStreet() const {
    if (!chosen())
        return std::nullopt;
    return streets::streetOfRow(*chosen());
}

void Nomen::report(const Error &error) {
    const QString number = QString::number(error.number());
    if (error.number() == connectionError) {
        closeRequested_ = true;
        messages_.inform(number + u" : Error en la base de datos"_s, u"ATENCION"_s,
                         MessageIcon::Exclamation);
        return;
    }
    messages_.inform(Message{u" ERROR  #"_s + number + u": "_s + error.description(), u"ERROR"_s,
                             MessageIcon::Exclamation, error.detail()});
}

void Nomen::rowsLoaded() {
    QStringList names, codes;
    names.reserve(loadedRows().size());
    codes.reserve(loadedRows().size());
    for (const Row &row : loadedRows()) {
        names << row.value(streets::NameColumn).toString();
        codes << row.value(streets::CodeColumn).toString();
    }
    // Both lists were filled in loadedRows() order, so an index position is also a row position
    // for moveTo().
    names_ = streets::NameIndex(names);
    codes_ = streets::CodeIndex(codes);
}

void Nomen::find(int search, const QString &text) {
    if (text.isEmpty()) {
        moveTo(0);
        return;
    }
    if (search == PorCodigo) {
        // An unknown or non-numeric code passes -1 to moveTo() without a message.
        moveTo(codes_.first(text));
        return;
    }
    const streets::NamePattern pattern = streets::ArmaNomCal(text);
    if (pattern.forbidden) {
        messages_.inform(streets::forbiddenApostrophe());
        moveTo(0);
        return;
    }
    if (const int position = names_.first(pattern); position >= 0) {
        moveTo(position);
        return;
    }
    messages_.inform(streets::unknownStreet(text));
    // The text cannot be empty here, so the start is at least 0; for "abc" it is 2.
    searchBox()->setSelection(int(text.size()) - 1, 1);
}

} // namespace reten
