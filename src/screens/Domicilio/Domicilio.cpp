/*
 * Edits one of an agent's two addresses, fiscal or special, with a single form whose kind_ decides
 * the layout, the columns and the rules. The constructor builds and binds the fields and then
 * loads the agent's row. Within the capital, the street comes from the Nomen lookup, which also
 * brings the range of door numbers; elsewhere the user types it. The door number is checked after
 * its field is left and again on accepting, before save() writes the columns. The flags loading_,
 * doorCheckPending_ and closing_ keep loading, focus changes and closing from setting off actions
 * meant for the user's own input.
 */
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

using namespace addresses;

Domicilio::Domicilio(const EditorServices &services, const QString &agentNumber, AddressKind kind,
                     QWidget *parent)
    : FormEditor(services, agentNumber, parent), kind_(kind) {
    setObjectName(screenName(kind));
    setWindowTitle(screenTitle(kind));
    buildFields();
    // While loading, the province list does not empty the fields.
    loading_ = true;
    const bool opened = loadAgentRow();
    loading_ = false;
    // The focus is placed only when the row was loaded. The fiscal form starts at the province,
    // which governs the other fields; the special one has no province list and starts at the
    // street code.
    if (opened)
        (isFiscal() ? static_cast<QWidget *>(province_) : textAt(StreetCodeField))
            ->setFocus(Qt::OtherFocusReason);
}

Domicilio::~Domicilio() { closing_ = true; }

SectionEditor *Domicilio::createFiscal(const EditorServices &services, const QString &agentNumber) {
    return new Domicilio(services, agentNumber, AddressKind::Fiscal);
}

SectionEditor *Domicilio::createSpecial(const EditorServices &services,
                                        const QString &agentNumber) {
    return new Domicilio(services, agentNumber, AddressKind::Special);
}

void Domicilio::buildFields() {
    for (int i = 0; i < AddressFieldCount; ++i) {
        auto *field = new TextField(this);
        field->setObjectName(indexed(u"Text1"_s, i));
        // Only a positive length sets a limit; otherwise the field keeps its default.
        if (const int length = longestText(kind_, AddressField(i)); length > 0)
            field->setMaxLength(length);
        field->setUpperCaseOnLeave(true);
        texts_[i] = field;
    }
    // Two hidden fields keep the lowest and highest door number of the chosen street as text. They
    // are bound to no column, so they stay empty until a street is chosen in this form.
    for (int i = 0; i < int(streetRange_.size()); ++i) {
        auto *field = new TextField(this);
        field->setObjectName(indexed(u"Text2"_s, i));
        field->hide();
        streetRange_[i] = field;
    }
    // The special address keeps its province in this hidden field. The fiscal address binds the
    // province list instead, so there this field is not saved.
    textAt(ProvinceField)->hide();
    textAt(DoorNumberField)->setStreetNumberFilter(true);
    for (AddressField locked : {StreetCodeField, StreetNameField, PostalCodeField})
        textAt(locked)->setLocked(true);

    auto *grid = new QGridLayout;
    int row = 0;
    auto label = [this](AddressField c) {
        auto *l = new QLabel(caption(c), this);
        l->setObjectName(indexed(u"Label1"_s, c));
        l->setBuddy(textAt(c));
        return l;
    };
    // The row number moves on only after the caption and the field are both placed, so each call
    // fills one row.
    auto addField = [&](AddressField c, int columns = 1) {
        grid->addWidget(label(c), row, 0, Qt::AlignRight);
        grid->addWidget(textAt(c), row++, 1, 1, columns);
    };
    const int letter = fontMetrics().horizontalAdvance(u"W"_s);

    if (isFiscal()) {
        province_ = new QComboBox(this);
        province_->setObjectName(u"Combo1"_s);
        province_->addItems(provinces());
        auto *l = new QLabel(u"Provincia o Cap.Fed"_s, this);
        l->setBuddy(province_);
        grid->addWidget(l, row, 0, Qt::AlignRight);
        grid->addWidget(province_, row++, 1, 1, 5, Qt::AlignLeft);
    } else {
        // The province of the special address is kept, never shown.
        label(ProvinceField)->hide();
    }

    lookupButton_ = new QPushButton(u"..."_s, this);
    lookupButton_->setObjectName(u"Command2"_s);
    lookupButton_->setAutoDefault(false);
    lookupButton_->setFixedWidth(letter * 2);
    grid->addWidget(label(StreetCodeField), row, 0, Qt::AlignRight);
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(textAt(StreetCodeField));
    codeRow->addWidget(lookupButton_);
    codeRow->addStretch(1);
    textAt(StreetCodeField)->setFixedWidth(letter * 5);
    grid->addLayout(codeRow, row++, 1, 1, 5);
    addField(StreetNameField, 5);
    textAt(StreetNameField)->setMinimumWidth(letter * 22);

    // Number, floor and flat on one row.
    grid->addWidget(label(DoorNumberField), row, 0, Qt::AlignRight);
    grid->addWidget(textAt(DoorNumberField), row, 1);
    grid->addWidget(label(FloorField), row, 2, Qt::AlignRight);
    grid->addWidget(textAt(FloorField), row, 3);
    grid->addWidget(label(FlatField), row, 4, Qt::AlignRight);
    grid->addWidget(textAt(FlatField), row++, 5);
    for (AddressField c : {DoorNumberField, FloorField, FlatField})
        textAt(c)->setFixedWidth(letter * 4);

    // The fiscal form puts the locality before the postal code and the special form the reverse.
    // The same two names serve the layout and the tab order, which keeps them in step.
    const AddressField firstField = isFiscal() ? LocalityField : PostalCodeField;
    const AddressField secondField = isFiscal() ? PostalCodeField : LocalityField;
    addField(firstField, 3);
    addField(secondField, 3);
    addField(PhoneField, 3);
    addField(EmailField, 5);
    textAt(PostalCodeField)->setFixedWidth(letter * 5);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);

    if (isFiscal()) {
        exportFrame_ = new QFrame(this);
        exportFrame_->setObjectName(u"Frame1"_s);
        exportFrame_->setFrameShape(QFrame::StyledPanel);
        auto *exportQuestion =
            new QLabel(u"¿ Exportar el Domicilio Fiscal al Domicilio  Especial ?"_s, exportFrame_);
        exportQuestion->setObjectName(u"Label2"_s);
        exportOptions_ = new QButtonGroup(this);
        exportYes_ = new QRadioButton(u"Si"_s, exportFrame_);
        exportYes_->setObjectName(u"Option1_0"_s);
        exportNo_ = new QRadioButton(u"No"_s, exportFrame_);
        exportNo_->setObjectName(u"Option1_1"_s);
        exportOptions_->addButton(exportYes_, 0);
        exportOptions_->addButton(exportNo_, 1);
        auto *row = new QHBoxLayout(exportFrame_);
        row->addWidget(exportQuestion);
        row->addSpacing(letter);
        row->addWidget(exportYes_);
        row->addWidget(exportNo_);
        row->addStretch(1);
        outer->addSpacing(6);
        outer->addWidget(exportFrame_);
    }

    buttons_ = addButtonRow(outer, {{FormButton::Accept, 0, u"Aceptar los Cambios"_s},
                                    {FormButton::Delete, isFiscal() ? 4 : 2, deleteToolTip(kind_)},
                                    {FormButton::Back, 1, u"Volver a la Pantalla Inicial"_s}});

    // Field order; the lookup button follows the street code for Tab, while
    // Enter in the street code goes on to the street name.
    QVector<QWidget *> order;
    if (isFiscal())
        order << province_;
    order << textAt(StreetCodeField) << lookupButton_ << textAt(StreetNameField)
          << textAt(DoorNumberField) << textAt(FloorField) << textAt(FlatField)
          << textAt(firstField) << textAt(secondField) << textAt(PhoneField) << textAt(EmailField);
    if (isFiscal())
        order << exportYes_ << exportNo_;
    order << buttons_.acceptButton << buttons_.deleteButton << buttons_.backButton;
    // setTabOrder() links one pair at a time, so the chain is built from each widget and the one
    // before it.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    textAt(StreetCodeField)->setNextField(textAt(StreetNameField));
    if (isFiscal())
        enterMovesOn({province_, exportYes_, exportNo_});

    // The fields load as stored; the fiscal province shows as a list entry.
    for (int i = 0; i < AddressFieldCount; ++i) {
        if (i == ProvinceField && isFiscal())
            fields().bind(columns(kind_)[i], province_, &shownProvince);
        else
            fields().bind(columns(kind_)[i], textAt(AddressField(i)));
    }

    // This is how eventFilter() learns that the door number field loses the focus.
    textAt(DoorNumberField)->installEventFilter(this);
    // Filling the form from the store also changes the list's index. Without the loading_ test,
    // that would empty the fields being loaded.
    if (isFiscal())
        connect(province_, &QComboBox::currentIndexChanged, this, [this] {
            if (!loading_)
                provinceChosen();
        });
    connect(lookupButton_, &QPushButton::clicked, this, &Domicilio::lookUpStreet);
    connect(buttons_.acceptButton, &QPushButton::clicked, this, &Domicilio::accept);
    connect(buttons_.deleteButton, &QPushButton::clicked, this, &Domicilio::erase);
    // Leaving the form drops a door number check still waiting, so the user can go back without
    // correcting the number.
    connect(buttons_.backButton, &QPushButton::clicked, this, [this] {
        doorCheckPending_ = false;
        closeEditor();
    });
    configure();
}

// The special address counts as being in the capital whatever its stored province. The kind must
// be tested first, because province_ is null in the special form.
bool Domicilio::inCapital() const {
    return !isFiscal() || province_->currentText() == capitalFederal;
}

// Within the capital the name and postal code are locked, as the lookup fills them; outside it
// they are open for typing, and the street code, the lookup and the export question are disabled.
// Called after building, after loading and after a change of province.
void Domicilio::configure() {
    const bool cf = inCapital();
    if (isFiscal()) {
        exportFrame_->setEnabled(cf);
        textAt(StreetCodeField)->setEnabled(cf);
        for (AddressField c : {StreetNameField, PostalCodeField})
            textAt(c)->setLocked(cf);
        textAt(LocalityField)->setLocked(false);
    } else {
        for (AddressField c : {StreetCodeField, StreetNameField, PostalCodeField})
            textAt(c)->setLocked(true);
    }
    lookupButton_->setEnabled(cf);
}

void Domicilio::clearAddress() {
    for (TextField *field : texts_)
        field->clear();
    // The range of a street chosen before belongs to that street only.
    for (TextField *field : streetRange_)
        field->clear();
}

// The address is emptied first, since a street of the former province means nothing in the new
// one.
void Domicilio::provinceChosen() {
    clearAddress();
    configure();
    // A single blank is not an empty text, so check() does not count the disabled street code as
    // missing.
    if (!inCapital())
        textAt(StreetCodeField)->setText(u" "_s);
}

// The state set while building was for the list's first entry; the loaded province may need the
// other one.
void Domicilio::loaded(const Record &) { configure(); }

void Domicilio::lookUpStreet() {
    // The number is checked against the street chosen now, when it is
    // left again or on accept.
    doorCheckPending_ = false;
    // Closing the lookup without a choice leaves the address as it was.
    if (const std::optional<Street> chosen = Nomen::choose(db(), messages(), this))
        assignStreet(*chosen);
    // The focus goes on to the number whenever there is a street code, whether chosen now or
    // before.
    if (!textAt(StreetCodeField)->text().isEmpty())
        textAt(DoorNumberField)->setFocus(Qt::OtherFocusReason);
}

// The door number already typed is kept, and is later checked against the range set here.
void Domicilio::assignStreet(const Street &chosen) {
    textAt(StreetCodeField)->setText(chosen.code);
    textAt(StreetNameField)->setText(chosen.name);
    textAt(PostalCodeField)->setText(chosen.postalCode);
    textAt(LocalityField)->setText(capitalFederal);
    // The special address is always in CAPITAL FEDERAL, and is exported
    // and printed with its province.
    if (!isFiscal())
        textAt(ProvinceField)->setText(capitalFederal);
    streetRange_[0]->setText(QString::number(chosen.lowest));
    streetRange_[1]->setText(QString::number(chosen.highest));
    // A stretch the nomenclator has no postal code for: the user types it.
    textAt(PostalCodeField)->setLocked(!chosen.postalCode.isEmpty());
}

// A number that does not fit is removed and the focus returns to its field, so a refused number
// cannot remain on screen.
bool Domicilio::checkDoorNumber() {
    const qint64 lowest = numberValue(streetRange_[0]->text());
    const qint64 highest = numberValue(streetRange_[1]->text());
    if (doorNumberFits(textAt(DoorNumberField)->text(), lowest, highest))
        return true;
    messages().inform(wrongDoorNumber());
    textAt(DoorNumberField)->clear();
    textAt(DoorNumberField)->setFocus(Qt::OtherFocusReason);
    return false;
}

void Domicilio::checkPendingDoorNumber() {
    // Leaving the field twice before the queue runs posts two calls. The first one clears the flag
    // and the second finds nothing to do, so one message at most appears.
    if (!doorCheckPending_ || closing_)
        return;
    doorCheckPending_ = false;
    checkDoorNumber();
}

bool Domicilio::eventFilter(QObject *watched, QEvent *event) {
    if (watched == textAt(DoorNumberField) && event->type() == QEvent::FocusOut && !closing_) {
        // Leaving the window, or opening a list, is not leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Checked once the focus has moved (and a click has ended), so
            // that its message never interrupts the focus change.
            doorCheckPending_ = true;
            QMetaObject::invokeMethod(this, &Domicilio::checkPendingDoorNumber,
                                      Qt::QueuedConnection);
        }
    }
    // The event is only observed and goes on to the base class, so the field still handles its
    // loss of focus.
    return FormEditor::eventFilter(watched, event);
}

bool Domicilio::check() {
    // Accepting leaves the number field: its check comes first.
    doorCheckPending_ = false;
    // Stops here on a wrong number, so the user does not get a second message about missing data.
    if (!checkDoorNumber())
        return false;
    // A first pass finds out whether anything is missing, for one message about all of it; a
    // second pass, after the message, finds the field to give the focus to.
    bool complete = true;
    for (AddressField c : required)
        complete = complete && !textAt(c)->text().isEmpty();
    if (complete)
        return true;
    messages().inform(missingData(kind_));
    for (AddressField c : required) {
        TextField *field = textAt(c);
        if (!field->text().isEmpty())
            continue;
        // Outside the capital the street code is disabled and cannot take the focus, so the search
        // goes on to the next empty field.
        if (c == StreetCodeField && !field->isEnabled())
            continue;
        field->setFocus(Qt::OtherFocusReason);
        break;
    }
    return false;
}

QString Domicilio::save() {
    ColumnValues values = fields().values();
    // The export options exist only in the fiscal form, so the kind must be tested before the
    // button.
    if (isFiscal() && exportYes_->isChecked()) {
        // The same ten values as the special address, in the same update.
        const auto &fiscalColumns = columns(AddressKind::Fiscal);
        const auto &specialColumns = columns(AddressKind::Special);
        // The count is taken before the loop because the loop appends to the same list; testing
        // the growing size would make it run over its own additions.
        const qsizetype ownCount = values.size();
        for (qsizetype i = 0; i < ownCount; ++i) {
            const auto [ordinal, value] = values.at(i);
            // Both column lists hold the fields in the same order, so the position links them: the
            // fiscal column at position 3 gives its value to the special column at position 3.
            // Each fiscal column is found, because the fields were bound from this same list.
            const auto it = std::find(fiscalColumns.begin(), fiscalColumns.end(), ordinal);
            values.append({specialColumns[std::size_t(it - fiscalColumns.begin())], value});
        }
    }
    AgentRepository(db()).update(agentNumber(), values);
    return agentNumber();
}

// The stored columns are cleared before the screen. A refusal or a failure returns early and
// leaves the fields as they are.
void Domicilio::erase() {
    doorCheckPending_ = false;
    if (!messages().ask(deleteQuestion(kind_)))
        return;
    if (!clearColumns(ordinals(kind_)))
        return;
    if (isFiscal()) {
        // The list reports a change only if its index really changes, so it would stay silent when
        // already at the first entry. The signal is therefore held back and provinceChosen() is
        // called directly, which makes it run exactly once.
        loading_ = true;
        province_->setCurrentIndex(0);
        loading_ = false;
        provinceChosen();
    } else {
        // Loading alone would leave the door number range of the erased street, which is bound to
        // no column, so everything is emptied first.
        clearAddress();
        loadAgentRow();
    }
}

void Domicilio::closeEvent(QCloseEvent *event) {
    // Set before the base class handles the event, so that the focus lost while the window closes
    // does not start a door number check.
    closing_ = true;
    doorCheckPending_ = false;
    FormEditor::closeEvent(event);
}

} // namespace reten
