#include "FrmIntegrantes.h"

#include "platform/Messages.h"
#include "screens/Nomen/Nomen.h"
#include "screens/facultades/facultades.h"
#include "store/RubroQueries.h"
#include "store/Schema.h"
#include "validation/EntryText.h"
#include "validation/fields/InputField.h"
#include "validation/fields/KeyRules.h"
#include "validation/fields/NumberField.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace reten {

namespace f = schema::rubroIV;

namespace {

const QString capitalFederal = u"CAPITAL FEDERAL"_s;

// Text1 element -> rubroIV column.
constexpr int columnaDeTexto[FrmIntegrantes::TextoCount] = {
    f::ape_nom,   f::calle,     f::dpto,        f::codpos,
    f::Localidad, f::provincia, f::cargo_ocupa, f::facultad,
};
// TDBNumber1 element -> rubroIV column.
constexpr int columnaDeNumero[FrmIntegrantes::NumeroCount] = {f::nro, f::piso, f::nrodoc};

} // namespace

const QVector<std::pair<QString, QString>> &FrmIntegrantes::tiposDeDocumento() {
    static const QVector<std::pair<QString, QString>> tipos = {
        {u"D.N.I."_s, u"DNI"_s},       {u"Cédula Identidad"_s, u"C IDEN"_s},
        {u"Pasaporte"_s, u"PASAPO"_s}, {u"L.E."_s, u"L.E."_s},
        {u"L.C."_s, u"L.C."_s},
    };
    return tipos;
}

std::optional<QString> FrmIntegrantes::agregarFacultad(const QString &actual,
                                                       const QString &codigo) {
    const QString nuevo = actual.trimmed().isEmpty() ? codigo : actual + u" - "_s + codigo;
    if (nuevo.size() > largoFacultad)
        return std::nullopt;
    return nuevo;
}

FrmIntegrantes::FrmIntegrantes(const EditorServices &services, const QString &agentNumber,
                               QWidget *parent)
    : GridEditor(services, agentNumber, tables::rubroIV(), parent) {
    setObjectName(u"FrmIntegrantes"_s);
    setWindowTitle(u"Rubro IV:Integrantes de la Sociedad"_s);
    construir();
    start();
}

SectionEditor *FrmIntegrantes::crear(const EditorServices &services, const QString &agentNumber) {
    return new FrmIntegrantes(services, agentNumber);
}

void FrmIntegrantes::construir() {
    QWidget *area = entryArea();
    const int digito = fontMetrics().horizontalAdvance(u"0"_s);
    const int letra = fontMetrics().horizontalAdvance(u"W"_s);

    // Built in field order, which is the order of Tab and Enter.
    auto nuevoTexto = [&](Texto t, int largo) {
        auto *field = new TextField(largo, area);
        field->setObjectName(indexed(u"Text1"_s, t));
        field->setSelectOnEntry(true);
        field->setUpperCaseOnLeave(true);
        texto_[t] = field;
        return field;
    };
    auto nuevoNumero = [&](Numero n, qint64 maximo, const QString &patron) {
        auto *field = new NumberField(maximo, patron, area);
        field->setObjectName(indexed(u"TDBNumber1"_s, n));
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setFixedWidth(digito * (int(patron.size()) + 3));
        numero_[n] = field;
        return field;
    };
    auto boton = [&](const QString &name, const QString &tip) {
        auto *button =
            new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), {}, area);
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setAutoDefault(false);
        return button;
    };

    nuevoTexto(ApellidoNombre, 30);
    nuevoTexto(Domicilio, 30);
    calleBoton_ = boton(u"Command1_0"_s, u"Nomenclador de calles Capital Federal"_s);
    nuevoNumero(Puerta, 99999, u"#####"_s);
    nuevoNumero(Piso, 99, u"##"_s);
    nuevoTexto(Dpto, 2)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    nuevoTexto(CodPostal, 5)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    nuevoTexto(Localidad, 20);
    nuevoTexto(Provincia, 20);
    tipoDoc_ = new QComboBox(area);
    tipoDoc_->setObjectName(u"Combo1"_s);
    for (const auto &[lista, codigo] : tiposDeDocumento())
        tipoDoc_->addItem(lista, codigo);
    nuevoNumero(Documento, 99999999, u"########"_s);
    nuevoTexto(Cargo, 30);
    nuevoTexto(Facultades, largoFacultad);
    facultadBoton_ = boton(u"Command2"_s, u"Tabla General de Facultades"_s);

    texto(Dpto)->setFixedWidth(digito * 5);
    texto(CodPostal)->setFixedWidth(digito * 8);
    for (Texto t : {ApellidoNombre, Domicilio, Cargo})
        texto(t)->setMinimumWidth(letra * 20);
    for (Texto t : {Localidad, Provincia})
        texto(t)->setMinimumWidth(letra * 13);
    texto(Facultades)->setMinimumWidth(letra * 21);

    auto caption = [area](const QString &text, QWidget *buddy) {
        auto *label = new QLabel(text, area);
        label->setBuddy(buddy);
        return label;
    };
    auto conBoton = [](QWidget *field, QPushButton *button) {
        auto *row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(field, 1);
        row->addWidget(button);
        return row;
    };
    auto *layout = new QGridLayout(area);
    layout->setContentsMargins(0, 4, 0, 4);
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;
    const auto izquierda = Qt::AlignLeft | Qt::AlignVCenter;

    layout->addWidget(caption(u"Apellido y Nombre"_s, texto(ApellidoNombre)), 0, 0, derecha);
    layout->addWidget(texto(ApellidoNombre), 0, 1);

    layout->addWidget(caption(u"Domicilio"_s, texto(Domicilio)), 1, 0, derecha);
    layout->addLayout(conBoton(texto(Domicilio), calleBoton_), 1, 1);
    auto *puerta = new QHBoxLayout;
    puerta->addWidget(numero(Puerta));
    puerta->addSpacing(letra);
    puerta->addWidget(caption(u"Piso"_s, numero(Piso)));
    puerta->addWidget(numero(Piso));
    puerta->addSpacing(letra);
    puerta->addWidget(caption(u"Dpto"_s, texto(Dpto)));
    puerta->addWidget(texto(Dpto));
    puerta->addStretch(1);
    layout->addWidget(caption(u"Número"_s, numero(Puerta)), 1, 2, derecha);
    layout->addLayout(puerta, 1, 3);

    auto *postal = new QHBoxLayout;
    postal->addWidget(texto(CodPostal));
    postal->addSpacing(letra);
    postal->addWidget(caption(u"Localidad"_s, texto(Localidad)));
    postal->addWidget(texto(Localidad), 1);
    layout->addWidget(caption(u"C. Postal"_s, texto(CodPostal)), 2, 0, derecha);
    layout->addLayout(postal, 2, 1);
    layout->addWidget(caption(u"Provincia"_s, texto(Provincia)), 2, 2, derecha);
    layout->addWidget(texto(Provincia), 2, 3);

    auto *documento = new QHBoxLayout;
    documento->addWidget(tipoDoc_);
    documento->addSpacing(letra);
    documento->addWidget(caption(u"Número"_s, numero(Documento)));
    documento->addWidget(numero(Documento));
    documento->addStretch(1);
    layout->addWidget(caption(u"Tipo Doc."_s, tipoDoc_), 3, 0, derecha);
    layout->addLayout(documento, 3, 1);

    layout->addWidget(caption(u"Cargo que Ocupa"_s, texto(Cargo)), 4, 0, derecha);
    layout->addWidget(texto(Cargo), 4, 1);
    layout->addWidget(caption(u"Facultades"_s, texto(Facultades)), 4, 2, derecha);
    layout->addLayout(conBoton(texto(Facultades), facultadBoton_), 4, 3, izquierda);
    layout->setColumnStretch(1, 3);
    layout->setColumnStretch(3, 2);

    // Enter in the street goes past the lookup button to the door number.
    texto(Domicilio)->setNextField(numero(Puerta));
    enterMovesOn({tipoDoc_});

    connect(calleBoton_, &QPushButton::clicked, this, &FrmIntegrantes::buscarCalle);
    connect(facultadBoton_, &QPushButton::clicked, this, &FrmIntegrantes::buscarFacultad);
    setMinimumSize(940, 560);
}

QVector<GridColumn> FrmIntegrantes::columns() const {
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;
    QVector<GridColumn> list{GridColumn::agentNumber(u"Nro Agente"_s, f::nro_exento),
                             GridColumn::field(u"Apellido y Nombre"_s, f::ape_nom),
                             GridColumn::field(u"Nombre Calle"_s, f::calle),
                             GridColumn::field(u"Nro. "_s, f::nro, derecha),
                             GridColumn::field(u"P."_s, f::piso, derecha),
                             GridColumn::field(u"D."_s, f::dpto, derecha),
                             GridColumn::field(u"C. Pos."_s, f::codpos, derecha),
                             GridColumn::field(u"Localidad"_s, f::Localidad),
                             GridColumn::field(u"Provincia"_s, f::provincia),
                             GridColumn::field(u"Tipo Doc."_s, f::tipodoc),
                             GridColumn::field(u"Nro. Doc."_s, f::nrodoc, derecha),
                             GridColumn::field(u"Cargo"_s, f::cargo_ocupa),
                             GridColumn::field(u"Facultad"_s, f::facultad)};
    const int widths[] = {80, 200, 200, 55, 35, 35, 60, 130, 130, 70, 80, 160};
    for (int i = 0; i < int(std::size(widths)); ++i)
        list[i].width = widths[i];
    return list;
}

QString FrmIntegrantes::toolTip(Button which) const {
    switch (which) {
    case Add:
        return u"Agregar un Integrante"_s;
    case Modify:
        return u"Modificar un Integrante de la Grilla"_s;
    case Delete:
        return u"Elilinar un Integrante de la Grilla"_s;
    case Accept:
        return u"Aceptar los Cambios"_s;
    case Cancel:
        return u"Cancelar los Cambios"_s;
    case Back:
        return u"Volver a la Pantalla inicial"_s;
    }
    return {};
}

int FrmIntegrantes::buttonIndex(Button which) const { return which + 1; }

void FrmIntegrantes::clearFields() {
    for (TextField *field : texto_)
        field->clear();
    for (NumberField *field : numero_)
        field->setValue(std::nullopt);
    tipoDoc_->setCurrentIndex(0);
}

void FrmIntegrantes::rowToFields(const Record &row) {
    for (int t = 0; t < TextoCount; ++t)
        texto_[t]->setText(row.text(columnaDeTexto[t]));
    for (int n = 0; n < NumeroCount; ++n)
        numero_[n]->setValue(row.integer(columnaDeNumero[n]));
    // A code this screen does not know leaves the list as it was.
    const int tipo = tipoDoc_->findData(row.text(f::tipodoc));
    if (tipo >= 0)
        tipoDoc_->setCurrentIndex(tipo);
}

Row FrmIntegrantes::fieldsToRow() const {
    Row row(f::FieldCount);
    for (int t = 0; t < TextoCount; ++t)
        row[columnaDeTexto[t]] = texto_[t]->text();
    // An empty number is stored as no value.
    for (int n = 0; n < NumeroCount; ++n) {
        if (const std::optional<qint64> value = numero_[n]->value())
            row[columnaDeNumero[n]] = qlonglong(*value);
    }
    row[f::tipodoc] = tipoDoc_->currentData().toString();
    return row;
}

bool FrmIntegrantes::controlarCarga() {
    auto vacio = [this](Texto t) { return texto(t)->text().trimmed().isEmpty(); };
    auto cero = [this](Numero n) { return numero(n)->value().value_or(0) == 0; };
    const struct {
        bool falta;
        const char16_t *nombre;
        QWidget *campo;
    } requeridos[] = {
        {vacio(ApellidoNombre), u"Nombre y Apellido", texto(ApellidoNombre)},
        {vacio(Domicilio), u"Domicilio", texto(Domicilio)},
        {cero(Puerta), u"N° Puerta", numero(Puerta)},
        {vacio(CodPostal), u"C. Postal", texto(CodPostal)},
        {vacio(Localidad), u"Localidad", texto(Localidad)},
        {cero(Documento), u"Número Doc.", numero(Documento)},
        {vacio(Cargo), u"Cargo que Ocupa", texto(Cargo)},
        {vacio(Facultades), u"Facultad", texto(Facultades)},
    };
    for (const auto &requerido : requeridos) {
        if (!requerido.falta)
            continue;
        messages().inform(u"Debe Completar el Campo: "_s + QString::fromUtf16(requerido.nombre),
                          u"Atención  "_s, MessageIcon::Exclamation);
        requerido.campo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool FrmIntegrantes::socioNuevo(const std::optional<StoredRow> &modified) {
    const qint64 documento = numero(Documento)->value().value_or(0);
    // A member that keeps its number is not looked up again.
    if (modified && modified->record.integer(f::nrodoc) == documento)
        return true;
    const auto existente = attemptValue(failureReport(), [&] {
        return rubros::memberWithDocument(db(), agentNumber(), documento,
                                          modified ? std::optional<qint64>(modified->id)
                                                   : std::nullopt);
    });
    if (!existente)
        return false;
    if (!*existente)
        return true;
    messages().inform(modified ? u"Modificación Rechazada: SOCIO EXISTENTE!!!!"_s
                               : u"      Alta Rechazada: SOCIO EXISTENTE!!!!"_s,
                      u"ERROR "_s, MessageIcon::Exclamation);
    // The grid shows the member that has the number.
    for (int i = 0; i < rows().size(); ++i) {
        if (rows().at(i).id == **existente) {
            const QModelIndex index = grid()->model()->index(i, 0);
            grid()->setCurrentIndex(index);
            grid()->scrollTo(index);
            break;
        }
    }
    texto(ApellidoNombre)->setFocus(Qt::OtherFocusReason);
    return false;
}

bool FrmIntegrantes::check(const std::optional<StoredRow> &modified) {
    if (!controlarCarga() || !socioNuevo(modified))
        return false;
    // The texts are stored in upper case.
    for (TextField *field : texto_)
        field->setText(mayusculas(field->text()));
    return true;
}

Message FrmIntegrantes::deleteQuestion(const StoredRow &) const {
    return {u"Está Seguro de Borrar ?"_s, u"Atención"_s, MessageIcon::Exclamation};
}

void FrmIntegrantes::buscarCalle() {
    if (const std::optional<reten::Calle> calle = Nomen::elegir(db(), messages(), this)) {
        asignarCalle(*calle);
        numero(Puerta)->setFocus(Qt::OtherFocusReason);
    }
}

void FrmIntegrantes::asignarCalle(const reten::Calle &calle) {
    texto(Domicilio)->setText(calle.nombre);
    texto(CodPostal)->setText(calle.codigoPostal);
    texto(Localidad)->setText(capitalFederal);
}

void FrmIntegrantes::buscarFacultad() {
    if (const std::optional<QString> codigo = facultades::elegir(db(), failureReport(), this))
        asignarFacultad(*codigo);
    texto(Facultades)->setFocus(Qt::OtherFocusReason);
}

void FrmIntegrantes::asignarFacultad(const QString &codigo) {
    const std::optional<QString> nuevo = agregarFacultad(texto(Facultades)->text(), codigo);
    if (!nuevo) {
        messages().inform(u"No se puede agregar la facultad "_s + codigo +
                              u": el campo Facultades admite hasta "_s +
                              QString::number(largoFacultad) + u" caracteres"_s,
                          u"Atención  "_s, MessageIcon::Exclamation);
        return;
    }
    texto(Facultades)->setText(*nuevo);
}

} // namespace reten
