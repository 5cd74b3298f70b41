#include "PERFISICA.h"

#include "platform/Messages.h"
#include "store/AgentRepository.h"
#include "store/Schema.h"
#include "validation/fields/InputField.h"
#include "validation/fields/KeyRules.h"
#include "validation/fields/MaskedField.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace reten {

namespace f = schema::contri;

namespace {

const QString titulo = u"Atención "_s;

QVector<int> bloqueJuridico() {
    QVector<int> columnas;
    for (int c = f::fecha_insc; c <= f::duracion; ++c)
        columnas << c;
    return columnas;
}

} // namespace

const QVector<std::pair<QString, QString>> &PERFISICA::tiposDeDocumento() {
    static const QVector<std::pair<QString, QString>> tipos = {
        {u"D.N.I."_s, u"DNI"_s},       {u"Cédula de Identidad"_s, u"C IDEN"_s},
        {u"Pasaporte"_s, u"PASAPO"_s}, {u"L.C"_s, u"L.C"_s},
        {u"L.E."_s, u"L.E."_s},
    };
    return tipos;
}

PERFISICA::PERFISICA(const EditorServices &services, const QString &agentNumber, QWidget *parent)
    : FormEditor(services, agentNumber, parent) {
    setObjectName(u"PERFISICA"_s);
    setWindowTitle(u"Personas Físicas"_s);
    construir();
    presets();
    if (loadAgentRow())
        sucesion_->setFocus(Qt::OtherFocusReason);
}

SectionEditor *PERFISICA::crear(const EditorServices &services, const QString &agentNumber) {
    return new PERFISICA(services, agentNumber);
}

void PERFISICA::construir() {
    auto *grid = new QGridLayout;
    int row = 0;
    auto add = [&]<typename Field>(const QString &caption, Field *field) {
        auto *label = new QLabel(caption);
        label->setObjectName(indexed(u"Label1"_s, row));
        label->setBuddy(field);
        grid->addWidget(label, row, 0, Qt::AlignRight);
        grid->addWidget(field, row++, 1, Qt::AlignLeft);
        return field;
    };
    auto list = [](const QString &name, const QStringList &items) {
        auto *combo = new QComboBox;
        combo->setObjectName(name);
        combo->addItems(items);
        return combo;
    };
    QStringList tipos;
    for (const auto &[texto, codigo] : tiposDeDocumento())
        tipos << texto;

    sucesion_ = add(u"Sucesión Indivisa"_s, list(u"Combo1_0"_s, {u"Si"_s, u"No"_s}));
    tipoDoc_ = add(u"Tipo de Documento"_s, list(u"Combo1_1"_s, tipos));
    nroDoc_ = add(u"Nº de Documento"_s, new MaskedField(u"99999999"_s));
    nroDoc_->setObjectName(u"mascara"_s);
    nacimiento_ = add(u"Fecha de Nacimiento"_s, new DateField);
    nacimiento_->setObjectName(u"dia"_s);
    nacimiento_->setRange(QDate(1900, 1, 1), QDate(2001, 1, 1));
    nacionalidad_ = add(u"Nacionalidad"_s, new TextField(15));
    nacionalidad_->setObjectName(u"Text2"_s);
    estadoCivil_ =
        add(u"Estado Civil"_s, list(u"Combo1_2"_s, {u"Casado"_s, u"Soltero"_s, u"Viudo"_s,
                                                    u"Separado"_s, u"Divorciado"_s}));
    sexo_ = add(u"Sexo"_s, list(u"Combo1_3"_s, {u"Femenino"_s, u"Masculino"_s}));

    const int ancho = fontMetrics().horizontalAdvance(u"0"_s);
    for (MaskedField *field : {nroDoc_, static_cast<MaskedField *>(nacimiento_)})
        field->setMinimumWidth(ancho * 14);
    nacionalidad_->setMinimumWidth(fontMetrics().horizontalAdvance(u"W"_s) * 12);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto button = [&](int index, QStyle::StandardPixmap icon, const QString &caption,
                      const QString &tip) {
        auto *b = new QPushButton(style()->standardIcon(icon), caption);
        b->setObjectName(indexed(u"Command1"_s, index));
        b->setToolTip(tip);
        // Enter on a focused button presses it.
        b->setAutoDefault(true);
        buttons->addWidget(b);
        return b;
    };
    aceptar_ = button(0, QStyle::SP_DialogApplyButton, u"&Aceptar"_s, u"Aceptar los Cambios"_s);
    volver_ = button(1, QStyle::SP_ArrowBack, u"&Volver"_s, u"Volver a la Pantalla Inicial"_s);
    borrar_ =
        button(2, QStyle::SP_TrashIcon, u"&Borrar"_s, u"Borrar los Datos de Personas Fisicas"_s);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addSpacing(8);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // Field order; Enter follows it to the accept button.
    QWidget *order[] = {sucesion_,    tipoDoc_, nroDoc_,  nacimiento_, nacionalidad_,
                        estadoCivil_, sexo_,    aceptar_, volver_,     borrar_};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    enterAdvances(sucesion_, tipoDoc_);
    enterAdvances(tipoDoc_, nroDoc_);
    nroDoc_->setNextField(nacimiento_);
    nacimiento_->setNextField(nacionalidad_);
    nacionalidad_->setNextField(estadoCivil_);
    enterAdvances(estadoCivil_, sexo_);
    enterAdvances(sexo_, aceptar_);

    fields().bind(f::sucesion, sucesion_);
    fields().bind(
        f::tipodoc, tipoDoc_,
        [](const QString &codigo) {
            for (const auto &[texto, guardado] : tiposDeDocumento())
                if (guardado == codigo)
                    return texto;
            return QString(); // an unknown code: no choice
        },
        [](const QString &texto) {
            for (const auto &[mostrado, codigo] : tiposDeDocumento())
                if (mostrado == texto)
                    return QVariant(codigo);
            return QVariant(QString());
        });
    fields().bind(f::nrodoc, nroDoc_);
    fields().bind(f::fechanac, nacimiento_);
    fields().bind(f::nacionalidad, nacionalidad_, {}, [](const QString &texto) {
        return QVariant(FieldBindings::controlsToBlanks(texto));
    });
    fields().bind(f::est_civil, estadoCivil_);
    fields().bind(f::sexo, sexo_);

    connect(aceptar_, &QPushButton::clicked, this, &PERFISICA::graba);
    connect(volver_, &QPushButton::clicked, this, &PERFISICA::closeEditor);
    connect(borrar_, &QPushButton::clicked, this, &PERFISICA::borrar);
}

void PERFISICA::presets() {
    sucesion_->setCurrentText(u"No"_s);
    tipoDoc_->setCurrentText(u"D.N.I."_s);
    estadoCivil_->setCurrentText(u"Casado"_s);
    sexo_->setCurrentText(u"Masculino"_s);
    nroDoc_->clearValue();
    nacimiento_->setDate(QDate());
    nacionalidad_->clear();
}

void PERFISICA::loaded(const Record &row) {
    if (!row.isPresent(f::sucesion))
        presets();
}

void PERFISICA::falla(const QString &text, QWidget *field) {
    messages().inform(text, titulo, MessageIcon::Exclamation);
    field->setFocus(Qt::OtherFocusReason);
    // A masked field takes the correction from its first position on.
    if (auto *masked = qobject_cast<MaskedField *>(field))
        masked->setCursorPosition(0);
}

bool PERFISICA::VerificaCamposVacio() {
    // Accepting with the access key is leaving the date as well.
    nacimiento_->commit();
    if (nroDoc_->isEmpty()) {
        falla(u"Debe completar el campo Nro. de Documento"_s, nroDoc_);
        return false;
    }
    if (nacimiento_->dateText().isEmpty()) {
        falla(u"Debe completar el campo Fecha de Nacimiento"_s, nacimiento_);
        return false;
    }
    if (nacionalidad_->text().trimmed().isEmpty()) {
        falla(u"Debe completar el campo Nacionalidad"_s, nacionalidad_);
        return false;
    }
    return true;
}

QString PERFISICA::save() {
    // One statement: this block written, the legal-entity block emptied.
    ColumnValues values = fields().values();
    for (int columna : bloqueJuridico())
        values.append({columna, QVariant()});
    AgentRepository(db()).update(agentNumber(), values);
    return agentNumber();
}

void PERFISICA::borrar() {
    if (!messages().ask(u"Está seguro de borrar ?"_s, u"Atención"_s, MessageIcon::Exclamation))
        return;
    QVector<int> columnas;
    for (int c = f::sucesion; c <= f::sexo; ++c)
        columnas << c;
    if (clearColumns(columnas))
        closeEditor();
}

} // namespace reten
