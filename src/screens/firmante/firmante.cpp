#include "firmante.h"

#include "platform/Messages.h"
#include "store/AgentRepository.h"
#include "store/Schema.h"
#include "validation/DateRules.h"
#include "validation/EntryText.h"
#include "validation/fields/InputField.h"
#include "validation/fields/MaskedField.h"
#include "validation/fields/MultiLineTextField.h"
#include "validation/fields/Seleccionar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace reten {

namespace f = schema::contri;

firmante::firmante(const EditorServices &services, const QString &agentNumber, QWidget *parent)
    : FormEditor(services, agentNumber, parent) {
    setObjectName(u"firmante"_s);
    setWindowTitle(u"Datos del Firmante"_s);
    construir();
    if (loadAgentRow())
        observaciones_->setFocus(Qt::OtherFocusReason);
}

SectionEditor *firmante::crear(const EditorServices &services, const QString &agentNumber) {
    return new firmante(services, agentNumber);
}

Message firmante::MensajeError(const QString &NombreCampo) {
    return {u"Debe completar el campo: "_s + NombreCampo, u"Atención"_s, MessageIcon::Exclamation};
}

QString firmante::observacionesAGrabar(const QString &texto) {
    return FieldBindings::controlsToBlanks(texto);
}

void firmante::construir() {
    int etiquetas = 0;
    auto label = [&](const QString &caption, QWidget *buddy = nullptr) {
        auto *l = new QLabel(caption);
        l->setObjectName(indexed(u"Label1"_s, etiquetas++));
        if (buddy)
            l->setBuddy(buddy);
        return l;
    };
    auto text = [](int index, int maxLength) {
        auto *field = new TextField(maxLength);
        field->setObjectName(indexed(u"Text1"_s, index));
        field->setUpperCaseOnLeave(true);
        return field;
    };
    observaciones_ = new MultiLineTextField(150);
    observaciones_->setObjectName(u"Text1_0"_s);
    observaciones_->setUpperCaseOnLeave(true);
    nombre_ = text(1, 24);
    caracter_ = text(2, 15);
    lugar_ = text(3, 30);
    fecha_ = new SignatureDateField;
    fecha_->setObjectName(u"TDBMask1"_s);

    const int letra = fontMetrics().horizontalAdvance(u"W"_s);
    observaciones_->setFixedHeight(fontMetrics().lineSpacing() * 4 + 10);
    nombre_->setMinimumWidth(letra * 16);
    caracter_->setMinimumWidth(letra * 11);
    lugar_->setMinimumWidth(letra * 18);
    fecha_->setFixedWidth(fontMetrics().horizontalAdvance(u"0"_s) * 14);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(label(u"Observaciones:"_s, observaciones_));
    outer->addWidget(observaciones_);
    outer->addSpacing(8);
    // The statement the signature confirms, with the fields in its first line.
    auto *primera = new QHBoxLayout;
    primera->addWidget(label(u"El que suscribe"_s, nombre_));
    primera->addWidget(nombre_);
    primera->addWidget(label(u"En su carácter de"_s, caracter_));
    primera->addWidget(caracter_);
    primera->addWidget(label(u", afirma que los datos consignados en este formulario son"_s));
    primera->addStretch();
    outer->addLayout(primera);
    outer->addWidget(label(u"correctos y completos y que se ha confeccionado esta Declaración "
                           u"Jurada sin  omitir  ni  falsear  dato"_s));
    outer->addWidget(label(u"alguno que deba contener, siendo fiel expresión de la verdad."_s));
    outer->addSpacing(8);
    auto *lugarYFecha = new QHBoxLayout;
    lugarYFecha->addWidget(label(u"Lugar:"_s, lugar_));
    lugarYFecha->addWidget(lugar_);
    lugarYFecha->addSpacing(16);
    lugarYFecha->addWidget(label(u"Fecha:"_s, fecha_));
    lugarYFecha->addWidget(fecha_);
    lugarYFecha->addStretch();
    outer->addLayout(lugarYFecha);
    outer->addSpacing(8);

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
    volver_ = button(1, QStyle::SP_ArrowBack, u"&Volver"_s, u"Volver a la pantalla inicial"_s);
    borrar_ = button(2, QStyle::SP_TrashIcon, u"&Borrar"_s, u"Borrar Datos del Firmante"_s);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // Field order; Enter follows it (the remarks take the line break first).
    QWidget *order[] = {observaciones_, nombre_,  caracter_, lugar_,
                        fecha_,         aceptar_, volver_,   borrar_};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Texts are stored upper-cased, with no control character in them.
    const auto texto = [](const QString &shown) {
        return QVariant(FieldBindings::controlsToBlanks(mayusculas(shown)));
    };
    fields().bind(f::observaciones, observaciones_, {}, [](const QString &shown) {
        return QVariant(observacionesAGrabar(mayusculas(shown)));
    });
    fields().bind(f::apenom_firmante, nombre_, {}, texto);
    fields().bind(f::en_caracter_de, caracter_, {}, texto);
    fields().bind(f::lugar, lugar_, {}, texto);
    fields().bind(
        f::fecha_firma, fecha_,
        [](const QString &guardado) {
            QString tecleado;
            for (QChar c : guardado)
                if (c.isDigit())
                    tecleado += c;
            return tecleado;
        },
        [this](const QString &) { return QVariant(fecha_->displayText()); });

    connect(aceptar_, &QPushButton::clicked, this, &firmante::accept);
    connect(volver_, &QPushButton::clicked, this, &firmante::closeEditor);
    connect(borrar_, &QPushButton::clicked, this, &firmante::BORROFIRMANTE);
}

bool firmante::ControlarCarga() {
    observaciones_->setText(mayusculas(observaciones_->text()));
    for (TextField *field : {nombre_, caracter_, lugar_})
        field->setText(mayusculas(field->text()));
    struct Requerido {
        const TextField *campo;
        int elemento; // of Text1
        QString nombre;
    };
    const Requerido requeridos[] = {
        {nombre_, 1, u"Nombre y Apellido"_s},
        {caracter_, 2, u"Caracter del firmante"_s},
        {lugar_, 3, u"Lugar"_s},
    };
    for (const Requerido &r : requeridos) {
        if (r.campo->text().trimmed().isEmpty()) {
            messages().inform(MensajeError(r.nombre));
            SeleccionarTexto(this, r.elemento);
            return false;
        }
    }
    // Six digits typed and not yet left: the date as leaving it shows it.
    fecha_->expandYear();
    if (!informar(messages(), VerificarFecha(fecha_->displayText()))) {
        SeleccionarMascara(this, -1);
        return false;
    }
    return true;
}

FailureReport firmante::failureReport() const {
    return [&messages = messages()](const Error &error) {
        Message mensaje = mensajeDeErrorNumerado(error);
        mensaje.title = u"ERROR "_s;
        messages.inform(mensaje);
    };
}

void firmante::saveFailed() {
    messages().inform(u"      No se puede realizar el alta        "_s, u"Atención "_s,
                      MessageIcon::Exclamation);
}

void firmante::BORROFIRMANTE() {
    if (!clearColumns(
            {f::observaciones, f::apenom_firmante, f::en_caracter_de, f::lugar, f::fecha_firma}))
        return;
    observaciones_->setText(QString());
    for (TextField *field : {nombre_, caracter_, lugar_})
        field->clear();
    fecha_->clearValue();
    volver_->setFocus(Qt::OtherFocusReason);
}

} // namespace reten
