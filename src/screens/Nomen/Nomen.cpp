#include "Nomen.h"

#include "platform/Messages.h"
#include "store/ReferenceTable.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

constexpr int errorDeConexion = 6149;

LookupOptions opciones() {
    LookupOptions o;
    o.name = u"Nomen"_s;
    o.title = nomen::tituloPantalla;
    o.captions = nomen::titulos();
    LookupSearch porCodigo{u"Por Código"_s, nomen::Codigo, {}};
    porCodigo.numeric = true;
    LookupSearch porCalle{u"Por Calle"_s, nomen::Nombre, {}};
    porCalle.textOrder = ReferenceTable::TextOrder::Spanish;
    o.searches = {porCalle, porCodigo};
    o.searchCaption = u"Calle:"_s;
    o.gridCaption = u"Tabla de Calles - Capital Federal"_s;
    o.assignCaption = u"&Asignar"_s;
    o.closeCaption = u"&Salir"_s;
    o.assignToolTip = u"Asignar el Registro Seleccionado en la Grilla"_s;
    o.closeToolTip = u"Salir de la Pantalla"_s;
    return o;
}

} // namespace

Nomen::Nomen(Database &db, Messages &messages, QWidget *parent)
    : LookupDialog(
          ReferenceTable(db, reference::nomcal::table().name, nomen::columnas()), opciones(),
          [this](const Error &error) { informar(error); }, parent),
      messages_(messages) {
    searchBox()->setMaxLength(50);
}

std::optional<Calle> Nomen::elegir(Database &db, Messages &messages, QWidget *parent) {
    Nomen nomen(db, messages, parent);
    if (!nomen.load() && nomen.cerrar_)
        return std::nullopt;
    nomen.exec();
    return nomen.calleElegida();
}

std::optional<Calle> Nomen::calleElegida() const {
    if (!chosen())
        return std::nullopt;
    return nomen::calleDeFila(*chosen());
}

void Nomen::informar(const Error &error) {
    const QString numero = QString::number(error.number());
    if (error.number() == errorDeConexion) {
        cerrar_ = true;
        messages_.inform(numero + u" : Error en la base de datos"_s, u"ATENCION"_s,
                         MessageIcon::Exclamation);
        return;
    }
    messages_.inform(Message{u" ERROR  #"_s + numero + u": "_s + error.description(), u"ERROR"_s,
                             MessageIcon::Exclamation, error.detail()});
}

void Nomen::rowsLoaded() {
    QStringList nombres, codigos;
    nombres.reserve(loadedRows().size());
    codigos.reserve(loadedRows().size());
    for (const Row &fila : loadedRows()) {
        nombres << fila.value(nomen::Nombre).toString();
        codigos << fila.value(nomen::Codigo).toString();
    }
    nombres_ = nomen::IndiceDeNombres(nombres);
    codigos_ = nomen::IndiceDeCodigos(codigos);
}

void Nomen::find(int search, const QString &text) {
    if (text.isEmpty()) {
        moveTo(0);
        return;
    }
    if (search == PorCodigo) {
        moveTo(codigos_.primero(text));
        return;
    }
    const nomen::PatronNombre patron = nomen::ArmaNomCal(text);
    if (patron.prohibido) {
        messages_.inform(nomen::apostrofeProhibido());
        moveTo(0);
        return;
    }
    if (const int posicion = nombres_.primero(patron); posicion >= 0) {
        moveTo(posicion);
        return;
    }
    messages_.inform(nomen::calleInexistente(text));
    searchBox()->setSelection(int(text.size()) - 1, 1);
}

} // namespace reten
