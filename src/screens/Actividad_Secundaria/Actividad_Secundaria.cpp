#include "Actividad_Secundaria.h"

#include "platform/Messages.h"
#include "screens/Busca_act/Busca_act.h"
#include "store/RubroQueries.h"
#include "store/Schema.h"
#include "validation/fields/KeyRules.h"
#include "validation/fields/MaskedField.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace reten {

namespace f = schema::rubroII;
namespace actividades = reference::actividades;

namespace {

const QString atencion = u"Atención"_s;
const QString errorDeDatos = u"Error de Datos"_s;

} // namespace

Actividad_Secundaria::Actividad_Secundaria(const EditorServices &services,
                                           const QString &agentNumber, QWidget *parent)
    : GridEditor(services, agentNumber, tables::rubroII(), parent) {
    setObjectName(u"Actividad_Secundaria"_s);
    setWindowTitle(u"Actividad Ingresos Brutos"_s);
    construir();
    start();
}

SectionEditor *Actividad_Secundaria::crear(const EditorServices &services,
                                           const QString &agentNumber) {
    return new Actividad_Secundaria(services, agentNumber);
}

void Actividad_Secundaria::construir() {
    QWidget *area = entryArea();
    codigo_ = new MaskedField(area);
    codigo_->setObjectName(u"TDBMask1"_s);
    codigo_->setMask(u"999999"_s, u' ');
    codigo_->setMinimumWidth(codigo_->fontMetrics().horizontalAdvance(u"0"_s) * 10);

    buscar_ = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), {}, area);
    buscar_->setObjectName(u"Command1_0"_s);
    buscar_->setAutoDefault(false);

    fecha_ = new DateField(area);
    fecha_->setObjectName(u"TDBDate1"_s);
    fecha_->setRange(QDate(1850, 1, 1), QDate(2001, 12, 31));
    fecha_->setMinimumWidth(fecha_->fontMetrics().horizontalAdvance(u"0"_s) * 14);

    descripcion_ = new QLabel(area);
    descripcion_->setObjectName(u"Text1_1"_s);
    descripcion_->setWordWrap(true);
    descripcion_->setFrameShape(QFrame::StyledPanel);
    descripcion_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    descripcion_->setMinimumHeight(descripcion_->fontMetrics().lineSpacing() * 3);

    auto caption = [area](const QString &text, QWidget *buddy) {
        auto *label = new QLabel(text, area);
        label->setBuddy(buddy);
        return label;
    };
    auto *layout = new QGridLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption(u"Actividad Secundaria"_s, codigo_), 0, 0);
    layout->addWidget(codigo_, 0, 1);
    layout->addWidget(buscar_, 0, 2);
    layout->addWidget(caption(u"Fecha de Inicio "_s, fecha_), 0, 3, Qt::AlignRight);
    layout->addWidget(fecha_, 0, 4);
    layout->addWidget(caption(u"Descripción"_s, descripcion_), 1, 0, Qt::AlignTop);
    layout->addWidget(descripcion_, 1, 1, 1, 5);
    layout->setColumnStretch(5, 1);

    onKey(codigo_, Qt::Key_Return, [this] { buscarCodigo(); });
    // A description shown for another code does not describe the one typed.
    connect(codigo_, &QLineEdit::textEdited, descripcion_, &QLabel::clear);
    connect(buscar_, &QPushButton::clicked, this, [this] {
        if (abrirBusqueda())
            fecha_->setFocus(Qt::OtherFocusReason);
    });
    setMinimumSize(780, 460);
}

QString Actividad_Secundaria::descripcionGuardada(const QString &descripcion) {
    return descripcion.left(58) + u' ';
}

QVector<GridColumn> Actividad_Secundaria::columns() const {
    QVector<GridColumn> list{GridColumn::agentNumber(u"Nro Insc"_s, f::NroAgente),
                             GridColumn::field(u"Cód. Act."_s, f::CodigoActividad),
                             GridColumn::field(u"Descripción"_s, f::Descripcion),
                             GridColumn::field(u"Fec de Inicio"_s, f::FecInicio)};
    list[0].width = 90;
    list[1].width = 80;
    list[2].width = 420;
    return list;
}

QVector<int> Actividad_Secundaria::orderBy() const { return {f::CodigoActividad}; }

QString Actividad_Secundaria::toolTip(Button which) const {
    switch (which) {
    case Add:
        return u"Agregar Actividad Secundaria"_s;
    case Modify:
        return u"Modificar un Registro de la Grilla"_s;
    case Delete:
        return u"Eliminar un Registro de la Grilla"_s;
    case Accept:
        return u"Aceptar los Cambios"_s;
    case Cancel:
        return u"Cancelar los Cambios"_s;
    case Back:
        return u"Volver a la Pantalla Inicial"_s;
    }
    return {};
}

int Actividad_Secundaria::buttonIndex(Button which) const { return ButtonCount - which; }

void Actividad_Secundaria::clearFields() {
    codigo_->clearValue();
    fecha_->setDateText({});
    descripcion_->clear();
}

void Actividad_Secundaria::rowToFields(const Record &row) {
    codigo_->setValue(row.text(f::CodigoActividad));
    bool failed = false;
    if (const std::optional<Row> actividad = actividadDelCodigo(failed))
        mostrar(actividad->value(actividades::Codigo).toString(),
                actividad->value(actividades::Descripcion).toString());
    fecha_->setDateText(row.text(f::FecInicio));
}

Row Actividad_Secundaria::fieldsToRow() const {
    Row row(f::FieldCount);
    row[f::CodigoActividad] = codigo_->value();
    row[f::Descripcion] = descripcionGuardada(descripcion_->text());
    row[f::FecInicio] = fecha_->dateText();
    return row;
}

bool Actividad_Secundaria::validoCampos() {
    if (codigo_->isEmpty()) {
        messages().inform(u"Debe completar el campo Código de Actividad"_s, errorDeDatos,
                          MessageIcon::Exclamation);
        return false;
    }
    if (fecha_->dateText().isEmpty()) {
        messages().inform(u"Debe completar el campo Fecha de Alta"_s, errorDeDatos,
                          MessageIcon::Exclamation);
        return false;
    }
    return true;
}

bool Actividad_Secundaria::check(const std::optional<StoredRow> &modified) {
    // Adding checks the fields first; modifying, the code first.
    if (!modified && !validoCampos())
        return false;
    bool failed = false;
    const std::optional<Row> actividad = actividadDelCodigo(failed);
    if (failed)
        return false;
    if (!actividad) {
        messages().inform(
            u"Código de Actividad Inexistente, verifique en la tabla de actividades"_s, atencion,
            MessageIcon::Exclamation);
        return false;
    }
    if (modified && !validoCampos())
        return false;
    const QString codigo = actividad->value(actividades::Codigo).toString();
    const std::optional<bool> repetido = attemptValue(failureReport(), [&] {
        return rubros::hasActivity(db(), agentNumber(), codigo,
                                   modified ? std::optional<qint64>(modified->id) : std::nullopt);
    });
    if (!repetido)
        return false;
    if (*repetido) {
        messages().inform(u"Código de Actividad Existente"_s, atencion, MessageIcon::Exclamation);
        return false;
    }
    // What is stored is the activity of the code, whether or not its
    // description was looked up before accepting.
    mostrar(codigo, actividad->value(actividades::Descripcion).toString());
    return true;
}

Message Actividad_Secundaria::deleteQuestion(const StoredRow &) const {
    return {u"Está Seguro de Borrar ?"_s, atencion, MessageIcon::Exclamation};
}

std::optional<Message> Actividad_Secundaria::missingRowMessage(Button action) const {
    const QString text = action == Delete ? u"No existen Códigos de Actividad para Borrar "_s
                                          : u"No existen Códigos de Actividad para Modificar "_s;
    return Message{text, atencion, MessageIcon::Exclamation};
}

std::optional<Row> Actividad_Secundaria::actividadDelCodigo(bool &failed) {
    const QString codigo = codigo_->value();
    const auto found =
        attemptValue(failureReport(), [&] { return rubros::actividad(db(), codigo); });
    failed = !found.has_value();
    return found ? *found : std::nullopt;
}

void Actividad_Secundaria::mostrar(const QString &codigo, const QString &descripcion) {
    codigo_->setValue(codigo);
    descripcion_->setText(descripcion);
}

void Actividad_Secundaria::buscarCodigo() {
    bool failed = false;
    const std::optional<Row> actividad = actividadDelCodigo(failed);
    if (failed)
        return;
    if (actividad)
        mostrar(actividad->value(actividades::Codigo).toString(),
                actividad->value(actividades::Descripcion).toString());
    else
        abrirBusqueda();
    fecha_->setFocus(Qt::TabFocusReason);
}

bool Actividad_Secundaria::abrirBusqueda() {
    const std::optional<Busca_act::Actividad> elegida =
        Busca_act::elegir(db(), failureReport(), this);
    if (!elegida)
        return false;
    mostrar(elegida->codigo, elegida->descripcion);
    return true;
}

} // namespace reten
