/*
 * Edits the legal-entity columns of one agent's row. Most fields load and save through bindings,
 * but the legal form is chosen by code, so loaded() selects it and save() adds it. The closing day
 * is checked twice: by eventFilter() when the focus leaves it, and again by VerificaCamposVacio()
 * before saving. closing_ turns the first check off while the window closes. Saving also empties
 * the natural-person columns in the same update.
 */
#include "PERJURID.h"

#include "platform/Messages.h"
#include "store/AgentRepository.h"
#include "store/ReferenceTable.h"
#include "store/Schema.h"
#include "validation/DateRules.h"
#include "validation/fields/KeyRules.h"
#include "validation/fields/MaskedField.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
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

// Both ends are included, so the blocks named by their first and last column must be contiguous in
// the schema. If last is below first the list is empty.
QVector<int> columns(int first, int last) {
    QVector<int> list;
    for (int c = first; c <= last; ++c)
        list << c;
    return list;
}

// A registration datum as the field shows it, without the unfilled
// positions at its end.
QString registryText(const MaskedField *field) {
    // Only blanks at the end go: "12" followed by four blanks becomes "12", while blanks before or
    // between characters stay.
    QString text = field->displayText();
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

PERJURID::PERJURID(const EditorServices &services, const QString &agentNumber, QWidget *parent)
    : FormEditor(services, agentNumber, parent) {
    setObjectName(u"PERJURID"_s);
    setWindowTitle(u"Personas Jurídicas / Sociedades de Hecho "_s);
    buildFields();
    // The legal forms must be in the combo box before the agent's row is read, because loaded()
    // looks the stored code up among its items.
    loadLegalForms();
    if (loadAgentRow())
        registrationDate_->setFocus(Qt::OtherFocusReason);
}

PERJURID::~PERJURID() { closing_ = true; }

SectionEditor *PERJURID::create(const EditorServices &services, const QString &agentNumber) {
    return new PERJURID(services, agentNumber);
}

void PERJURID::buildFields() {
    auto *grid = new QGridLayout;
    int labels = 0;
    // The caption above its field.
    auto addField = [&]<typename FieldWidget>(const QString &caption, FieldWidget *field, int row,
                                              int column, int span = 1) {
        auto *label = new QLabel(caption);
        label->setObjectName(indexed(u"Label1"_s, labels++));
        label->setBuddy(field);
        grid->addWidget(label, row, column, 1, span, Qt::AlignLeft | Qt::AlignBottom);
        grid->addWidget(field, row + 1, column, 1, span);
        return field;
    };
    auto newDateField = [](const QString &name) {
        auto *field = new DateField;
        field->setObjectName(name);
        field->setRange(QDate(1851, 1, 1), QDate(2001, 12, 31));
        return field;
    };
    auto masked = [](const QString &name, const QString &pattern, QChar prompt) {
        auto *field = new MaskedField;
        field->setObjectName(name);
        field->setMask(pattern, prompt);
        return field;
    };

    auto *heading = new QLabel(u"Inscripción en  "_s);
    heading->setObjectName(indexed(u"Label1"_s, labels++));
    grid->addWidget(heading, 0, 0, 1, 5);
    registrationDate_ = addField(u"Insp. Gral. de Justicia"_s, newDateField(u"dia_0"_s), 1, 0);
    const QString registryCaptions[] = {u"Número"_s, u"Libro"_s, u"Tomo"_s, u"Folio"_s};
    // Column 0 of this row holds the registration date, so the four registry fields go into
    // columns 1 to 4. The blank prompt makes unfilled positions look like blanks, which
    // registryText() and the check of Número rely on.
    for (int i = 0; i < 4; ++i)
        registry_[i] = addField(registryCaptions[i],
                                masked(indexed(u"mascara"_s, i), u"&&&&&&"_s, u' '), 1, i + 1);
    contractDate_ = addField(u"Contrato Social"_s, newDateField(u"dia_1"_s), 3, 0);
    closingDay_ = addField(u"Cierre de Ejercicio Día/Mes"_s,
                           masked(u"TDBMask1"_s, u"99/99"_s, u'_'), 3, 1, 2);
    legalForm_ = new QComboBox;
    legalForm_->setObjectName(u"DBCombo1"_s);
    addField(u"Naturaleza Jurídica"_s, legalForm_, 5, 0, 3);
    duration_ = addField(u"Duración en Años"_s, masked(u"mascara_4"_s, u"99"_s, u'_'), 5, 3, 2);

    const int digit = fontMetrics().horizontalAdvance(u"0"_s);
    registrationDate_->setMinimumWidth(digit * 14);
    contractDate_->setMinimumWidth(digit * 14);
    for (MaskedField *field : registry_)
        field->setMinimumWidth(digit * 9);
    closingDay_->setMaximumWidth(digit * 9);
    duration_->setMaximumWidth(digit * 6);
    legalForm_->setMinimumWidth(digit * 36);
    legalForm_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    buttons_ = addButtonRow(
        outer, {{FormButton::Accept, 0, u"Aceptar los Cambios"_s},
                {FormButton::Back, 1, u"Volver a la Pantalla Inicial"_s},
                {FormButton::Delete, 2,
                 u"Borrar los Datos de las Personas Jurídicas / Sociedades de Hecho"_s}});

    // Field order; Enter follows it to the accept button.
    QWidget *order[] = {registrationDate_,     registry_[0],        registry_[1],
                        registry_[2],          registry_[3],        contractDate_,
                        closingDay_,           legalForm_,          duration_,
                        buttons_.acceptButton, buttons_.backButton, buttons_.deleteButton};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    registrationDate_->setNextField(registry_[0]);
    // Stops at the third field, since registry_[i + 1] would run past the array for the last one;
    // that one leads to the contract date instead.
    for (int i = 0; i < 3; ++i)
        registry_[i]->setNextField(registry_[i + 1]);
    registry_[3]->setNextField(contractDate_);
    contractDate_->setNextField(closingDay_);
    closingDay_->setNextField(legalForm_);
    enterAdvances(legalForm_, duration_);
    duration_->setNextField(buttons_.acceptButton);
    // Sends the field's events through eventFilter(), which checks the day and month when the
    // focus leaves.
    closingDay_->installEventFilter(this);

    fields().bind(f::fecha_insc, registrationDate_);
    const int registryColumns[] = {f::num_insc, f::libro, f::tomo, f::folio};
    for (int i = 0; i < 4; ++i) {
        MaskedField *field = registry_[i];
        // The pointer is captured by value because the lambda runs after the loop has ended. It
        // ignores the text it is given and reads the field's display text, so that registryText()
        // decides which blanks are stored.
        fields().bind(registryColumns[i], field, {},
                      [field](const QString &) { return QVariant(registryText(field)); });
    }
    fields().bind(f::fecha_contsoc, contractDate_);
    fields().bind(
        f::fecha_cierre_ejer, closingDay_,
        [](const QString &stored) {
            QString typed = stored;
            // The slash belongs to the mask, so only the digits are put in: a stored "30/06" is
            // loaded as "3006" and saved again with its slash through closingText().
            return typed.remove(u'/');
        },
        [this](const QString &) { return QVariant(closingText()); });
    // The legal form is read and written by its code in loaded() and save().
    fields().bind(f::duracion, duration_);

    connect(buttons_.acceptButton, &QPushButton::clicked, this, &PERJURID::graba);
    connect(buttons_.backButton, &QPushButton::clicked, this, &PERJURID::closeEditor);
    connect(buttons_.deleteButton, &QPushButton::clicked, this, &PERJURID::erase);
}

void PERJURID::loadLegalForms() {
    namespace s = reference::sociedades;
    const auto rows =
        attemptValue(failureReport(), [this] { return ReferenceTable(db(), s::table()).rows(); });
    // If the table cannot be read, the list stays empty and no legal form can be chosen. Each item
    // carries its code as text, the form in which loaded() searches for it and save() writes it.
    if (rows)
        for (const Row &row : *rows)
            legalForm_->addItem(row.value(s::descripcion).toString(),
                                row.value(s::codigo).toString());
    // Adding the first item to an empty combo box selects it, so the selection is removed;
    // otherwise the first legal form would look like the user's choice.
    legalForm_->setCurrentIndex(-1);
}

void PERJURID::clearBlock() {
    registrationDate_->setDate(QDate());
    contractDate_->setDate(QDate());
    for (MaskedField *field : registry_)
        field->clearValue();
    closingDay_->clearValue();
    legalForm_->setCurrentIndex(-1);
    duration_->clearValue();
}

void PERJURID::loaded(const Record &row) {
    // fecha_insc alone decides whether the block counts as filled in; without it all the fields
    // are emptied, whatever the other columns hold.
    if (!row.isPresent(f::fecha_insc)) {
        clearBlock();
        return;
    }
    // findData() gives -1 for a code not in the list, which leaves no legal form selected, and
    // VerificaCamposVacio() then asks for one.
    legalForm_->setCurrentIndex(legalForm_->findData(row.text(f::natu_jurid)));
}

QString PERJURID::closingText() const {
    // An untouched field gives an empty string instead of the bare mask, so callers can test for
    // emptiness. A partly filled one is returned with its prompt characters.
    return closingDay_->isEmpty() ? QString() : closingDay_->displayText();
}

void PERJURID::checkClosing() {
    // The result drives three separate steps: an accepted text ends the check, a notice is shown
    // if there is one, and the field is cleared only when asked. The focus goes back after any
    // refusal.
    const CheckResult result = checkDayMonth(closingText());
    if (result.accepted)
        return;
    if (result.notice)
        messages().inform(*result.notice);
    if (result.clearField)
        closingDay_->clearValue();
    // Back to the field once the focus has finished moving away.
    QMetaObject::invokeMethod(
        closingDay_,
        [field = closingDay_] {
            field->setFocus(Qt::OtherFocusReason);
            field->setCursorPosition(0);
        },
        Qt::QueuedConnection);
}

bool PERJURID::eventFilter(QObject *watched, QEvent *event) {
    // Only a visible window that is not closing checks the field, so closing the editor with a
    // wrong day and month does not bring up a message or pull the focus back.
    if (watched == closingDay_ && event->type() == QEvent::FocusOut && !closing_ && isVisible()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window or a popup taking the focus is not leaving the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            checkClosing();
    }
    // The event is passed on in every case, so the check does not keep the field from handling its
    // own loss of focus.
    return FormEditor::eventFilter(watched, event);
}

void PERJURID::closeEvent(QCloseEvent *event) {
    // Must be set before the base class handles the event, because hiding the window can take the
    // focus from closingDay_ and so reach eventFilter().
    closing_ = true;
    FormEditor::closeEvent(event);
}

void PERJURID::fail(const QString &text, QWidget *field) {
    messages().inform(text, attention, MessageIcon::Exclamation);
    field->setFocus(Qt::OtherFocusReason);
    // A masked field takes the correction from its first position on.
    if (auto *masked = qobject_cast<MaskedField *>(field))
        masked->setCursorPosition(0);
}

bool PERJURID::VerificaCamposVacio() {
    // Accepting with the access key is leaving the dates as well.
    registrationDate_->commit();
    contractDate_->commit();
    if (registrationDate_->dateText().isEmpty()) {
        fail(u"Debe completar el campo Insp. Gral. de Justicia"_s, registrationDate_);
        return false;
    }
    // Only the first four of the six positions count, so characters in the fifth and sixth alone
    // still leave Número incomplete.
    if (registry_[0]->displayText().left(4).trimmed().isEmpty()) {
        fail(u"Debe completar el campo Número"_s, registry_[0]);
        return false;
    }
    const QString names[] = {u"Libro"_s, u"Tomo"_s, u"Folio"_s};
    // Starts at 1 because Número has its own check above; names therefore lags by one, and
    // registry_[1] goes with "Libro".
    for (int i = 1; i < 4; ++i) {
        if (registry_[i]->isEmpty()) {
            fail(u"Debe completar el campo "_s + names[i - 1], registry_[i]);
            return false;
        }
    }
    if (contractDate_->dateText().isEmpty()) {
        fail(u"Debe completar el campo Contrato Social"_s, contractDate_);
        return false;
    }
    // Empty, or a day and month that leaving the field refuses.
    if (closingText().isEmpty() || !checkDayMonth(closingText()).accepted) {
        fail(u"Debe completar el campo Cierre de Ejercicio, correctamente"_s, closingDay_);
        return false;
    }
    if (legalForm_->currentIndex() < 0) {
        fail(u"Debe completar el campo Naturaleza Jurídica"_s, legalForm_);
        return false;
    }
    // The second test refuses "0" and "00", which are filled in but give no duration.
    if (duration_->isEmpty() || duration_->value().toInt() == 0) {
        fail(u"El campo Duración en Años está incompleto o es igual 0"_s, duration_);
        return false;
    }
    // Compared last, when both dates are known to be filled in. Equal dates pass; a contract dated
    // one day after the registration is refused.
    if (contractDate_->date() > registrationDate_->date()) {
        fail(u"La fecha de inscripción en I.G.J debe ser mayor o igual a la de Contrato Social"_s,
             registrationDate_);
        return false;
    }
    return true;
}

QString PERJURID::save() {
    // One statement: this block written, the natural-person block emptied.
    ColumnValues values = fields().values();
    // The legal form has no binding, so its code is added by hand. It is stored as the item's
    // data, not its visible description.
    values.append({f::natu_jurid, QVariant(legalForm_->currentData().toString())});
    for (int columna : columns(f::sucesion, f::sexo))
        values.append({columna, QVariant()});
    AgentRepository(db()).update(agentNumber(), values);
    return agentNumber();
}

void PERJURID::erase() {
    if (!messages().ask(u"Está seguro de Borrar ?"_s, u"Verificación"_s, MessageIcon::Exclamation))
        return;
    // If clearing the columns fails, the editor stays open with its fields untouched; they are
    // emptied only after the row has been.
    if (!clearColumns(columns(f::fecha_insc, f::duracion)))
        return;
    clearBlock();
    closeEditor();
}

} // namespace reten
