/*
 * Builds the main-data screen, fills it from the agent's row or with defaults, and hands its
 * contents to the maindata functions for checking and saving. Fields that load as stored are bound
 * to columns; the regime and its number are set in loaded(), because the option decides the mask.
 * Checking and saving both read the screen through agentData(), so they see the same values.
 * Cargado_ is 1 once loading has succeeded, and until then the handlers do not move the focus.
 * closing_ likewise silences the focus handling while the window goes away.
 */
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

using maindata::FocusField;
using maindata::GrossIncomeRegime;

namespace {

// The indexes are the button ids given in buildFields. With no option checked the group reports
// -1, which falls to None.
GrossIncomeRegime regimeOfOption(int index) {
    switch (index) {
    case 0:
        return GrossIncomeRegime::CM;
    case 1:
        return GrossIncomeRegime::IBL;
    case 2:
        return GrossIncomeRegime::Exempt;
    default:
        return GrossIncomeRegime::None;
    }
}

// The inverse of regimeOfOption; -1 tells loaded() to leave the options unchecked.
int optionOfRegime(GrossIncomeRegime regime) {
    switch (regime) {
    case GrossIncomeRegime::CM:
        return 0;
    case GrossIncomeRegime::IBL:
        return 1;
    case GrossIncomeRegime::Exempt:
        return 2;
    default:
        return -1;
    }
}

} // namespace

FrmContri::FrmContri(const EditorServices &services, const QString &agentNumber, QWidget *parent)
    : FormEditor(services, agentNumber, parent) {
    setObjectName(u"FrmContri"_s);
    setWindowTitle(maindata::screenTitle);
    // Must come before loadAgent(), which writes into the widgets and depends on the bindings and
    // the option handler connected here.
    buildFields();
    loadAgent();
}

// Covers a window destroyed without a close event: focus changes during the teardown must not run
// voy().
FrmContri::~FrmContri() { closing_ = true; }

SectionEditor *FrmContri::create(const EditorServices &services, const QString &agentNumber) {
    // Created without a parent, so the caller has to take ownership.
    return new FrmContri(services, agentNumber);
}

// Creates the widgets in row order, then the layout, the tab order, the keys, the column bindings
// and the signals. The later steps use the member pointers set by the earlier ones, so the
// sequence matters.
void FrmContri::buildFields() {
    auto *grid = new QGridLayout;
    int row = 0;
    // A caption and its field on the next row; the texts take both columns.
    auto addField = [&]<typename FieldWidget>(const QString &caption, FieldWidget *field,
                                              bool wide = false) {
        auto *l = new QLabel(caption);
        // The label takes its index from the row before addWidget advances it, so inserting a
        // field renumbers the labels below it.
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

    declarationKind_ =
        addField(u"Tipo DDJJ:"_s, list(u"Combo1_0"_s, {u"Original"_s, u"Rectificativa"_s}));
    businessName_ = addField(u"Razón Social ó Apellido y Nombre:"_s, text(u"Text1_0"_s), true);
    agentNumberField_ =
        addField(u"N° de Ag. de Ret. /Per.:"_s, masked(u"TDBMask1_0"_s, u"99999-9"_s));
    exempt_ = addField(u"Exento:"_s, list(u"Combo1_1"_s, {u"NO"_s, u"SI"_s}));
    exemptionNorm_ = addField(u"Norma y Nº Exento:"_s, text(u"Text1_1"_s), true);
    taxpayerKind_ =
        addField(u"Tipo Contribuyente:"_s, list(u"Combo1_2"_s, {u"Sociedad"_s, u"Individual"_s}));

    // The regime options, on the type's row.
    auto *optionsRow = new QHBoxLayout;
    // The ids 0, 1 and 2 passed below are the contract with regimeOfOption and optionOfRegime, and
    // Option1_Click tests for 2 directly.
    regimeOptions_ = new QButtonGroup(this);
    auto option = [&](const QString &caption, int id) {
        auto *radio = new QRadioButton(caption);
        radio->setObjectName(indexed(u"Option1"_s, id));
        regimeOptions_->addButton(radio, id);
        optionsRow->addWidget(radio);
        return radio;
    };
    optionCM_ = option(u"C.M."_s, 0);
    optionIBL_ = option(u"I.B.L."_s, 1);
    optionExempt_ = option(u"EXENTO"_s, 2);
    // addField has already moved on to the next row. After six fields `row` is 6, so row - 1 is 5,
    // the row of the taxpayer type.
    grid->addLayout(optionsRow, row - 1, 2, Qt::AlignLeft);
    // Starts with the C.M. pattern although no option is checked yet; its empty display is one of
    // the two that ControlarCarga recognises as empty. Option1_Click replaces the pattern.
    grossIncomeNumber_ =
        addField(u"Nº  Ingreso Brutos:"_s, masked(u"TDBMask1_1"_s, u"999-999999-9"_s));
    cuit_ = addField(u"Nº Cuit:"_s, masked(u"TDBMask1_2"_s, u"99-99999999-9"_s));

    exemptionNorm_->setEnabled(false);
    for (MaskedField *field : {agentNumberField_, grossIncomeNumber_, cuit_})
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(u"0"_s) * 16);
    businessName_->setMinimumWidth(businessName_->fontMetrics().horizontalAdvance(u"W"_s) * 24);

    // The widgets were created without a parent; installing this layout on the window makes them
    // its children and so gives it ownership.
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    buttons_ = addButtonRow(outer,
                            {{FormButton::Accept, 0, u"Aceptar los Cambios"_s},
                             {FormButton::Back, 1, u"Volver a la pantalla inicial"_s}},
                            false);

    // Field order, top to bottom.
    QWidget *order[] = {declarationKind_,
                        businessName_,
                        agentNumberField_,
                        exempt_,
                        exemptionNorm_,
                        taxpayerKind_,
                        optionCM_,
                        optionIBL_,
                        optionExempt_,
                        grossIncomeNumber_,
                        cuit_,
                        buttons_.acceptButton,
                        buttons_.backButton};
    // Chains each widget to the one before it. This has to follow the layout and addButtonRow,
    // because setTabOrder needs both widgets to exist in the same window.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Keys. Enter: next field; in "Exento" it runs voy, in the type list it
    // goes to the CUIT. Esc anywhere closes without saving.
    closeOnEscape({businessName_, exemptionNorm_, agentNumberField_, grossIncomeNumber_, cuit_,
                   declarationKind_, exempt_, taxpayerKind_, optionCM_, optionIBL_, optionExempt_,
                   buttons_.acceptButton, buttons_.backButton});
    enterMovesOn({declarationKind_, optionCM_, optionIBL_, optionExempt_, buttons_.acceptButton,
                  buttons_.backButton});
    onKey(exempt_, Qt::Key_Return, [this] { voy(); });
    enterAdvances(taxpayerKind_, cuit_);
    // Enter is handled by the key rule above; the filter catches the other ways of leaving the
    // list, such as Tab or a mouse click.
    exempt_->installEventFilter(this);

    // The fields of the agent's row that load as they are stored (or through
    // a list's spelling); the rest is decoded in loaded().
    namespace f = schema::contri;
    using maindata::shownInList;
    const auto listShowing = [](const maindata::ListValues &values) {
        // Captures the list by reference. That holds because the lists passed in are
        // function-local statics; a temporary list would be gone by the time a row loads.
        return [&values](const QString &stored) { return shownInList(values, stored); };
    };
    fields().bind(f::tipoddjj, declarationKind_, listShowing(maindata::declarationKinds()));
    fields().bind(f::razon_social, businessName_);
    fields().bind(f::nro_agente, agentNumberField_);
    fields().bind(f::exento, exempt_, listShowing(maindata::exemptChoices()));
    fields().bind(f::norma, exemptionNorm_);
    fields().bind(f::tipo_cont, taxpayerKind_, listShowing(maindata::taxpayerKinds()));
    fields().bind(f::cuit, cuit_);

    // A change of option emits this signal twice, once for the button that goes off and once for
    // the one that goes on, so the test keeps Option1_Click to one run. Unlike a click signal, it
    // also fires when loaded() checks a button from code.
    connect(regimeOptions_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            Option1_Click(id);
    });
    connect(buttons_.acceptButton, &QPushButton::clicked, this, &FrmContri::accept);
    connect(buttons_.backButton, &QPushButton::clicked, this, &FrmContri::closeEditor);
}

void FrmContri::loadAgent() {
    // Kept at 0 while the fields are filled, so that setting an option does not send the focus to
    // the number or the CUIT.
    Cargado_ = 0;
    // Stays empty for a new agent, which makes the duplicate checks look up the numbers typed.
    previous_ = {};
    if (agentNumber().isEmpty()) {
        declarationKind_->setCurrentText(u"Original"_s);
        exempt_->setCurrentText(u"NO"_s);
        taxpayerKind_->setCurrentText(u"Sociedad"_s);
    } else if (!loadAgentRow()) {
        // Leaves Cargado_ at 0, so the focus handling stays off when the row could not be loaded.
        return;
    }
    Cargado_ = 1;
    businessName_->setFocus(Qt::OtherFocusReason);
}

void FrmContri::loaded(const Record &row) {
    const maindata::LoadedAgent decoded = maindata::decodeAgent(row);
    const maindata::AgentForm &d = decoded.form;
    // Set here because voy(), which otherwise opens or closes the norm, does not run during
    // loading.
    exemptionNorm_->setEnabled(d.exemptChoice == u"SI"_s);
    if (const int option = optionOfRegime(d.regime); option >= 0) {
        // Checking the button runs Option1_Click at once, which empties the number and sets the
        // regime's mask. The stored number therefore has to be written afterwards, or it would be
        // wiped.
        regimeOptions_->button(option)->setChecked(true);
        if (d.regime != GrossIncomeRegime::Exempt)
            grossIncomeNumber_->setValue(d.grossIncomeNumber);
    }
    previous_ = decoded.previous;
}

// Switching regime discards the number typed so far. It is emptied under a one-digit mask before
// the new pattern is set, so no digits of a C.M. number carry over into the shorter local pattern.
void FrmContri::Option1_Click(int index) {
    grossIncomeNumber_->setEnabled(true);
    grossIncomeNumber_->setMask(u"9"_s);
    grossIncomeNumber_->clearValue();
    grossIncomeNumber_->setMask(maindata::grossIncomeMask(regimeOfOption(index)));
    // EXENTO takes no number. The field is left empty under the local pattern, showing
    // "_______-__", which ControlarCarga accepts as empty for an exempt agent.
    if (index == 2) {
        grossIncomeNumber_->setEnabled(false);
        if (Cargado_ == 1)
            cuit_->setFocus(Qt::OtherFocusReason);
    } else if (Cargado_ == 1) {
        grossIncomeNumber_->setFocus(Qt::OtherFocusReason);
    }
}

// Opens or closes the norm according to the list and moves the focus to the next usable field.
// Closing it keeps its text, so agentData() still returns the norm for saving.
void FrmContri::voy() {
    if (exempt_->currentText() != u"SI"_s) {
        exemptionNorm_->setEnabled(false);
        taxpayerKind_->setFocus(Qt::OtherFocusReason);
    } else {
        // Enabled before the focus is set, because a disabled widget cannot take the focus.
        exemptionNorm_->setEnabled(true);
        exemptionNorm_->setFocus(Qt::OtherFocusReason);
    }
}

bool FrmContri::eventFilter(QObject *watched, QEvent *event) {
    if (watched == exempt_ && event->type() == QEvent::FocusOut && !closing_ && Cargado_ == 1) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Opening the list or leaving the window is not leaving the field. The
        // open list takes the focus into its popup (an ordinary focus change).
        const bool listOpen = exempt_->view() && exempt_->view()->isVisible();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !listOpen)
            voy();
    }
    // The event is passed on in every case, so the list still handles its own loss of focus.
    return QWidget::eventFilter(watched, event);
}

maindata::AgentForm FrmContri::agentData() const {
    maindata::AgentForm d;
    // A list value the lists cannot show stays as stored while untouched.
    d.declarationKind = fields().textToSave(declarationKind_);
    // Text fields are read as typed; upper-casing is left to save() and valuesToStore.
    d.businessName = businessName_->text();
    d.agentNumber = agentNumberField_->value();
    d.exemptChoice = fields().textToSave(exempt_);
    d.exemptionNorm = exemptionNorm_->text();
    d.taxpayerKind = fields().textToSave(taxpayerKind_);
    d.regime = regimeOfOption(regimeOptions_->checkedId());
    // Both forms of a masked number are needed: the value feeds the check digits and the database,
    // while the display text shows whether anything was typed at all.
    d.grossIncomeNumber = grossIncomeNumber_->value();
    d.grossIncomeShown = grossIncomeNumber_->displayText();
    d.cuit = cuit_->value();
    d.cuitShown = cuit_->displayText();
    return d;
}

// Translates the field named by a failed check into its widget. With NoField it returns before
// `field`, still null, is used.
void FrmContri::focusFailure(const maindata::CheckFailure &failure) {
    QLineEdit *field = nullptr;
    switch (failure.field) {
    case FocusField::NameField:
        field = businessName_;
        break;
    case FocusField::AgentNumberField:
        field = agentNumberField_;
        break;
    case FocusField::NormField:
        // "SI" without leaving the list (the accept button's access key):
        // the norm it asks for opens as leaving the list would open it.
        exemptionNorm_->setEnabled(true);
        field = exemptionNorm_;
        break;
    case FocusField::GrossIncomeField:
        field = grossIncomeNumber_;
        break;
    case FocusField::CuitField:
        field = cuit_;
        break;
    case FocusField::NoField:
        return;
    }
    if (failure.selectAll)
        select(field);
    else
        field->setFocus(Qt::OtherFocusReason);
}

bool FrmContri::ControlarCarga() {
    // Two results are nested here. No outer value means the check could not be completed, for
    // instance on a database error, and counts as not passed. An outer value holding nullopt means
    // all checks passed; otherwise it holds the failure to show.
    const auto failure = attemptValue(
        failureReport(), [this] { return maindata::ControlarCarga(db(), agentData(), previous_); });
    if (!failure)
        return false;
    if (!*failure)
        return true;
    // The message comes before the focus change, so the user returns from it to the field at
    // fault.
    messages().inform((*failure)->message);
    focusFailure(**failure);
    return false;
}

bool FrmContri::GraboContri() {
    // Turns an error thrown by save() into a reported failure and a false result; the number that
    // save() returns is not needed here.
    return attempt(failureReport(), [this] { save(); });
}

QString FrmContri::save() {
    // Upper-casing on leaving a field does not happen when accept is triggered by its access key,
    // so both texts are converted again before agentData() reads them. The screen then shows what
    // is stored.
    businessName_->setText(upperCased(businessName_->text()));
    exemptionNorm_->setText(upperCased(exemptionNorm_->text()));
    // agentNumber() is the number the screen was opened with and selects the row to update; when
    // it is empty a new row is inserted. The number now in the field may differ, and it is the one
    // returned.
    maindata::GraboContri(db(), agentData(), agentNumber());
    return agentNumberField_->value();
}

void FrmContri::closeEvent(QCloseEvent *event) {
    // Set before the window hides, since the focus then leaves the list and the filter would
    // otherwise run voy(). The event is accepted unconditionally, so entries not yet saved are
    // dropped without a question.
    closing_ = true;
    event->accept();
}

} // namespace reten
