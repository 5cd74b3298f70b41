/*
 * Sets up a GridEditor over rubroII and ties its code field to the Actividades table. The code and
 * the date are bound fields; the description is a label that the overrides clear, fill and read
 * themselves. activityOfCode() resolves what is typed, for Enter, for a row being shown and for
 * check(), and showActivity() puts the result on screen. fieldsToRow() takes the description from
 * that label, so check() refreshes it before accepting. Database reads go through attemptValue(),
 * where an empty result means the read failed.
 */
#include "Actividad_Secundaria.h"

#include "platform/Messages.h"
#include "screens/Busca_act/Busca_act.h"
#include "store/RubroQueries.h"
#include "store/Schema.h"
#include "validation/fields/KeyRules.h"
#include "validation/fields/MaskedField.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace reten {

namespace f = schema::rubroII;
namespace actividades = reference::actividades;

namespace {

const QString attention = u"Atención"_s;
const QString dataError = u"Error de Datos"_s;

GridOptions screenOptions() {
    return {
        .name = u"Actividad_Secundaria"_s,
        .title = u"Actividad Ingresos Brutos"_s,
        .table = tables::rubroII(),
        .columns = {GridColumn::agentNumber(u"Nro Insc"_s, f::NroAgente).withWidth(90),
                    GridColumn::field(u"Cód. Act."_s, f::CodigoActividad).withWidth(80),
                    GridColumn::field(u"Descripción"_s, f::Descripcion).withWidth(420),
                    GridColumn::field(u"Fec de Inicio"_s, f::FecInicio)},
        .orderBy = {f::CodigoActividad},
        .toolTips = {u"Agregar Actividad Secundaria"_s, u"Modificar un Registro de la Grilla"_s,
                     u"Eliminar un Registro de la Grilla"_s, u"Aceptar los Cambios"_s,
                     u"Cancelar los Cambios"_s, u"Volver a la Pantalla Inicial"_s},
        .buttonIndexes = {6, 5, 4, 3, 2, 1},
        .reportsEmptyOnClose = true,
        .deleteQuestion = {u"Está Seguro de Borrar ?"_s, attention, MessageIcon::Exclamation},
        .modifiedRowMissing = Message{u"No existen Códigos de Actividad para Modificar "_s,
                                      attention, MessageIcon::Exclamation},
        .deletedRowMissing = Message{u"No existen Códigos de Actividad para Borrar "_s, attention,
                                     MessageIcon::Exclamation},
    };
}

} // namespace

Actividad_Secundaria::Actividad_Secundaria(const EditorServices &services,
                                           const QString &agentNumber, QWidget *parent)
    : GridEditor(services, agentNumber, screenOptions(), parent) {
    // The fields must exist before start(), since clearFields() and rowToFields() use
    // description_, which is null until buildFields() has run.
    buildFields();
    start();
}

SectionEditor *Actividad_Secundaria::create(const EditorServices &services,
                                            const QString &agentNumber) {
    return new Actividad_Secundaria(services, agentNumber);
}

void Actividad_Secundaria::buildFields() {
    QWidget *area = entryArea();
    code_ = new MaskedField(area);
    code_->setObjectName(u"TDBMask1"_s);
    code_->setMask(u"999999"_s, u' ');
    code_->setMinimumWidth(code_->fontMetrics().horizontalAdvance(u"0"_s) * 10);

    lookupButton_ =
        new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), {}, area);
    lookupButton_->setObjectName(u"Command1_0"_s);
    // Inside a dialog an auto-default button may be pressed by Enter, and Enter in the code field
    // has its own meaning here.
    lookupButton_->setAutoDefault(false);

    startDate_ = new DateField(area);
    startDate_->setObjectName(u"TDBDate1"_s);
    startDate_->setRange(QDate(1850, 1, 1), QDate(2001, 12, 31));
    startDate_->setMinimumWidth(startDate_->fontMetrics().horizontalAdvance(u"0"_s) * 14);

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
    layout->addWidget(caption(u"Actividad Secundaria"_s, code_), 0, 0);
    layout->addWidget(code_, 0, 1);
    layout->addWidget(lookupButton_, 0, 2);
    layout->addWidget(caption(u"Fecha de Inicio "_s, startDate_), 0, 3, Qt::AlignRight);
    layout->addWidget(startDate_, 0, 4);
    layout->addWidget(caption(u"Descripción"_s, description_), 1, 0, Qt::AlignTop);
    layout->addWidget(description_, 1, 1, 1, 5);
    layout->setColumnStretch(5, 1);

    onKey(code_, Qt::Key_Return, [this] { lookUpCode(); });
    // A description shown for another code does not describe the one typed.
    connect(code_, &QLineEdit::textEdited, description_, &QLabel::clear);
    // Cancelling the lookup leaves the focus where it was; only a chosen activity moves it on to
    // the date.
    connect(lookupButton_, &QPushButton::clicked, this, [this] {
        if (openLookup())
            startDate_->setFocus(Qt::OtherFocusReason);
    });
    setMinimumSize(780, 460);

    // Only these two fields are bound. The description has no binding, which is why clearFields(),
    // rowToFields() and fieldsToRow() each add a step for it.
    fields().bind(f::CodigoActividad, code_);
    fields().bind(f::FecInicio, startDate_);
}

// A text of 70 characters is cut to 58 and stored as 59 with the blank; one of 8 is stored as 9,
// and an empty one as a single blank.
QString Actividad_Secundaria::storedDescription(const QString &description) {
    return description.left(58) + u' ';
}

void Actividad_Secundaria::clearFields() {
    GridEditor::clearFields();
    description_->clear();
}

void Actividad_Secundaria::rowToFields(const Record &row) {
    // The base class goes first, because activityOfCode() reads the code from the field and not
    // from the row.
    GridEditor::rowToFields(row);
    // The description shown is the code's activity's.
    bool failed = false;
    if (const std::optional<Row> activityRow = activityOfCode(failed))
        showActivity(activityRow->value(actividades::Codigo).toString(),
                     activityRow->value(actividades::Descripcion).toString());
}

Row Actividad_Secundaria::fieldsToRow() const {
    Row row = GridEditor::fieldsToRow();
    // The label holds the full description; the cut to the stored length happens only here, on the
    // way to the row.
    row[f::Descripcion] = storedDescription(description_->text());
    return row;
}

bool Actividad_Secundaria::fieldsFilled() {
    if (code_->isEmpty()) {
        messages().inform(u"Debe completar el campo Código de Actividad"_s, dataError,
                          MessageIcon::Exclamation);
        return false;
    }
    if (startDate_->dateText().isEmpty()) {
        messages().inform(u"Debe completar el campo Fecha de Alta"_s, dataError,
                          MessageIcon::Exclamation);
        return false;
    }
    return true;
}

// The order decides which message the user sees. A new row with no code is told to fill it in,
// whereas a modified row has its code looked up before the empty fields are considered. Both then
// go through the same test for repeated codes.
bool Actividad_Secundaria::check(const std::optional<StoredRow> &modified) {
    // Adding checks the fields first; modifying, the code first.
    if (!modified && !fieldsFilled())
        return false;
    bool failed = false;
    const std::optional<Row> activityRow = activityOfCode(failed);
    // The failed read has already been reported, so no second message claims that the code does
    // not exist.
    if (failed)
        return false;
    if (!activityRow) {
        messages().inform(
            u"Código de Actividad Inexistente, verifique en la tabla de actividades"_s, attention,
            MessageIcon::Exclamation);
        return false;
    }
    if (modified && !fieldsFilled())
        return false;
    // From here on the code is the one spelled in Actividades, not the text typed; the search for
    // repeats and the field both use it.
    const QString code = activityRow->value(actividades::Codigo).toString();
    // The result has three states: empty when the read failed, otherwise whether the code is
    // repeated. A modified row passes its own id so that it can be told apart from other rows with
    // the same code; a new row has none to pass.
    const std::optional<bool> repeated = attemptValue(failureReport(), [&] {
        return rubros::hasActivity(db(), agentNumber(), code,
                                   modified ? std::optional<qint64>(modified->id) : std::nullopt);
    });
    if (!repeated)
        return false;
    if (*repeated) {
        messages().inform(u"Código de Actividad Existente"_s, attention, MessageIcon::Exclamation);
        return false;
    }
    // What is stored is the activity of the code, whether or not its
    // description was looked up before accepting.
    showActivity(code, activityRow->value(actividades::Descripcion).toString());
    return true;
}

std::optional<Row> Actividad_Secundaria::activityOfCode(bool &failed) {
    const QString code = code_->value();
    // Two optionals are nested here: the outer one is empty when the read failed, the inner one
    // when no activity has the code. The return value merges both cases, and `failed` keeps the
    // difference.
    const auto found = attemptValue(failureReport(), [&] { return rubros::actividad(db(), code); });
    failed = !found.has_value();
    return found ? *found : std::nullopt;
}

// The textEdited signal that clears the description comes only from the user's typing, not from
// text set by the program, so filling in the code here does not wipe the description.
void Actividad_Secundaria::showActivity(const QString &code, const QString &description) {
    code_->setValue(code);
    description_->setText(description);
}

void Actividad_Secundaria::lookUpCode() {
    bool failed = false;
    const std::optional<Row> activityRow = activityOfCode(failed);
    // After a failed read the focus stays on the code, and the lookup does not open as if the code
    // were unknown.
    if (failed)
        return;
    if (activityRow)
        showActivity(activityRow->value(actividades::Codigo).toString(),
                     activityRow->value(actividades::Descripcion).toString());
    else
        openLookup();
    startDate_->setFocus(Qt::TabFocusReason);
}

bool Actividad_Secundaria::openLookup() {
    const std::optional<Busca_act::Activity> chosen =
        Busca_act::choose(db(), failureReport(), this);
    if (!chosen)
        return false;
    // Reached only with a choice made; a cancelled lookup leaves the code and description as they
    // were.
    showActivity(chosen->code, chosen->description);
    return true;
}

} // namespace reten
