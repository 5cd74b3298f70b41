#include "Actividad_agente.h"

#include "platform/Messages.h"
#include "store/ReferenceTable.h"
#include "store/RubroQueries.h"
#include "store/Schema.h"
#include "validation/fields/KeyRules.h"
#include "validation/fields/MaskedField.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace reten {

namespace f = schema::rubroIII;
namespace normas = reference::normas;

namespace {

const QString atencion = u"Atención"_s;
const QString errorDeDatos = u"Error de Datos"_s;

} // namespace

Actividad_agente::Actividad_agente(const EditorServices &services, const QString &agentNumber,
                                   QWidget *parent)
    : GridEditor(services, agentNumber, tables::rubroIII(), parent) {
    setObjectName(u"Actividad_agente"_s);
    setWindowTitle(u"Actividad de Agente de Recaudación"_s);
    if (const auto read = attemptValue(
            failureReport(), [&] { return ReferenceTable(db(), normas::table()).rows(); }))
        normas_ = *read;
    construir();
    start();
}

SectionEditor *Actividad_agente::crear(const EditorServices &services, const QString &agentNumber) {
    return new Actividad_agente(services, agentNumber);
}

void Actividad_agente::construir() {
    QWidget *area = entryArea();
    regimen_ = new QComboBox(area);
    regimen_->setObjectName(u"Combo1_0"_s);

    disposicion_ = new QComboBox(area);
    disposicion_->setObjectName(u"DBCombo1"_s);
    disposicion_->setEditable(true);
    disposicion_->setInsertPolicy(QComboBox::NoInsert);
    disposicion_->setMinimumContentsLength(16);

    fecha_ = new DateField(area);
    fecha_->setObjectName(u"TDBDate1"_s);
    fecha_->setRange(QDate(1800, 1, 1), QDate(2002, 1, 1));
    fecha_->setMinimumWidth(fecha_->fontMetrics().horizontalAdvance(u"0"_s) * 14);

    criterio_ = new QComboBox(area);
    criterio_->setObjectName(u"Combo2"_s);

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
    layout->addWidget(caption(u"Régimen"_s, regimen_), 0, 0);
    layout->addWidget(regimen_, 0, 1);
    layout->addWidget(caption(u"Disposición Legal"_s, disposicion_), 0, 2, Qt::AlignRight);
    layout->addWidget(disposicion_, 0, 3);
    layout->addWidget(caption(u"Fec.de Inicio"_s, fecha_), 1, 0);
    layout->addWidget(fecha_, 1, 1, Qt::AlignLeft);
    layout->addWidget(caption(u"Criterio de Liquidación"_s, criterio_), 1, 2, Qt::AlignRight);
    layout->addWidget(criterio_, 1, 3, Qt::AlignLeft);
    layout->addWidget(caption(u"Descripción de la Disposición Legal"_s, descripcion_), 2, 0, 1, 4);
    layout->addWidget(descripcion_, 3, 0, 1, 5);
    layout->setColumnStretch(4, 1);

    // A change of regime offers its dispositions and empties the one chosen.
    connect(regimen_, &QComboBox::currentIndexChanged, this,
            &Actividad_agente::filtrarDisposiciones);
    disposicion_->installEventFilter(this);

    enterAdvances(regimen_, disposicion_);
    enterAdvances(disposicion_, fecha_);
    enterAdvances(criterio_);
    setMinimumSize(900, 500);
}

QVector<GridColumn> Actividad_agente::columns() const {
    QVector<GridColumn> list{GridColumn::agentNumber(u"Nro Agente"_s, f::NroAgente),
                             GridColumn::field(u"Régimen"_s, f::Regimen),
                             GridColumn::field(u"Disposición"_s, rubros::normaOfRegime),
                             GridColumn::field(u"Descripción"_s, f::Descripcion),
                             GridColumn::field(u"Fec Inicio"_s, f::FecInicio),
                             GridColumn::field(u"Criterio Liq"_s, f::CriterioLiq),
                             GridColumn::field(u"Código"_s, f::Disposicion)};
    list[0].width = 80;
    list[1].width = 90;
    list[2].width = 100;
    list[3].width = 300;
    return list;
}

QString Actividad_agente::toolTip(Button which) const {
    switch (which) {
    case Add:
        return u"Agregar Actividad de Agente de Recaudación"_s;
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

int Actividad_agente::buttonIndex(Button which) const { return ButtonCount - which; }

QVector<int> Actividad_agente::orderBy() const { return {f::Regimen}; }

QVector<StoredRow> Actividad_agente::readRows() const {
    return rubros::regimesWithNorma(db(), agentNumber());
}

std::optional<StoredRow> Actividad_agente::readRow(qint64 id) const {
    return rubros::regimeWithNorma(db(), id);
}

void Actividad_agente::filtrarDisposiciones() {
    const QString regimen = regimen_->currentText();
    const QSignalBlocker blocker(disposicion_);
    disposicion_->clear();
    for (const Row &norma : std::as_const(normas_)) {
        const QString codigo = norma.value(normas::Codigo).toString();
        if (regimen.isEmpty() || codigo.startsWith(regimen.left(1), Qt::CaseInsensitive))
            disposicion_->addItem(norma.value(normas::Norma).toString(), codigo);
    }
    disposicion_->setCurrentIndex(-1);
    disposicion_->setEditText({});
    descripcion_->clear();
}

void Actividad_agente::clearFields() {
    {
        const QSignalBlocker blocker(regimen_);
        regimen_->clear();
        regimen_->addItems({u"Retención"_s, u"Percepción"_s});
        regimen_->setCurrentIndex(-1);
    }
    criterio_->clear();
    criterio_->addItems({u"Percibido"_s, u"Devengado"_s});
    criterio_->setCurrentIndex(-1);
    filtrarDisposiciones();
    fecha_->setDateText({});
}

void Actividad_agente::rowToFields(const Record &row) {
    {
        const QSignalBlocker blocker(regimen_);
        regimen_->setCurrentIndex(regimen_->findText(row.text(f::Regimen), Qt::MatchFixedString));
    }
    filtrarDisposiciones();
    const int disposicion = disposicion_->findData(row.text(f::Disposicion));
    disposicion_->setCurrentIndex(disposicion);
    if (disposicion < 0)
        disposicion_->setEditText({});
    descripcion_->setText(row.text(f::Descripcion));
    fecha_->setDateText(row.text(f::FecInicio));
    criterio_->setCurrentIndex(criterio_->findText(row.text(f::CriterioLiq), Qt::MatchFixedString));
}

Row Actividad_agente::fieldsToRow() const {
    Row row(f::FieldCount);
    row[f::Regimen] = regimen_->currentText();
    row[f::Disposicion] = codigoElegido();
    row[f::Descripcion] = descripcion_->text();
    row[f::FecInicio] = fecha_->dateText();
    row[f::CriterioLiq] = criterio_->currentText();
    return row;
}

QString Actividad_agente::codigoElegido() const {
    const QString text = disposicion_->currentText().trimmed();
    if (text.isEmpty())
        return {};
    int index = disposicion_->currentIndex();
    if (index < 0 || disposicion_->itemText(index).compare(text, Qt::CaseInsensitive) != 0)
        index = disposicion_->findText(text, Qt::MatchFixedString);
    return index >= 0 ? disposicion_->itemData(index).toString() : QString();
}

void Actividad_agente::normaInexistente() {
    descripcion_->clear();
    messages().inform(u"Norma o Decreto Inexistente"_s, u"Atención "_s, MessageIcon::Exclamation);
    disposicion_->setCurrentIndex(-1);
    disposicion_->setEditText({});
    disposicion_->setFocus(Qt::OtherFocusReason);
}

void Actividad_agente::dejarDisposicion() {
    if (disposicion_->currentText().trimmed().isEmpty()) {
        descripcion_->clear();
        return;
    }
    const QString codigo = codigoElegido();
    std::optional<Row> norma;
    if (!codigo.isEmpty()) {
        const auto found =
            attemptValue(failureReport(), [&] { return rubros::norma(db(), codigo); });
        if (!found)
            return;
        norma = *found;
    }
    if (!norma) {
        normaInexistente();
        return;
    }
    descripcion_->setText(norma->value(normas::descripcion_norma).toString());
}

bool Actividad_agente::eventFilter(QObject *watched, QEvent *event) {
    if (watched == disposicion_ && event->type() == QEvent::FocusOut && state() == State::Entry) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Opening the list or leaving the window is not leaving the field.
        const bool listaAbierta = disposicion_->view() && disposicion_->view()->isVisible();
        // Once the focus has moved: a message shown while it moves would
        // leave the window's focus between the two fields.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            !listaAbierta)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (state() == State::Entry)
                        dejarDisposicion();
                },
                Qt::QueuedConnection);
    }
    return GridEditor::eventFilter(watched, event);
}

bool Actividad_agente::validoCampos() {
    auto falta = [this](const QString &text, QWidget *field) {
        messages().inform(text, errorDeDatos, MessageIcon::Exclamation);
        field->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (regimen_->currentIndex() < 0)
        return falta(u"Debe completar Régimen"_s, regimen_);
    if (codigoElegido().isEmpty())
        return falta(u"Debe completar la Disposición Legal"_s, disposicion_);
    if (fecha_->dateText().isEmpty())
        return falta(u"Debe completar el campo Fecha de Alta"_s, fecha_);
    if (criterio_->currentIndex() < 0)
        return falta(u"Debe completar El Criterio de Liquidación"_s, criterio_);
    return true;
}

bool Actividad_agente::check(const std::optional<StoredRow> &modified) {
    if (!validoCampos())
        return false;
    const QString codigo = codigoElegido();
    const auto norma = attemptValue(failureReport(), [&] { return rubros::norma(db(), codigo); });
    if (!norma)
        return false;
    if (!*norma) {
        normaInexistente();
        return false;
    }
    const auto repetido = attemptValue(failureReport(), [&] {
        return rubros::hasRegime(db(), agentNumber(), regimen_->currentText(), codigo,
                                 modified ? std::optional<qint64>(modified->id) : std::nullopt);
    });
    if (!repetido)
        return false;
    if (*repetido) {
        messages().inform(u"Código de Actividad Existente"_s, atencion, MessageIcon::Exclamation);
        disposicion_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The description stored is the chosen disposition's.
    descripcion_->setText((*norma)->value(normas::descripcion_norma).toString());
    return true;
}

Message Actividad_agente::deleteQuestion(const StoredRow &) const {
    return {u"Está Seguro de Borrar ?"_s, atencion, MessageIcon::Exclamation};
}

std::optional<Message> Actividad_agente::missingRowMessage(Button action) const {
    const QString text = action == Delete ? u"No existen Códigos de Actividad para Borrar "_s
                                          : u"No existen Códigos de Actividad para Modificar "_s;
    return Message{text, atencion, MessageIcon::Exclamation};
}

} // namespace reten
