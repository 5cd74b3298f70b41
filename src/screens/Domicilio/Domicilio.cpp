#include "Domicilio.h"

#include "platform/Messages.h"
#include "screens/Nomen/Nomen.h"
#include "store/AgentRepository.h"
#include "validation/fields/InputField.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace reten {

using namespace domicilio;

Domicilio::Domicilio(const EditorServices &services, const QString &agentNumber, Tipo tipo,
                     QWidget *parent)
    : FormEditor(services, agentNumber, parent), tipo_(tipo) {
    setObjectName(nombrePantalla(tipo));
    setWindowTitle(tituloPantalla(tipo));
    construir();
    // While loading, the province list does not empty the fields.
    cargando_ = true;
    const bool abierta = loadAgentRow();
    cargando_ = false;
    if (abierta)
        (esFiscal() ? static_cast<QWidget *>(provincia_) : campo(CodigoCalle))
            ->setFocus(Qt::OtherFocusReason);
}

Domicilio::~Domicilio() { cerrando_ = true; }

SectionEditor *Domicilio::crearFiscal(const EditorServices &services, const QString &agentNumber) {
    return new Domicilio(services, agentNumber, Tipo::Fiscal);
}

SectionEditor *Domicilio::crearEspecial(const EditorServices &services,
                                        const QString &agentNumber) {
    return new Domicilio(services, agentNumber, Tipo::Especial);
}

void Domicilio::construir() {
    for (int i = 0; i < CampoCount; ++i) {
        auto *field = new TextField(this);
        field->setObjectName(indexed(u"Text1"_s, i));
        if (const int largo = largoMaximo(tipo_, Campo(i)); largo > 0)
            field->setMaxLength(largo);
        field->setUpperCaseOnLeave(true);
        texto_[i] = field;
    }
    for (int i = 0; i < int(limites_.size()); ++i) {
        auto *field = new TextField(this);
        field->setObjectName(indexed(u"Text2"_s, i));
        field->hide();
        limites_[i] = field;
    }
    campo(Provincia)->hide();
    campo(Numero)->setStreetNumberFilter(true);
    for (Campo locked : {CodigoCalle, NombreCalle, CodigoPostal})
        campo(locked)->setLocked(true);

    auto *grid = new QGridLayout;
    int row = 0;
    auto label = [this](Campo c) {
        auto *l = new QLabel(titulo(c), this);
        l->setObjectName(indexed(u"Label1"_s, c));
        l->setBuddy(campo(c));
        return l;
    };
    auto add = [&](Campo c, int columns = 1) {
        grid->addWidget(label(c), row, 0, Qt::AlignRight);
        grid->addWidget(campo(c), row++, 1, 1, columns);
    };
    const int ancho = fontMetrics().horizontalAdvance(u"W"_s);

    if (esFiscal()) {
        provincia_ = new QComboBox(this);
        provincia_->setObjectName(u"Combo1"_s);
        provincia_->addItems(provincias());
        auto *l = new QLabel(u"Provincia o Cap.Fed"_s, this);
        l->setBuddy(provincia_);
        grid->addWidget(l, row, 0, Qt::AlignRight);
        grid->addWidget(provincia_, row++, 1, 1, 5, Qt::AlignLeft);
    } else {
        // The province of the special address is kept, never shown.
        label(Provincia)->hide();
    }

    lupa_ = new QPushButton(u"..."_s, this);
    lupa_->setObjectName(u"Command2"_s);
    lupa_->setAutoDefault(false);
    lupa_->setFixedWidth(ancho * 2);
    grid->addWidget(label(CodigoCalle), row, 0, Qt::AlignRight);
    auto *codigo = new QHBoxLayout;
    codigo->addWidget(campo(CodigoCalle));
    codigo->addWidget(lupa_);
    codigo->addStretch(1);
    campo(CodigoCalle)->setFixedWidth(ancho * 5);
    grid->addLayout(codigo, row++, 1, 1, 5);
    add(NombreCalle, 5);
    campo(NombreCalle)->setMinimumWidth(ancho * 22);

    // Number, floor and flat on one row.
    grid->addWidget(label(Numero), row, 0, Qt::AlignRight);
    grid->addWidget(campo(Numero), row, 1);
    grid->addWidget(label(Piso), row, 2, Qt::AlignRight);
    grid->addWidget(campo(Piso), row, 3);
    grid->addWidget(label(Departamento), row, 4, Qt::AlignRight);
    grid->addWidget(campo(Departamento), row++, 5);
    for (Campo c : {Numero, Piso, Departamento})
        campo(c)->setFixedWidth(ancho * 4);

    const Campo primero = esFiscal() ? Localidad : CodigoPostal;
    const Campo segundo = esFiscal() ? CodigoPostal : Localidad;
    add(primero, 3);
    add(segundo, 3);
    add(Telefono, 3);
    add(Email, 5);
    campo(CodigoPostal)->setFixedWidth(ancho * 5);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);

    if (esFiscal()) {
        exportar_ = new QFrame(this);
        exportar_->setObjectName(u"Frame1"_s);
        exportar_->setFrameShape(QFrame::StyledPanel);
        auto *pregunta =
            new QLabel(u"¿ Exportar el Domicilio Fiscal al Domicilio  Especial ?"_s, exportar_);
        pregunta->setObjectName(u"Label2"_s);
        opciones_ = new QButtonGroup(this);
        si_ = new QRadioButton(u"Si"_s, exportar_);
        si_->setObjectName(u"Option1_0"_s);
        no_ = new QRadioButton(u"No"_s, exportar_);
        no_->setObjectName(u"Option1_1"_s);
        opciones_->addButton(si_, 0);
        opciones_->addButton(no_, 1);
        auto *fila = new QHBoxLayout(exportar_);
        fila->addWidget(pregunta);
        fila->addSpacing(ancho);
        fila->addWidget(si_);
        fila->addWidget(no_);
        fila->addStretch(1);
        outer->addSpacing(6);
        outer->addWidget(exportar_);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto button = [&](int index, QStyle::StandardPixmap icon, const QString &caption,
                      const QString &tip) {
        auto *b = new QPushButton(style()->standardIcon(icon), caption, this);
        b->setObjectName(indexed(u"Command1"_s, index));
        b->setToolTip(tip);
        // Enter on a focused button presses it.
        b->setAutoDefault(true);
        buttons->addWidget(b);
        return b;
    };
    aceptar_ = button(0, QStyle::SP_DialogApplyButton, u"&Aceptar"_s, u"Aceptar los Cambios"_s);
    borrar_ =
        button(esFiscal() ? 4 : 2, QStyle::SP_TrashIcon, u"&Borrar"_s, textoBotonBorrar(tipo_));
    volver_ = button(1, QStyle::SP_ArrowBack, u"&Volver"_s, u"Volver a la Pantalla Inicial"_s);
    outer->addSpacing(8);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // Field order; the lookup button follows the street code for Tab, while
    // Enter in the street code goes on to the street name.
    QVector<QWidget *> order;
    if (esFiscal())
        order << provincia_;
    order << campo(CodigoCalle) << lupa_ << campo(NombreCalle) << campo(Numero) << campo(Piso)
          << campo(Departamento) << campo(primero) << campo(segundo) << campo(Telefono)
          << campo(Email);
    if (esFiscal())
        order << si_ << no_;
    order << aceptar_ << borrar_ << volver_;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    campo(CodigoCalle)->setNextField(campo(NombreCalle));
    if (esFiscal())
        enterMovesOn({provincia_, si_, no_});

    // The fields load as stored; the fiscal province shows as a list entry.
    for (int i = 0; i < CampoCount; ++i) {
        if (i == Provincia && esFiscal())
            fields().bind(columnas(tipo_)[i], provincia_, &provinciaMostrada);
        else
            fields().bind(columnas(tipo_)[i], campo(Campo(i)));
    }

    campo(Numero)->installEventFilter(this);
    if (esFiscal())
        connect(provincia_, &QComboBox::currentIndexChanged, this, [this] {
            if (!cargando_)
                provinciaElegida();
        });
    connect(lupa_, &QPushButton::clicked, this, &Domicilio::buscarCalle);
    connect(aceptar_, &QPushButton::clicked, this, &Domicilio::accept);
    connect(borrar_, &QPushButton::clicked, this, &Domicilio::borrar);
    connect(volver_, &QPushButton::clicked, this, [this] {
        alturaPendiente_ = false;
        closeEditor();
    });
    configurar();
}

bool Domicilio::capital() const {
    return !esFiscal() || provincia_->currentText() == capitalFederal;
}

void Domicilio::configurar() {
    const bool cf = capital();
    if (esFiscal()) {
        exportar_->setEnabled(cf);
        campo(CodigoCalle)->setEnabled(cf);
        for (Campo c : {NombreCalle, CodigoPostal})
            campo(c)->setLocked(cf);
        campo(Localidad)->setLocked(false);
    } else {
        for (Campo c : {CodigoCalle, NombreCalle, CodigoPostal})
            campo(c)->setLocked(true);
    }
    lupa_->setEnabled(cf);
}

void Domicilio::vaciarCampos() {
    for (TextField *field : texto_)
        field->clear();
    // The range of a street chosen before belongs to that street only.
    for (TextField *field : limites_)
        field->clear();
}

void Domicilio::provinciaElegida() {
    vaciarCampos();
    configurar();
    if (!capital())
        campo(CodigoCalle)->setText(u" "_s);
}

void Domicilio::loaded(const Record &) { configurar(); }

void Domicilio::buscarCalle() {
    // The number is checked against the street chosen now, when it is
    // left again or on accept.
    alturaPendiente_ = false;
    if (const std::optional<Calle> calle = Nomen::elegir(db(), messages(), this))
        asignarCalle(*calle);
    if (!campo(CodigoCalle)->text().isEmpty())
        campo(Numero)->setFocus(Qt::OtherFocusReason);
}

void Domicilio::asignarCalle(const Calle &calle) {
    campo(CodigoCalle)->setText(calle.codigo);
    campo(NombreCalle)->setText(calle.nombre);
    campo(CodigoPostal)->setText(calle.codigoPostal);
    campo(Localidad)->setText(capitalFederal);
    // The special address is always in CAPITAL FEDERAL, and is exported
    // and printed with its province.
    if (!esFiscal())
        campo(Provincia)->setText(capitalFederal);
    limites_[0]->setText(QString::number(calle.desde));
    limites_[1]->setText(QString::number(calle.hasta));
    // A stretch the nomenclator has no postal code for: the user types it.
    campo(CodigoPostal)->setLocked(!calle.codigoPostal.isEmpty());
}

bool Domicilio::verificarAltura() {
    const qint64 desde = valorDeNumero(limites_[0]->text());
    const qint64 hasta = valorDeNumero(limites_[1]->text());
    if (alturaValida(campo(Numero)->text(), desde, hasta))
        return true;
    messages().inform(alturaErronea());
    campo(Numero)->clear();
    campo(Numero)->setFocus(Qt::OtherFocusReason);
    return false;
}

void Domicilio::verificarAlturaPendiente() {
    if (!alturaPendiente_ || cerrando_)
        return;
    alturaPendiente_ = false;
    verificarAltura();
}

bool Domicilio::eventFilter(QObject *watched, QEvent *event) {
    if (watched == campo(Numero) && event->type() == QEvent::FocusOut && !cerrando_) {
        // Leaving the window, or opening a list, is not leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Checked once the focus has moved (and a click has ended), so
            // that its message never interrupts the focus change.
            alturaPendiente_ = true;
            QMetaObject::invokeMethod(this, &Domicilio::verificarAlturaPendiente,
                                      Qt::QueuedConnection);
        }
    }
    return FormEditor::eventFilter(watched, event);
}

bool Domicilio::check() {
    // Accepting leaves the number field: its check comes first.
    alturaPendiente_ = false;
    if (!verificarAltura())
        return false;
    bool completo = true;
    for (Campo c : requeridos)
        completo = completo && !campo(c)->text().isEmpty();
    if (completo)
        return true;
    messages().inform(faltanDatos(tipo_));
    for (Campo c : requeridos) {
        TextField *field = campo(c);
        if (!field->text().isEmpty())
            continue;
        if (c == CodigoCalle && !field->isEnabled())
            continue;
        field->setFocus(Qt::OtherFocusReason);
        break;
    }
    return false;
}

QString Domicilio::save() {
    ColumnValues valores = fields().values();
    if (esFiscal() && si_->isChecked()) {
        // The same ten values as the special address, in the same update.
        const auto &fiscal = columnas(Tipo::Fiscal);
        const auto &especial = columnas(Tipo::Especial);
        const qsizetype propios = valores.size();
        for (qsizetype i = 0; i < propios; ++i) {
            const auto [ordinal, valor] = valores.at(i);
            const auto it = std::find(fiscal.begin(), fiscal.end(), ordinal);
            valores.append({especial[std::size_t(it - fiscal.begin())], valor});
        }
    }
    AgentRepository(db()).update(agentNumber(), valores);
    return agentNumber();
}

void Domicilio::borrar() {
    alturaPendiente_ = false;
    if (!messages().ask(preguntaBorrar(tipo_)))
        return;
    if (!clearColumns(ordinales(tipo_)))
        return;
    if (esFiscal()) {
        cargando_ = true;
        provincia_->setCurrentIndex(0);
        cargando_ = false;
        provinciaElegida();
    } else {
        vaciarCampos();
        loadAgentRow();
    }
}

void Domicilio::closeEvent(QCloseEvent *event) {
    cerrando_ = true;
    alturaPendiente_ = false;
    FormEditor::closeEvent(event);
}

} // namespace reten
