/*
 * Sets up a GridEditor over rubroIII in which the dispositions on offer depend on the regime. The
 * norms are read once into normas_, and filterDispositions() rebuilds the combo box from them
 * whenever the regime changes, a row is shown or the fields are cleared. The combo box shows the
 * norm's text and carries its code as item data; chosenCode() turns the text back into that code
 * for validation and storage. Leaving the combo box looks the code up and shows its description,
 * and check() repeats the lookup before a row is accepted.
 */
#include "Actividad_agente.h"

#include "platform/Messages.h"
#include "store/ReferenceTable.h"
#include "store/RubroQueries.h"
#include "store/Schema.h"
#include "validation/fields/KeyRules.h"
#include "validation/fields/MaskedField.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace reten {

namespace f = schema::rubroIII;
namespace normas = reference::normas;

namespace {

const QString attention = u"Atención"_s;
const QString dataError = u"Error de Datos"_s;

// The disposition takes two columns: Disposición shows the norm's text, which comes through the
// rubros queries used by readRows() and readRow(), and Código shows the code stored in rubroIII.
GridOptions screenOptions() {
    return {
        .name = u"Actividad_agente"_s,
        .title = u"Actividad de Agente de Recaudación"_s,
        .table = tables::rubroIII(),
        .columns = {GridColumn::agentNumber(u"Nro Agente"_s, f::NroAgente).withWidth(80),
                    GridColumn::field(u"Régimen"_s, f::Regimen).withWidth(90),
                    GridColumn::field(u"Disposición"_s, rubros::normaOfRegime).withWidth(100),
                    GridColumn::field(u"Descripción"_s, f::Descripcion).withWidth(300),
                    GridColumn::field(u"Fec Inicio"_s, f::FecInicio),
                    GridColumn::field(u"Criterio Liq"_s, f::CriterioLiq),
                    GridColumn::field(u"Código"_s, f::Disposicion)},
        .orderBy = {f::Regimen},
        .toolTips = {u"Agregar Actividad de Agente de Recaudación"_s,
                     u"Modificar un Registro de la Grilla"_s,
                     u"Eliminar un Registro de la Grilla"_s, u"Aceptar los Cambios"_s,
                     u"Cancelar los Cambios"_s, u"Volver a la Pantalla Inicial"_s},
        .buttonIndexes = {6, 5, 4, 3, 2, 1},
        .deleteQuestion = {u"Está Seguro de Borrar ?"_s, attention, MessageIcon::Exclamation},
        .modifiedRowMissing = Message{u"No existen Códigos de Actividad para Modificar "_s,
                                      attention, MessageIcon::Exclamation},
        .deletedRowMissing = Message{u"No existen Códigos de Actividad para Borrar "_s, attention,
                                     MessageIcon::Exclamation},
    };
}

// A list's stored text as its item spells it (compared in any case); a text
// that is no item as it is.
FieldBindings::ToShown itemSpelling(const QStringList &items) {
    // The list is captured by copy because the caller's lists are local to buildFields(). A stored
    // "RETENCIÓN" is shown as "Retención"; a text that matches no item comes back unchanged.
    return [items](const QString &stored) {
        for (const QString &item : items)
            if (item.compare(stored, Qt::CaseInsensitive) == 0)
                return item;
        return stored;
    };
}

} // namespace

Actividad_agente::Actividad_agente(const EditorServices &services, const QString &agentNumber,
                                   QWidget *parent)
    : GridEditor(services, agentNumber, screenOptions(), parent) {
    // Read before start() because filterDispositions() draws on normas_. If the read fails, the
    // failure is reported and no norms are loaded: the screen still opens, but its list of
    // dispositions stays empty and fieldsFilled() then refuses any row.
    if (const auto read = attemptValue(
            failureReport(), [&] { return ReferenceTable(db(), normas::table()).rows(); }))
        normas_ = *read;
    buildFields();
    start();
}

SectionEditor *Actividad_agente::create(const EditorServices &services,
                                        const QString &agentNumber) {
    return new Actividad_agente(services, agentNumber);
}

void Actividad_agente::buildFields() {
    QWidget *area = entryArea();
    const QStringList regimes{u"Retención"_s, u"Percepción"_s};
    const QStringList criteria{u"Percibido"_s, u"Devengado"_s};
    regime_ = new QComboBox(area);
    regime_->setObjectName(u"Combo1_0"_s);
    regime_->addItems(regimes);

    disposition_ = new QComboBox(area);
    disposition_->setObjectName(u"DBCombo1"_s);
    disposition_->setEditable(true);
    // Typed text must not become an item: it would have no code as its data, and chosenCode()
    // would find it with an empty result.
    disposition_->setInsertPolicy(QComboBox::NoInsert);
    disposition_->setMinimumContentsLength(16);

    startDate_ = new DateField(area);
    startDate_->setObjectName(u"TDBDate1"_s);
    startDate_->setRange(QDate(1800, 1, 1), QDate(2002, 1, 1));
    startDate_->setMinimumWidth(startDate_->fontMetrics().horizontalAdvance(u"0"_s) * 14);

    criterion_ = new QComboBox(area);
    criterion_->setObjectName(u"Combo2"_s);
    criterion_->addItems(criteria);

    description_ = new QLabel(area);
    description_->setObjectName(u"Text1_1"_s);
    description_->setWordWrap(true);
    description_->setFrameShape(QFrame::StyledPanel);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description_->setMinimumHeight(description_->fontMetrics().lineSpacing() * 3);

    auto caption = [area](const QString &text, QWidget *buddy) {
        auto *label = new QLabel(text, area);
        label->setBuddy(buddy);
        return label;
    };
    auto *layout = new QGridLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption(u"Régimen"_s, regime_), 0, 0);
    layout->addWidget(regime_, 0, 1);
    layout->addWidget(caption(u"Disposición Legal"_s, disposition_), 0, 2, Qt::AlignRight);
    layout->addWidget(disposition_, 0, 3);
    layout->addWidget(caption(u"Fec.de Inicio"_s, startDate_), 1, 0);
    layout->addWidget(startDate_, 1, 1, Qt::AlignLeft);
    layout->addWidget(caption(u"Criterio de Liquidación"_s, criterion_), 1, 2, Qt::AlignRight);
    layout->addWidget(criterion_, 1, 3, Qt::AlignLeft);
    layout->addWidget(caption(u"Descripción de la Disposición Legal"_s, description_), 2, 0, 1, 4);
    layout->addWidget(description_, 3, 0, 1, 5);
    layout->setColumnStretch(4, 1);

    // A change of regime offers its dispositions and empties the one chosen.
    connect(regime_, &QComboBox::currentIndexChanged, this, &Actividad_agente::filterDispositions);
    // Needed to notice when the focus leaves the combo box; eventFilter() then starts the check of
    // the disposition.
    disposition_->installEventFilter(this);

    enterAdvances(regime_, disposition_);
    enterAdvances(disposition_, startDate_);
    enterAdvances(criterion_);
    setMinimumSize(900, 500);

    // The disposition and its description are the screen's own: the list
    // depends on the regime.
    fields().bind(f::Regimen, regime_, itemSpelling(regimes));
    fields().bind(f::FecInicio, startDate_);
    fields().bind(f::CriterioLiq, criterion_, itemSpelling(criteria));
}

QVector<StoredRow> Actividad_agente::readRows() const {
    return rubros::regimesWithNorma(db(), agentNumber());
}

std::optional<StoredRow> Actividad_agente::readRow(qint64 id) const {
    return rubros::regimeWithNorma(db(), id);
}

// A norm belongs to a regime by the first letter of its code, in any case: "Retención" offers the
// codes that begin with R, "Percepción" those that begin with P. With no regime chosen, all the
// norms are offered.
void Actividad_agente::filterDispositions() {
    const QString regime = regime_->currentText();
    // Holds back the combo box's signals while the list is half built.
    const QSignalBlocker blocker(disposition_);
    disposition_->clear();
    for (const Row &normRow : std::as_const(normas_)) {
        const QString code = normRow.value(normas::Codigo).toString();
        if (regime.isEmpty() || code.startsWith(regime.left(1), Qt::CaseInsensitive))
            disposition_->addItem(normRow.value(normas::Norma).toString(), code);
    }
    // Adding the first item to an empty combo box makes it current, so the selection has to be
    // taken away again for the user to choose.
    disposition_->setCurrentIndex(-1);
    disposition_->setEditText({});
    description_->clear();
}

void Actividad_agente::clearFields() {
    {
        // Changing the regime would run filterDispositions() through its signal, and leaving it
        // unchanged would not. Blocking the signal and calling the method after the block makes it
        // run once in either case.
        const QSignalBlocker blocker(regime_);
        GridEditor::clearFields();
    }
    filterDispositions();
}

void Actividad_agente::rowToFields(const Record &row) {
    {
        const QSignalBlocker blocker(regime_);
        GridEditor::rowToFields(row);
    }
    // The order matters: the regime must be in place before the list is filtered, and the list
    // before the code is searched. The filter also clears the description, so the stored one is
    // set last.
    filterDispositions();
    // A stored code outside the regime's list gives -1. The combo box is then left empty while the
    // stored description still shows, and fieldsFilled() asks for a disposition before the row can
    // be accepted.
    const int disposition = disposition_->findData(row.text(f::Disposicion));
    disposition_->setCurrentIndex(disposition);
    if (disposition < 0)
        disposition_->setEditText({});
    description_->setText(row.text(f::Descripcion));
}

Row Actividad_agente::fieldsToRow() const {
    Row row = GridEditor::fieldsToRow();
    // Neither value is bound, so both are added here: the code behind the combo box's text and the
    // description as the label shows it.
    row[f::Disposicion] = chosenCode();
    row[f::Descripcion] = description_->text();
    return row;
}

// Returns the code behind the text in the combo box, or an empty string when the text is blank or
// names no item on offer.
QString Actividad_agente::chosenCode() const {
    const QString text = disposition_->currentText().trimmed();
    if (text.isEmpty())
        return {};
    // The current item wins while its text still matches, which keeps the user's pick when two
    // norms share the same text. Typing can leave the index on the earlier item: with "A 10"
    // current and "a 20" typed, the texts differ and the search finds "A 20" in any case.
    int index = disposition_->currentIndex();
    if (index < 0 || disposition_->itemText(index).compare(text, Qt::CaseInsensitive) != 0)
        index = disposition_->findText(text, Qt::MatchFixedString);
    return index >= 0 ? disposition_->itemData(index).toString() : QString();
}

void Actividad_agente::unknownNorma() {
    description_->clear();
    messages().inform(u"Norma o Decreto Inexistente"_s, u"Atención "_s, MessageIcon::Exclamation);
    // Emptied so that the rejected text does not remain as if it were a choice; the focus then
    // returns to the field for another try.
    disposition_->setCurrentIndex(-1);
    disposition_->setEditText({});
    disposition_->setFocus(Qt::OtherFocusReason);
}

void Actividad_agente::leaveDisposition() {
    // A blank disposition is no error at this point, so the user can pass through the field;
    // fieldsFilled() demands it when the row is accepted.
    if (disposition_->currentText().trimmed().isEmpty()) {
        description_->clear();
        return;
    }
    const QString code = chosenCode();
    std::optional<Row> normRow;
    // Text that matches no item has no code, so it goes straight to unknownNorma() without a
    // query.
    if (!code.isEmpty()) {
        const auto found = attemptValue(failureReport(), [&] { return rubros::norma(db(), code); });
        // The failure is already reported, and nothing is known about the norm, so the text typed
        // stays.
        if (!found)
            return;
        normRow = *found;
    }
    if (!normRow) {
        unknownNorma();
        return;
    }
    description_->setText(normRow->value(normas::descripcion_norma).toString());
}

bool Actividad_agente::eventFilter(QObject *watched, QEvent *event) {
    if (watched == disposition_ && event->type() == QEvent::FocusOut && state() == State::Entry) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Opening the list or leaving the window is not leaving the field.
        const bool listOpen = disposition_->view() && disposition_->view()->isVisible();
        // Once the focus has moved: a message shown while it moves would
        // leave the window's focus between the two fields.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !listOpen)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // The state is tested again because the call is queued, and the entry may have
                    // been accepted or cancelled by the time it runs. Having `this` as context
                    // drops the call if the screen is destroyed first.
                    if (state() == State::Entry)
                        leaveDisposition();
                },
                Qt::QueuedConnection);
    }
    // The event is passed on in every case; this filter only observes it.
    return GridEditor::eventFilter(watched, event);
}

// Stops at the first gap and puts the focus there, so the user gets one message at a time.
bool Actividad_agente::fieldsFilled() {
    auto fail = [this](const QString &text, QWidget *field) {
        messages().inform(text, dataError, MessageIcon::Exclamation);
        field->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (regime_->currentIndex() < 0)
        return fail(u"Debe completar Régimen"_s, regime_);
    // Tests the code and not the text, so a typed norm that is not on the list counts as missing.
    if (chosenCode().isEmpty())
        return fail(u"Debe completar la Disposición Legal"_s, disposition_);
    if (startDate_->dateText().isEmpty())
        return fail(u"Debe completar el campo Fecha de Alta"_s, startDate_);
    if (criterion_->currentIndex() < 0)
        return fail(u"Debe completar El Criterio de Liquidación"_s, criterion_);
    return true;
}

bool Actividad_agente::check(const std::optional<StoredRow> &modified) {
    if (!fieldsFilled())
        return false;
    const QString code = chosenCode();
    // The norm is read again from the database, since normas_ dates from the opening of the
    // screen.
    const auto normRow = attemptValue(failureReport(), [&] { return rubros::norma(db(), code); });
    if (!normRow)
        return false;
    // The outer optional was the success of the read; the inner one tells whether the norm exists.
    if (!*normRow) {
        unknownNorma();
        return false;
    }
    // A repeat is judged on regime and code together for this agent. A modified row passes its own
    // id so that it can be told apart from the others.
    const auto repeated = attemptValue(failureReport(), [&] {
        return rubros::hasRegime(db(), agentNumber(), regime_->currentText(), code,
                                 modified ? std::optional<qint64>(modified->id) : std::nullopt);
    });
    if (!repeated)
        return false;
    if (*repeated) {
        messages().inform(u"Código de Actividad Existente"_s, attention, MessageIcon::Exclamation);
        disposition_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The description stored is the chosen disposition's.
    description_->setText((*normRow)->value(normas::descripcion_norma).toString());
    return true;
}

} // namespace reten
