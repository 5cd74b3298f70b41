/*
 * Edits the natural-person columns of one agent's row. buildFields() creates the widgets and binds
 * each to its column, so loading and saving go through fields() with conversions only where the
 * shown and stored values differ. graba() starts the accept path, in which VerificaCamposVacio()
 * checks the input and save() writes it. Saving also empties the legal-entity columns, so a row
 * does not keep both kinds of data after it.
 */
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

const QString attention = u"Atención "_s;

// Takes every column number from fecha_insc to duracion, both included. The schema must keep the
// legal-entity columns contiguous, because any column numbered between them is emptied by save().
QVector<int> legalEntityBlock() {
    QVector<int> columns;
    for (int c = f::fecha_insc; c <= f::duracion; ++c)
        columns << c;
    return columns;
}

} // namespace

// The list is built once and shared. Its order is that of the combo box, and both conversions in
// buildFields() search it, so a new type needs only a new pair here.
const QVector<std::pair<QString, QString>> &PERFISICA::documentTypes() {
    static const QVector<std::pair<QString, QString>> types = {
        {u"D.N.I."_s, u"DNI"_s},       {u"Cédula de Identidad"_s, u"C IDEN"_s},
        {u"Pasaporte"_s, u"PASAPO"_s}, {u"L.C"_s, u"L.C"_s},
        {u"L.E."_s, u"L.E."_s},
    };
    return types;
}

PERFISICA::PERFISICA(const EditorServices &services, const QString &agentNumber, QWidget *parent)
    : FormEditor(services, agentNumber, parent) {
    setObjectName(u"PERFISICA"_s);
    setWindowTitle(u"Personas Físicas"_s);
    // The widgets must exist before showNewPerson() and loadAgentRow() touch them. Loading belongs
    // in this constructor because during the base constructor a virtual call could not yet reach
    // loaded() of this class.
    buildFields();
    showNewPerson();
    if (loadAgentRow())
        undividedEstate_->setFocus(Qt::OtherFocusReason);
}

SectionEditor *PERFISICA::create(const EditorServices &services, const QString &agentNumber) {
    return new PERFISICA(services, agentNumber);
}

void PERFISICA::buildFields() {
    auto *grid = new QGridLayout;
    int row = 0;
    // Puts the caption and its field on one grid row; row also numbers the label and is advanced
    // only when the field is added. Returning the field with its own type lets the result go
    // straight into a member.
    auto addField = [&]<typename FieldWidget>(const QString &caption, FieldWidget *field) {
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
    QStringList types;
    for (const auto &[text, code] : documentTypes())
        types << text;

    undividedEstate_ = addField(u"Sucesión Indivisa"_s, list(u"Combo1_0"_s, {u"Si"_s, u"No"_s}));
    documentType_ = addField(u"Tipo de Documento"_s, list(u"Combo1_1"_s, types));
    documentNumber_ = addField(u"Nº de Documento"_s, new MaskedField(u"99999999"_s));
    documentNumber_->setObjectName(u"mascara"_s);
    birthDate_ = addField(u"Fecha de Nacimiento"_s, new DateField);
    birthDate_->setObjectName(u"dia"_s);
    birthDate_->setRange(QDate(1900, 1, 1), QDate(2001, 1, 1));
    nationality_ = addField(u"Nacionalidad"_s, new TextField(15));
    nationality_->setObjectName(u"Text2"_s);
    maritalStatus_ =
        addField(u"Estado Civil"_s, list(u"Combo1_2"_s, {u"Casado"_s, u"Soltero"_s, u"Viudo"_s,
                                                         u"Separado"_s, u"Divorciado"_s}));
    sex_ = addField(u"Sexo"_s, list(u"Combo1_3"_s, {u"Femenino"_s, u"Masculino"_s}));

    const int digit = fontMetrics().horizontalAdvance(u"0"_s);
    // The cast gives both list elements the same pointer type, which the braced list needs.
    for (MaskedField *field : {documentNumber_, static_cast<MaskedField *>(birthDate_)})
        field->setMinimumWidth(digit * 14);
    nationality_->setMinimumWidth(fontMetrics().horizontalAdvance(u"W"_s) * 12);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    buttons_ =
        addButtonRow(outer, {{FormButton::Accept, 0, u"Aceptar los Cambios"_s},
                             {FormButton::Back, 1, u"Volver a la Pantalla Inicial"_s},
                             {FormButton::Delete, 2, u"Borrar los Datos de Personas Fisicas"_s}});

    // Field order; Enter follows it to the accept button.
    QWidget *order[] = {undividedEstate_,
                        documentType_,
                        documentNumber_,
                        birthDate_,
                        nationality_,
                        maritalStatus_,
                        sex_,
                        buttons_.acceptButton,
                        buttons_.backButton,
                        buttons_.deleteButton};
    // Each call links one pair, so the calls must run in array order to form a single chain.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The Enter order is set separately from the tab order above, by enterAdvances() for combo
    // boxes and setNextField() for the other fields. A field added to one must be added to the
    // other.
    enterAdvances(undividedEstate_, documentType_);
    enterAdvances(documentType_, documentNumber_);
    documentNumber_->setNextField(birthDate_);
    birthDate_->setNextField(nationality_);
    nationality_->setNextField(maritalStatus_);
    enterAdvances(maritalStatus_, sex_);
    enterAdvances(sex_, buttons_.acceptButton);

    fields().bind(f::sucesion, undividedEstate_);
    // The screen shows the long text and the row holds the code: "DNI" is shown as "D.N.I." and
    // written back as "DNI". Both directions need an exact match.
    fields().bind(
        f::tipodoc, documentType_,
        [](const QString &code) {
            for (const auto &[text, stored] : documentTypes())
                if (stored == code)
                    return text;
            return QString(); // an unknown code: no choice
        },
        [](const QString &text) {
            for (const auto &[shown, code] : documentTypes())
                if (shown == text)
                    return QVariant(code);
            // A text outside the list is stored as an empty code.
            return QVariant(QString());
        });
    fields().bind(f::nrodoc, documentNumber_);
    fields().bind(f::fechanac, birthDate_);
    // The empty third argument gives no conversion for loading; only the text to be stored has its
    // control characters turned into blanks.
    fields().bind(f::nacionalidad, nationality_, {}, [](const QString &text) {
        return QVariant(FieldBindings::controlsToBlanks(text));
    });
    fields().bind(f::est_civil, maritalStatus_);
    fields().bind(f::sexo, sex_);

    connect(buttons_.acceptButton, &QPushButton::clicked, this, &PERFISICA::graba);
    connect(buttons_.backButton, &QPushButton::clicked, this, &PERFISICA::closeEditor);
    connect(buttons_.deleteButton, &QPushButton::clicked, this, &PERFISICA::erase);
}

// The texts must equal items added in buildFields(), because setCurrentText() on a combo box that
// is not editable selects only a matching item.
void PERFISICA::showNewPerson() {
    undividedEstate_->setCurrentText(u"No"_s);
    documentType_->setCurrentText(u"D.N.I."_s);
    maritalStatus_->setCurrentText(u"Casado"_s);
    sex_->setCurrentText(u"Masculino"_s);
    documentNumber_->clearValue();
    birthDate_->setDate(QDate());
    nationality_->clear();
}

void PERFISICA::loaded(const Record &row) {
    // sucesion alone decides whether the block counts as filled in. Without it the defaults
    // replace whatever the other columns put into the fields.
    if (!row.isPresent(f::sucesion))
        showNewPerson();
}

void PERFISICA::fail(const QString &text, QWidget *field) {
    messages().inform(text, attention, MessageIcon::Exclamation);
    field->setFocus(Qt::OtherFocusReason);
    // A masked field takes the correction from its first position on.
    if (auto *masked = qobject_cast<MaskedField *>(field))
        masked->setCursorPosition(0);
}

// Stops at the first incomplete field, so one attempt shows one message and the focus lands on the
// field it names.
bool PERFISICA::VerificaCamposVacio() {
    // Accepting with the access key is leaving the date as well.
    birthDate_->commit();
    if (documentNumber_->isEmpty()) {
        fail(u"Debe completar el campo Nro. de Documento"_s, documentNumber_);
        return false;
    }
    if (birthDate_->dateText().isEmpty()) {
        fail(u"Debe completar el campo Fecha de Nacimiento"_s, birthDate_);
        return false;
    }
    // Trimming makes a nationality of blanks alone count as empty.
    if (nationality_->text().trimmed().isEmpty()) {
        fail(u"Debe completar el campo Nacionalidad"_s, nationality_);
        return false;
    }
    return true;
}

QString PERFISICA::save() {
    // One statement: this block written, the legal-entity block emptied.
    ColumnValues values = fields().values();
    // An empty QVariant goes in for each legal-entity column, after the values of the bound
    // fields.
    for (int column : legalEntityBlock())
        values.append({column, QVariant()});
    AgentRepository(db()).update(agentNumber(), values);
    return agentNumber();
}

void PERFISICA::erase() {
    if (!messages().ask(u"Está seguro de borrar ?"_s, u"Atención"_s, MessageIcon::Exclamation))
        return;
    QVector<int> columns;
    // The range must cover all the columns bound in buildFields(), so it relies on their numbers
    // lying between sucesion and sexo.
    for (int c = f::sucesion; c <= f::sexo; ++c)
        columns << c;
    // The editor closes only when the columns were cleared; otherwise it stays open.
    if (clearColumns(columns))
        closeEditor();
}

} // namespace reten
