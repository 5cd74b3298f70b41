#include "FrmContri.h"

#include "store/Schema.h"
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

FrmContri::FrmContri(const EditorServices &services, const QString &agentNumber,
                     QWidget *parent)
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
    auto label = [&](const QString &caption, QWidget *field, int index) {
        auto *l = new QLabel(caption);
        l->setObjectName(indexed(u"Label1"_s, index));
        l->setBuddy(field);
        grid->addWidget(l, row, 0, Qt::AlignRight);
    };
    auto list = [&](int i, const QStringList &items) {
        auto *combo = new QComboBox;
        combo->setObjectName(indexed(u"Combo1"_s, i));
        combo->addItems(items);
        Combo1_[i] = combo;
        return combo;
    };
    auto text = [&](int i) {
        auto *field = new TextField(30);
        field->setObjectName(indexed(u"Text1"_s, i));
        field->setUpperCaseOnLeave(true);
        Text1_[i] = field;
        return field;
    };
    auto masked = [&](int i, const QString &pattern) {
        auto *field = new MaskedField(pattern);
        field->setObjectName(indexed(u"TDBMask1"_s, i));
        TDBMask1_[i] = field;
        return field;
    };

    label(u"Tipo DDJJ:"_s, list(0, {u"Original"_s, u"Rectificativa"_s}), 0);
    grid->addWidget(Combo1_[0], row++, 1, Qt::AlignLeft);
    label(u"Razón Social ó Apellido y Nombre:"_s, text(0), 1);
    grid->addWidget(Text1_[0], row++, 1, 1, 2);
    label(u"N° de Ag. de Ret. /Per.:"_s, masked(0, u"99999-9"_s), 2);
    grid->addWidget(TDBMask1_[0], row++, 1, Qt::AlignLeft);
    label(u"Exento:"_s, list(1, {u"NO"_s, u"SI"_s}), 3);
    grid->addWidget(Combo1_[1], row++, 1, Qt::AlignLeft);
    label(u"Norma y Nº Exento:"_s, text(1), 4);
    grid->addWidget(Text1_[1], row++, 1, 1, 2);
    label(u"Tipo Contribuyente:"_s, list(2, {u"Sociedad"_s, u"Individual"_s}), 5);
    grid->addWidget(Combo1_[2], row, 1, Qt::AlignLeft);

    auto *opcionesLayout = new QHBoxLayout;
    opciones_ = new QButtonGroup(this);
    const QString captions[] = {u"C.M."_s, u"I.B.L."_s, u"EXENTO"_s};
    for (int i = 0; i < 3; ++i) {
        Option1_[i] = new QRadioButton(captions[i]);
        Option1_[i]->setObjectName(indexed(u"Option1"_s, i));
        opciones_->addButton(Option1_[i], i);
        opcionesLayout->addWidget(Option1_[i]);
    }
    grid->addLayout(opcionesLayout, row++, 2, Qt::AlignLeft);
    label(u"Nº  Ingreso Brutos:"_s, masked(1, u"999-999999-9"_s), 6);
    grid->addWidget(TDBMask1_[1], row++, 1, Qt::AlignLeft);
    label(u"Nº Cuit:"_s, masked(2, u"99-99999999-9"_s), 7);
    grid->addWidget(TDBMask1_[2], row++, 1, Qt::AlignLeft);

    Text1_[1]->setEnabled(false);
    for (MaskedField *field : TDBMask1_)
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(u"0"_s) * 16);
    Text1_[0]->setMinimumWidth(Text1_[0]->fontMetrics().horizontalAdvance(u"W"_s) * 24);

    const QString tips[] = {u"Aceptar los Cambios"_s, u"Volver a la pantalla inicial"_s};
    const QString buttonTexts[] = {u"&Aceptar"_s, u"&Volver"_s};
    const QStyle::StandardPixmap icons[] = {QStyle::SP_DialogApplyButton, QStyle::SP_ArrowBack};
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        Command1_[i] = new QPushButton(style()->standardIcon(icons[i]), buttonTexts[i]);
        Command1_[i]->setObjectName(indexed(u"Command1"_s, i));
        Command1_[i]->setToolTip(tips[i]);
        Command1_[i]->setAutoDefault(false);
        buttons->addWidget(Command1_[i]);
    }

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addSpacing(8);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize); // fixed border

    // Field order, top to bottom.
    QWidget *order[] = {Combo1_[0],   Text1_[0],    TDBMask1_[0], Combo1_[1],  Text1_[1],
                        Combo1_[2],   Option1_[0],  Option1_[1],  Option1_[2], TDBMask1_[1],
                        TDBMask1_[2], Command1_[0], Command1_[1]};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Keys. Enter: next field; in "Exento" it runs voy, in the type list it
    // goes to the CUIT. Esc anywhere closes without saving.
    closeOnEscape({Text1_[0], Text1_[1], TDBMask1_[0], TDBMask1_[1], TDBMask1_[2], Combo1_[0],
                   Combo1_[1], Combo1_[2], Option1_[0], Option1_[1], Option1_[2], Command1_[0],
                   Command1_[1]});
    enterMovesOn({Combo1_[0], Option1_[0], Option1_[1], Option1_[2], Command1_[0], Command1_[1]});
    onKey(Combo1_[1], Qt::Key_Return, [this] { voy(); });
    enterAdvances(Combo1_[2], TDBMask1_[2]);
    Combo1_[1]->installEventFilter(this);

    // The fields of the agent's row that load as they are stored (or through
    // a list's spelling); the rest is decoded in loaded().
    namespace f = schema::contri;
    using frmcontri::mostradoEnLista;
    const auto lista = [](const frmcontri::ListaValores &valores) {
        return [&valores](const QString &guardado) { return mostradoEnLista(valores, guardado); };
    };
    fields().bind(f::tipoddjj, Combo1_[0], lista(frmcontri::listaTipoDdjj()));
    fields().bind(f::razon_social, Text1_[0]);
    fields().bind(f::nro_agente, TDBMask1_[0]);
    fields().bind(f::exento, Combo1_[1], lista(frmcontri::listaExento()));
    fields().bind(f::norma, Text1_[1]);
    fields().bind(f::tipo_cont, Combo1_[2], lista(frmcontri::listaTipoContrib()));
    fields().bind(f::cuit, TDBMask1_[2]);

    connect(opciones_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            Option1_Click(id);
    });
    connect(Command1_[0], &QPushButton::clicked, this, &FrmContri::accept);
    connect(Command1_[1], &QPushButton::clicked, this, &FrmContri::closeEditor);
}

void FrmContri::cargar() {
    Cargado_ = 0;
    viejos_ = {};
    if (agentNumber().isEmpty()) {
        Combo1_[0]->setCurrentText(u"Original"_s);
        Combo1_[1]->setCurrentText(u"NO"_s);
        Combo1_[2]->setCurrentText(u"Sociedad"_s);
    } else if (!loadAgentRow()) {
        return;
    }
    Cargado_ = 1;
    Text1_[0]->setFocus(Qt::OtherFocusReason);
}

void FrmContri::loaded(const Record &row) {
    const frmcontri::AgenteCargado cargado = frmcontri::decodificarAgente(row);
    const frmcontri::DatosAgente &d = cargado.datos;
    Text1_[1]->setEnabled(d.exento == u"SI"_s);
    if (const int opcion = opcionDeRegimen(d.regimen); opcion >= 0) {
        Option1_[opcion]->setChecked(true);
        if (d.regimen != Regimen::Exento)
            TDBMask1_[1]->setValue(d.ingresosBrutos);
    }
    viejos_ = cargado.viejos;
}

void FrmContri::Option1_Click(int index) {
    MaskedField *ib = TDBMask1_[1];
    ib->setEnabled(true);
    ib->setMask(u"9"_s);
    ib->clearValue();
    ib->setMask(frmcontri::mascaraIngresosBrutos(regimenDeOpcion(index)));
    if (index == 2) {
        ib->setEnabled(false);
        if (Cargado_ == 1)
            TDBMask1_[2]->setFocus(Qt::OtherFocusReason);
    } else if (Cargado_ == 1) {
        ib->setFocus(Qt::OtherFocusReason);
    }
}

void FrmContri::voy() {
    if (Combo1_[1]->currentText() != u"SI"_s) {
        Text1_[1]->setEnabled(false);
        Combo1_[2]->setFocus(Qt::OtherFocusReason);
    } else {
        Text1_[1]->setEnabled(true);
        Text1_[1]->setFocus(Qt::OtherFocusReason);
    }
}

bool FrmContri::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Combo1_[1] && event->type() == QEvent::FocusOut && !cerrando_ && Cargado_ == 1) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Opening the list or leaving the window is not leaving the field. The
        // open list takes the focus into its popup (an ordinary focus change).
        const bool listaAbierta = Combo1_[1]->view() && Combo1_[1]->view()->isVisible();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            !listaAbierta)
            voy();
    }
    return QWidget::eventFilter(watched, event);
}

frmcontri::DatosAgente FrmContri::datos() const {
    frmcontri::DatosAgente d;
    d.tipoDdjj = Combo1_[0]->currentText();
    d.razonSocial = Text1_[0]->text();
    d.nroAgente = TDBMask1_[0]->value();
    d.exento = Combo1_[1]->currentText();
    d.norma = Text1_[1]->text();
    d.tipoCont = Combo1_[2]->currentText();
    d.regimen = regimenDeOpcion(opciones_->checkedId());
    d.ingresosBrutos = TDBMask1_[1]->value();
    d.ingresosBrutosMostrado = TDBMask1_[1]->displayText();
    d.cuit = TDBMask1_[2]->value();
    d.cuitMostrado = TDBMask1_[2]->displayText();
    return d;
}

void FrmContri::enfocar(const frmcontri::Falla &falla) {
    QLineEdit *field = nullptr;
    switch (falla.campo) {
    case Campo::Nombre:
        field = Text1_[0];
        break;
    case Campo::NroAgente:
        field = TDBMask1_[0];
        break;
    case Campo::Norma:
        // "SI" without leaving the list (the accept button's access key):
        // the norm it asks for opens as leaving the list would open it.
        Text1_[1]->setEnabled(true);
        field = Text1_[1];
        break;
    case Campo::IngresosBrutos:
        field = TDBMask1_[1];
        break;
    case Campo::Cuit:
        field = TDBMask1_[2];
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
    const auto falla = attemptValue(failureReport(), [this] {
        return frmcontri::ControlarCarga(db(), datos(), viejos_);
    });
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
    Text1_[0]->setText(Text1_[0]->text().toUpper());
    Text1_[1]->setText(Text1_[1]->text().toUpper());
    frmcontri::GraboContri(db(), datos(), agentNumber());
    return TDBMask1_[0]->value();
}

void FrmContri::closeEvent(QCloseEvent *event) {
    cerrando_ = true;
    event->accept();
}

} // namespace reten
