#include "FrmContri.h"

#include "platform/Messages.h"
#include "store/Schema.h"
#include "validation/EntryText.h"
#include "validation/fields/InputField.h"
#include "validation/fields/KeyRules.h"
#include "validation/fields/MaskedField.h"
#include "validation/fields/Seleccionar.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace reten {

using frmcontri::Campo;
using frmcontri::Regimen;

namespace {

Regimen regimenDeOpcion(int index) {
    switch (index) {
    case 0:
        return Regimen::CM;
    case 1:
        return Regimen::IBL;
    case 2:
        return Regimen::Exento;
    default:
        return Regimen::Ninguno;
    }
}

int opcionDeRegimen(Regimen regimen) {
    switch (regimen) {
    case Regimen::CM:
        return 0;
    case Regimen::IBL:
        return 1;
    case Regimen::Exento:
        return 2;
    default:
        return -1;
    }
}

} // namespace

FrmContri::FrmContri(const EditorServices &services, const QString &agentNumber, QWidget *parent)
    : FormEditor(services, agentNumber, parent) {
    setObjectName(u"FrmContri"_s);
    setWindowTitle(frmcontri::tituloPantalla);
    construir();
    cargar();
}

FrmContri::~FrmContri() { cerrando_ = true; }

SectionEditor *FrmContri::crear(const EditorServices &services, const QString &agentNumber) {
    return new FrmContri(services, agentNumber);
}

void FrmContri::construir() {
    auto *grid = new QGridLayout;
    int row = 0;
    // A caption and its field on the next row; the texts take both columns.
    auto add = [&]<typename Field>(const QString &caption, Field *field, bool wide = false) {
        auto *l = new QLabel(caption);
        l->setObjectName(indexed(u"Label1"_s, row));
        l->setBuddy(field);
        grid->addWidget(l, row, 0, Qt::AlignRight);
        if (wide)
            grid->addWidget(field, row++, 1, 1, 2);
        else
            grid->addWidget(field, row++, 1, Qt::AlignLeft);
        return field;
    };
    auto list = [](const QString &name, const QStringList &items) {
        auto *combo = new QComboBox;
        combo->setObjectName(name);
        combo->addItems(items);
        return combo;
    };
    auto text = [](const QString &name) {
        auto *field = new TextField(30);
        field->setObjectName(name);
        field->setUpperCaseOnLeave(true);
        return field;
    };
    auto masked = [](const QString &name, const QString &pattern) {
        auto *field = new MaskedField(pattern);
        field->setObjectName(name);
        return field;
    };

    tipoDdjj_ = add(u"Tipo DDJJ:"_s, list(u"Combo1_0"_s, {u"Original"_s, u"Rectificativa"_s}));
    razonSocial_ = add(u"Razón Social ó Apellido y Nombre:"_s, text(u"Text1_0"_s), true);
    nroAgente_ = add(u"N° de Ag. de Ret. /Per.:"_s, masked(u"TDBMask1_0"_s, u"99999-9"_s));
    exento_ = add(u"Exento:"_s, list(u"Combo1_1"_s, {u"NO"_s, u"SI"_s}));
    norma_ = add(u"Norma y Nº Exento:"_s, text(u"Text1_1"_s), true);
    tipoContrib_ =
        add(u"Tipo Contribuyente:"_s, list(u"Combo1_2"_s, {u"Sociedad"_s, u"Individual"_s}));

    // The regime options, on the type's row.
    auto *opcionesLayout = new QHBoxLayout;
    opciones_ = new QButtonGroup(this);
    auto option = [&](const QString &caption, int id) {
        auto *button = new QRadioButton(caption);
        button->setObjectName(indexed(u"Option1"_s, id));
        opciones_->addButton(button, id);
        opcionesLayout->addWidget(button);
        return button;
    };
    opcionCM_ = option(u"C.M."_s, 0);
    opcionIBL_ = option(u"I.B.L."_s, 1);
    opcionExento_ = option(u"EXENTO"_s, 2);
    grid->addLayout(opcionesLayout, row - 1, 2, Qt::AlignLeft);
    ingresosBrutos_ = add(u"Nº  Ingreso Brutos:"_s, masked(u"TDBMask1_1"_s, u"999-999999-9"_s));
    cuit_ = add(u"Nº Cuit:"_s, masked(u"TDBMask1_2"_s, u"99-99999999-9"_s));

    norma_->setEnabled(false);
    for (MaskedField *field : {nroAgente_, ingresosBrutos_, cuit_})
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(u"0"_s) * 16);
    razonSocial_->setMinimumWidth(razonSocial_->fontMetrics().horizontalAdvance(u"W"_s) * 24);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto button = [&](const QString &name, QStyle::StandardPixmap icon, const QString &caption,
                      const QString &tip) {
        auto *b = new QPushButton(style()->standardIcon(icon), caption);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    aceptar_ = button(u"Command1_0"_s, QStyle::SP_DialogApplyButton, u"&Aceptar"_s,
                      u"Aceptar los Cambios"_s);
    volver_ = button(u"Command1_1"_s, QStyle::SP_ArrowBack, u"&Volver"_s,
                     u"Volver a la pantalla inicial"_s);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addSpacing(8);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize); // fixed border

    // Field order, top to bottom.
    QWidget *order[] = {tipoDdjj_,    razonSocial_, nroAgente_, exento_,       norma_,
                        tipoContrib_, opcionCM_,    opcionIBL_, opcionExento_, ingresosBrutos_,
                        cuit_,        aceptar_,     volver_};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Keys. Enter: next field; in "Exento" it runs voy, in the type list it
    // goes to the CUIT. Esc anywhere closes without saving.
    closeOnEscape({razonSocial_, norma_, nroAgente_, ingresosBrutos_, cuit_, tipoDdjj_, exento_,
                   tipoContrib_, opcionCM_, opcionIBL_, opcionExento_, aceptar_, volver_});
    enterMovesOn({tipoDdjj_, opcionCM_, opcionIBL_, opcionExento_, aceptar_, volver_});
    onKey(exento_, Qt::Key_Return, [this] { voy(); });
    enterAdvances(tipoContrib_, cuit_);
    exento_->installEventFilter(this);

    // The fields of the agent's row that load as they are stored (or through
    // a list's spelling); the rest is decoded in loaded().
    namespace f = schema::contri;
    using frmcontri::mostradoEnLista;
    const auto lista = [](const frmcontri::ListaValores &valores) {
        return [&valores](const QString &guardado) { return mostradoEnLista(valores, guardado); };
    };
    fields().bind(f::tipoddjj, tipoDdjj_, lista(frmcontri::listaTipoDdjj()));
    fields().bind(f::razon_social, razonSocial_);
    fields().bind(f::nro_agente, nroAgente_);
    fields().bind(f::exento, exento_, lista(frmcontri::listaExento()));
    fields().bind(f::norma, norma_);
    fields().bind(f::tipo_cont, tipoContrib_, lista(frmcontri::listaTipoContrib()));
    fields().bind(f::cuit, cuit_);

    connect(opciones_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            Option1_Click(id);
    });
    connect(aceptar_, &QPushButton::clicked, this, &FrmContri::accept);
    connect(volver_, &QPushButton::clicked, this, &FrmContri::closeEditor);
}

void FrmContri::cargar() {
    Cargado_ = 0;
    viejos_ = {};
    if (agentNumber().isEmpty()) {
        tipoDdjj_->setCurrentText(u"Original"_s);
        exento_->setCurrentText(u"NO"_s);
        tipoContrib_->setCurrentText(u"Sociedad"_s);
    } else if (!loadAgentRow()) {
        return;
    }
    Cargado_ = 1;
    razonSocial_->setFocus(Qt::OtherFocusReason);
}

void FrmContri::loaded(const Record &row) {
    const frmcontri::AgenteCargado cargado = frmcontri::decodificarAgente(row);
    const frmcontri::DatosAgente &d = cargado.datos;
    norma_->setEnabled(d.exento == u"SI"_s);
    if (const int opcion = opcionDeRegimen(d.regimen); opcion >= 0) {
        opciones_->button(opcion)->setChecked(true);
        if (d.regimen != Regimen::Exento)
            ingresosBrutos_->setValue(d.ingresosBrutos);
    }
    viejos_ = cargado.viejos;
}

void FrmContri::Option1_Click(int index) {
    ingresosBrutos_->setEnabled(true);
    ingresosBrutos_->setMask(u"9"_s);
    ingresosBrutos_->clearValue();
    ingresosBrutos_->setMask(frmcontri::mascaraIngresosBrutos(regimenDeOpcion(index)));
    if (index == 2) {
        ingresosBrutos_->setEnabled(false);
        if (Cargado_ == 1)
            cuit_->setFocus(Qt::OtherFocusReason);
    } else if (Cargado_ == 1) {
        ingresosBrutos_->setFocus(Qt::OtherFocusReason);
    }
}

void FrmContri::voy() {
    if (exento_->currentText() != u"SI"_s) {
        norma_->setEnabled(false);
        tipoContrib_->setFocus(Qt::OtherFocusReason);
    } else {
        norma_->setEnabled(true);
        norma_->setFocus(Qt::OtherFocusReason);
    }
}

bool FrmContri::eventFilter(QObject *watched, QEvent *event) {
    if (watched == exento_ && event->type() == QEvent::FocusOut && !cerrando_ && Cargado_ == 1) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Opening the list or leaving the window is not leaving the field. The
        // open list takes the focus into its popup (an ordinary focus change).
        const bool listaAbierta = exento_->view() && exento_->view()->isVisible();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            !listaAbierta)
            voy();
    }
    return QWidget::eventFilter(watched, event);
}

frmcontri::DatosAgente FrmContri::datos() const {
    frmcontri::DatosAgente d;
    // A list value the lists cannot show stays as stored while untouched.
    d.tipoDdjj = fields().textToSave(tipoDdjj_);
    d.razonSocial = razonSocial_->text();
    d.nroAgente = nroAgente_->value();
    d.exento = fields().textToSave(exento_);
    d.norma = norma_->text();
    d.tipoCont = fields().textToSave(tipoContrib_);
    d.regimen = regimenDeOpcion(opciones_->checkedId());
    d.ingresosBrutos = ingresosBrutos_->value();
    d.ingresosBrutosMostrado = ingresosBrutos_->displayText();
    d.cuit = cuit_->value();
    d.cuitMostrado = cuit_->displayText();
    return d;
}

void FrmContri::enfocar(const frmcontri::Falla &falla) {
    QLineEdit *field = nullptr;
    switch (falla.campo) {
    case Campo::Nombre:
        field = razonSocial_;
        break;
    case Campo::NroAgente:
        field = nroAgente_;
        break;
    case Campo::Norma:
        // "SI" without leaving the list (the accept button's access key):
        // the norm it asks for opens as leaving the list would open it.
        norma_->setEnabled(true);
        field = norma_;
        break;
    case Campo::IngresosBrutos:
        field = ingresosBrutos_;
        break;
    case Campo::Cuit:
        field = cuit_;
        break;
    case Campo::Ninguno:
        return;
    }
    if (falla.seleccionar)
        seleccionar(field);
    else
        field->setFocus(Qt::OtherFocusReason);
}

bool FrmContri::ControlarCarga() {
    const auto falla = attemptValue(
        failureReport(), [this] { return frmcontri::ControlarCarga(db(), datos(), viejos_); });
    if (!falla)
        return false;
    if (!*falla)
        return true;
    messages().inform((*falla)->aviso);
    enfocar(**falla);
    return false;
}

bool FrmContri::GraboContri() {
    return attempt(failureReport(), [this] { save(); });
}

QString FrmContri::save() {
    razonSocial_->setText(mayusculas(razonSocial_->text()));
    norma_->setText(mayusculas(norma_->text()));
    frmcontri::GraboContri(db(), datos(), agentNumber());
    return nroAgente_->value();
}

void FrmContri::closeEvent(QCloseEvent *event) {
    cerrando_ = true;
    event->accept();
}

} // namespace reten
