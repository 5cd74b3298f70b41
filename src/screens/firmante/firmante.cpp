/*
 * Lets the user edit the signer's columns of one agent. The constructor builds the widgets, binds
 * each field to its column and then loads the agent's row into them. On accept, ControlarCarga()
 * normalises and checks the fields before the bindings turn their contents into stored values, so
 * both steps apply the same upper-casing. Deleting takes another path: it clears the columns first
 * and the fields after, without going through the check.
 */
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
    // This comes before loadAgentRow(): the bindings are registered here, and remarks_ is null
    // until it has run.
    buildFields();
    if (loadAgentRow())
        remarks_->setFocus(Qt::OtherFocusReason);
}

// The screen is created without a parent, so the host has to place it; closing it deletes it, as
// SectionEditor sets WA_DeleteOnClose.
SectionEditor *firmante::create(const EditorServices &services, const QString &agentNumber) {
    return new firmante(services, agentNumber);
}

Message firmante::MensajeError(const QString &NombreCampo) {
    return {u"Debe completar el campo: "_s + NombreCampo, u"Atención"_s, MessageIcon::Exclamation};
}

QString firmante::remarksToStore(const QString &text) {
    return FieldBindings::controlsToBlanks(text);
}

void firmante::buildFields() {
    // Labels are numbered in the order they are created, from Label1_0 for the remarks to Label1_7
    // for the date. A label added in between shifts the names of all that follow.
    int labels = 0;
    auto label = [&](const QString &caption, QWidget *buddy = nullptr) {
        auto *l = new QLabel(caption);
        l->setObjectName(indexed(u"Label1"_s, labels++));
        if (buddy)
            l->setBuddy(buddy);
        return l;
    };
    // The index becomes part of the object name (Text1_1 to Text1_3) and has to agree with the
    // element numbers listed in ControlarCarga(). Index 0 belongs to the remarks, which are of
    // another type and are named by hand.
    auto text = [](int index, int maxLength) {
        auto *field = new TextField(maxLength);
        field->setObjectName(indexed(u"Text1"_s, index));
        field->setUpperCaseOnLeave(true);
        return field;
    };
    remarks_ = new MultiLineTextField(150);
    remarks_->setObjectName(u"Text1_0"_s);
    remarks_->setUpperCaseOnLeave(true);
    signerName_ = text(1, 24);
    capacity_ = text(2, 15);
    place_ = text(3, 30);
    signatureDate_ = new SignatureDateField;
    signatureDate_->setObjectName(u"TDBMask1"_s);

    // Widths are counted in letters W of the current font, not in characters allowed: the name
    // takes up to 24 characters but is only guaranteed room for 16 W's.
    const int letter = fontMetrics().horizontalAdvance(u"W"_s);
    remarks_->setFixedHeight(fontMetrics().lineSpacing() * 4 + 10);
    signerName_->setMinimumWidth(letter * 16);
    capacity_->setMinimumWidth(letter * 11);
    place_->setMinimumWidth(letter * 18);
    signatureDate_->setFixedWidth(fontMetrics().horizontalAdvance(u"0"_s) * 14);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(label(u"Observaciones:"_s, remarks_));
    outer->addWidget(remarks_);
    outer->addSpacing(8);
    // The statement the signature confirms, with the fields in its first line.
    auto *statementLine = new QHBoxLayout;
    statementLine->addWidget(label(u"El que suscribe"_s, signerName_));
    statementLine->addWidget(signerName_);
    statementLine->addWidget(label(u"En su carácter de"_s, capacity_));
    statementLine->addWidget(capacity_);
    statementLine->addWidget(label(u", afirma que los datos consignados en este formulario son"_s));
    statementLine->addStretch();
    outer->addLayout(statementLine);
    outer->addWidget(label(u"correctos y completos y que se ha confeccionado esta Declaración "
                           u"Jurada sin  omitir  ni  falsear  dato"_s));
    outer->addWidget(label(u"alguno que deba contener, siendo fiel expresión de la verdad."_s));
    outer->addSpacing(8);
    auto *placeAndDate = new QHBoxLayout;
    placeAndDate->addWidget(label(u"Lugar:"_s, place_));
    placeAndDate->addWidget(place_);
    placeAndDate->addSpacing(16);
    placeAndDate->addWidget(label(u"Fecha:"_s, signatureDate_));
    placeAndDate->addWidget(signatureDate_);
    placeAndDate->addStretch();
    outer->addLayout(placeAndDate);
    buttons_ = addButtonRow(outer, {{FormButton::Accept, 0, u"Aceptar los Cambios"_s},
                                    {FormButton::Back, 1, u"Volver a la pantalla inicial"_s},
                                    {FormButton::Delete, 2, u"Borrar Datos del Firmante"_s}});

    // Field order; Enter follows it (the remarks take the line break first).
    QWidget *order[] = {
        remarks_,       signerName_,           capacity_,           place_,
        signatureDate_, buttons_.acceptButton, buttons_.backButton, buttons_.deleteButton};
    // Each call links a widget to the one before it, so the loop starts at 1: eight widgets, seven
    // links.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Texts are stored upper-cased, with no control character in them.
    const auto storedText = [](const QString &shown) {
        return QVariant(FieldBindings::controlsToBlanks(upperCased(shown)));
    };
    // Line breaks do not survive storing: "uno", CR LF, "dos" is written as "UNO", two blanks,
    // "DOS".
    fields().bind(f::observaciones, remarks_, {},
                  [](const QString &shown) { return QVariant(remarksToStore(upperCased(shown))); });
    fields().bind(f::apenom_firmante, signerName_, {}, storedText);
    fields().bind(f::en_caracter_de, capacity_, {}, storedText);
    fields().bind(f::lugar, place_, {}, storedText);
    // The date is bound differently in each direction. Loading hands the field bare digits;
    // writing ignores the text passed in and stores what the field displays, separators included.
    fields().bind(
        f::fecha_firma, signatureDate_,
        [](const QString &stored) {
            // Only the digits are kept, whatever separates them: "05/03/2024" becomes "05032024".
            // An empty stored date gives an empty text.
            QString typed;
            for (QChar c : stored)
                if (c.isDigit())
                    typed += c;
            return typed;
        },
        [this](const QString &) { return QVariant(signatureDate_->displayText()); });

    connect(buttons_.acceptButton, &QPushButton::clicked, this, &firmante::accept);
    connect(buttons_.backButton, &QPushButton::clicked, this, &firmante::closeEditor);
    connect(buttons_.deleteButton, &QPushButton::clicked, this, &firmante::BORROFIRMANTE);
}

// Stops at the first field that fails, tells the user and selects that field, so one attempt
// reports one problem. The remarks are not among the required fields and may stay empty.
bool firmante::ControlarCarga() {
    // The fields upper-case their text on being left; doing it here as well covers one that still
    // has the focus.
    remarks_->setText(upperCased(remarks_->text()));
    for (TextField *field : {signerName_, capacity_, place_})
        field->setText(upperCased(field->text()));
    struct RequiredField {
        const TextField *field;
        int element; // of Text1
        QString name;
    };
    const RequiredField required[] = {
        {signerName_, 1, u"Nombre y Apellido"_s},
        {capacity_, 2, u"Caracter del firmante"_s},
        {place_, 3, u"Lugar"_s},
    };
    for (const RequiredField &r : required) {
        // A text made only of blanks counts as missing. The trimming serves this test alone: the
        // field keeps its outer blanks.
        if (r.field->text().trimmed().isEmpty()) {
            messages().inform(MensajeError(r.name));
            SeleccionarTexto(this, r.element);
            return false;
        }
    }
    // Six digits typed and not yet left: the date as leaving it shows it.
    signatureDate_->expandYear();
    // The check reads the displayed text, the same one the binding writes, so the date checked is
    // the date stored. That is why the year has to be expanded first.
    if (!inform(messages(), VerificarFecha(signatureDate_->displayText()))) {
        SeleccionarMascara(this, -1);
        return false;
    }
    return true;
}

FailureReport firmante::failureReport() const {
    // The report holds a reference to the Messages object and not to the screen, so it can outlive
    // the screen but not that object.
    return [&messages = messages()](const Error &error) {
        Message message = numberedErrorMessage(error);
        message.title = u"ERROR "_s;
        messages.inform(message);
    };
}

void firmante::saveFailed() {
    messages().inform(u"      No se puede realizar el alta        "_s, u"Atención "_s,
                      MessageIcon::Exclamation);
}

void firmante::BORROFIRMANTE() {
    // The columns go first: when clearColumns() gives false, the fields are left untouched and
    // still show the signer's data.
    if (!clearColumns(
            {f::observaciones, f::apenom_firmante, f::en_caracter_de, f::lugar, f::fecha_firma}))
        return;
    remarks_->setText(QString());
    for (TextField *field : {signerName_, capacity_, place_})
        field->clear();
    signatureDate_->clearValue();
    buttons_.backButton->setFocus(Qt::OtherFocusReason);
}

} // namespace reten
