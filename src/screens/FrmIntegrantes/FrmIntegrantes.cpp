/*
 * Builds and runs the entry form for the members of one agent's company, on top of GridEditor,
 * which supplies the grid, the rows and the entry area. The constructor creates the widgets, binds
 * them to rubroIV columns and only then calls start(). From there the bindings connect the fields
 * with a record, and the two lookups write into the same fields a user types in. check() first
 * tests the required fields, then searches the agent's members for the document number, and
 * upper-cases the texts only when both pass. The index enums tie the widget arrays to the column
 * tables, so their orders have to stay in step.
 */
#include "FrmIntegrantes.h"

#include "platform/Messages.h"
#include "screens/Nomen/Nomen.h"
#include "screens/facultades/facultades.h"
#include "store/RubroQueries.h"
#include "store/Schema.h"
#include "validation/EntryText.h"
#include "validation/fields/InputField.h"
#include "validation/fields/KeyRules.h"
#include "validation/fields/NumberField.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace reten {

namespace f = schema::rubroIV;

namespace {

// Written into the locality field by assignStreet(). Its 15 characters fit the 20 that field is
// built with.
const QString capitalFederal = u"CAPITAL FEDERAL"_s;

// Text1 element -> rubroIV column.
constexpr int textColumns[FrmIntegrantes::TextFieldCount] = {
    f::ape_nom,   f::calle,     f::dpto,        f::codpos,
    f::Localidad, f::provincia, f::cargo_ocupa, f::facultad,
};
// TDBNumber1 element -> rubroIV column.
constexpr int numberColumns[FrmIntegrantes::NumberFieldCount] = {f::nro, f::piso, f::nrodoc};

// The columns here are display only and separate from the field bindings: a column added to the
// grid is not editable until buildFields() binds a field to it. Flat and postal code are
// right-aligned like the numbers although they are edited as texts.
GridOptions screenOptions() {
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        .name = u"FrmIntegrantes"_s,
        .title = u"Rubro IV:Integrantes de la Sociedad"_s,
        .table = tables::rubroIV(),
        .columns = {GridColumn::agentNumber(u"Nro Agente"_s, f::nro_exento).withWidth(80),
                    GridColumn::field(u"Apellido y Nombre"_s, f::ape_nom).withWidth(200),
                    GridColumn::field(u"Nombre Calle"_s, f::calle).withWidth(200),
                    GridColumn::field(u"Nro. "_s, f::nro, right).withWidth(55),
                    GridColumn::field(u"P."_s, f::piso, right).withWidth(35),
                    GridColumn::field(u"D."_s, f::dpto, right).withWidth(35),
                    GridColumn::field(u"C. Pos."_s, f::codpos, right).withWidth(60),
                    GridColumn::field(u"Localidad"_s, f::Localidad).withWidth(130),
                    GridColumn::field(u"Provincia"_s, f::provincia).withWidth(130),
                    GridColumn::field(u"Tipo Doc."_s, f::tipodoc).withWidth(70),
                    GridColumn::field(u"Nro. Doc."_s, f::nrodoc, right).withWidth(80),
                    GridColumn::field(u"Cargo"_s, f::cargo_ocupa).withWidth(160),
                    GridColumn::field(u"Facultad"_s, f::facultad)},
        .toolTips = {u"Agregar un Integrante"_s, u"Modificar un Integrante de la Grilla"_s,
                     u"Elilinar un Integrante de la Grilla"_s, u"Aceptar los Cambios"_s,
                     u"Cancelar los Cambios"_s, u"Volver a la Pantalla inicial"_s},
        .buttonIndexes = {1, 2, 3, 4, 5, 6},
        .showsCurrentRow = true,
        .numberedErrors = true,
        .deleteQuestion = {u"Está Seguro de Borrar ?"_s, u"Atención"_s, MessageIcon::Exclamation},
        .deleteQuestionButtons = MessageButtons::OkCancel,
    };
}

} // namespace

// In each pair the first string is what the list shows and the second is the code that gets
// stored, so choosing "Pasaporte" stores "PASAPO". The order matters: the first entry is what a
// cleared form falls back to. The list is built once, on the first call, and the returned
// reference stays valid afterwards.
const QVector<std::pair<QString, QString>> &FrmIntegrantes::documentTypes() {
    static const QVector<std::pair<QString, QString>> types = {
        {u"D.N.I."_s, u"DNI"_s},       {u"Cédula Identidad"_s, u"C IDEN"_s},
        {u"Pasaporte"_s, u"PASAPO"_s}, {u"L.E."_s, u"L.E."_s},
        {u"L.C."_s, u"L.C."_s},
    };
    return types;
}

std::optional<QString> FrmIntegrantes::withFaculty(const QString &faculties, const QString &code) {
    // Trimming serves only the emptiness test. A field holding just blanks is replaced by the
    // code, while other text is kept as it stands, and its outer spaces count towards the length.
    const QString joined = faculties.trimmed().isEmpty() ? code : faculties + u" - "_s + code;
    // The separator takes three characters: 27 characters plus a two-character code give 27 + 3 +
    // 2 = 32 and fit, while 28 give 33 and yield nullopt. The limit also applies to a code that
    // stands alone.
    if (joined.size() > facultiesLength)
        return std::nullopt;
    return joined;
}

FrmIntegrantes::FrmIntegrantes(const EditorServices &services, const QString &agentNumber,
                               QWidget *parent)
    : GridEditor(services, agentNumber, screenOptions(), parent) {
    // Has to run in the constructor body, since it asks the already constructed base for
    // entryArea().
    buildFields();
    // Comes last so that the widgets and bindings exist by then. Called from this constructor
    // rather than the base's, any virtual call it makes reaches the overrides of this class, such
    // as check().
    start();
}

SectionEditor *FrmIntegrantes::create(const EditorServices &services, const QString &agentNumber) {
    // The form is created without a parent, so no Qt parent deletes it unless the caller gives it
    // one or takes ownership itself.
    return new FrmIntegrantes(services, agentNumber);
}

// Works in three stages: create the widgets, lay them out, bind them to columns. Creation order
// sets the Tab order, so moving a newText() or newNumber() call changes the keyboard path even if
// the layout stays the same.
void FrmIntegrantes::buildFields() {
    QWidget *area = entryArea();
    const int digit = fontMetrics().horizontalAdvance(u"0"_s);
    const int letter = fontMetrics().horizontalAdvance(u"W"_s);

    // Built in field order, which is the order of Tab and Enter.
    auto newText = [&](TextIndex t, int length) {
        // The entry area is the Qt parent and deletes the field; texts_ only keeps a plain pointer
        // for access by index.
        auto *field = new TextField(length, area);
        field->setObjectName(indexed(u"Text1"_s, t));
        field->setSelectOnEntry(true);
        field->setUpperCaseOnLeave(true);
        texts_[t] = field;
        return field;
    };
    auto newNumber = [&](NumberIndex n, qint64 maximum, const QString &pattern) {
        auto *field = new NumberField(maximum, pattern, area);
        field->setObjectName(indexed(u"TDBNumber1"_s, n));
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for the digits of the pattern plus three more: the door number, with five places,
        // gets a width of eight digits.
        field->setFixedWidth(digit * (int(pattern.size()) + 3));
        numbers_[n] = field;
        return field;
    };
    auto lookupButton = [&](const QString &name, const QString &tip) {
        auto *lookup =
            new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), {}, area);
        lookup->setObjectName(name);
        lookup->setToolTip(tip);
        // In a QDialog, Enter can press an auto-default button; switching that off keeps Enter
        // from opening a lookup by accident.
        lookup->setAutoDefault(false);
        return lookup;
    };

    newText(NameField, 30);
    newText(StreetField, 30);
    streetButton_ = lookupButton(u"Command1_0"_s, u"Nomenclador de calles Capital Federal"_s);
    // The maximum and the pattern describe the same limit, here five digits, and should be changed
    // together.
    newNumber(DoorField, 99999, u"#####"_s);
    newNumber(FloorField, 99, u"##"_s);
    newText(FlatField, 2)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    newText(PostalCodeField, 5)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    newText(LocalityField, 20);
    newText(ProvinceField, 20);
    documentType_ = new QComboBox(area);
    documentType_->setObjectName(u"Combo1"_s);
    for (const auto &[listText, code] : documentTypes())
        documentType_->addItem(listText, code);
    newNumber(DocumentField, 99999999, u"########"_s);
    newText(PositionField, 30);
    // Uses the same constant as withFaculty(), so typed text and joined codes share one limit.
    newText(FacultiesField, facultiesLength);
    facultyButton_ = lookupButton(u"Command2"_s, u"Tabla General de Facultades"_s);

    textAt(FlatField)->setFixedWidth(digit * 5);
    textAt(PostalCodeField)->setFixedWidth(digit * 8);
    for (TextIndex t : {NameField, StreetField, PositionField})
        textAt(t)->setMinimumWidth(letter * 20);
    for (TextIndex t : {LocalityField, ProvinceField})
        textAt(t)->setMinimumWidth(letter * 13);
    textAt(FacultiesField)->setMinimumWidth(letter * 21);

    auto caption = [area](const QString &text, QWidget *buddy) {
        auto *label = new QLabel(text, area);
        label->setBuddy(buddy);
        return label;
    };
    // The row is created without a parent; the addLayout() call that receives it takes ownership.
    // Stretch 1 gives spare width to the field and leaves the button at its own size.
    auto withButton = [](QWidget *field, QPushButton *button) {
        auto *row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(field, 1);
        row->addWidget(button);
        return row;
    };
    // Columns 0 and 2 hold captions, columns 1 and 3 the inputs. Several short inputs share one
    // cell through a nested row, as door, floor and flat do.
    auto *layout = new QGridLayout(area);
    layout->setContentsMargins(0, 4, 0, 4);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;

    layout->addWidget(caption(u"Apellido y Nombre"_s, textAt(NameField)), 0, 0, right);
    layout->addWidget(textAt(NameField), 0, 1);

    layout->addWidget(caption(u"Domicilio"_s, textAt(StreetField)), 1, 0, right);
    layout->addLayout(withButton(textAt(StreetField), streetButton_), 1, 1);
    auto *doorRow = new QHBoxLayout;
    doorRow->addWidget(numberAt(DoorField));
    doorRow->addSpacing(letter);
    doorRow->addWidget(caption(u"Piso"_s, numberAt(FloorField)));
    doorRow->addWidget(numberAt(FloorField));
    doorRow->addSpacing(letter);
    doorRow->addWidget(caption(u"Dpto"_s, textAt(FlatField)));
    doorRow->addWidget(textAt(FlatField));
    doorRow->addStretch(1);
    layout->addWidget(caption(u"Número"_s, numberAt(DoorField)), 1, 2, right);
    layout->addLayout(doorRow, 1, 3);

    auto *postalRow = new QHBoxLayout;
    postalRow->addWidget(textAt(PostalCodeField));
    postalRow->addSpacing(letter);
    postalRow->addWidget(caption(u"Localidad"_s, textAt(LocalityField)));
    postalRow->addWidget(textAt(LocalityField), 1);
    layout->addWidget(caption(u"C. Postal"_s, textAt(PostalCodeField)), 2, 0, right);
    layout->addLayout(postalRow, 2, 1);
    layout->addWidget(caption(u"Provincia"_s, textAt(ProvinceField)), 2, 2, right);
    layout->addWidget(textAt(ProvinceField), 2, 3);

    auto *documentRow = new QHBoxLayout;
    documentRow->addWidget(documentType_);
    documentRow->addSpacing(letter);
    documentRow->addWidget(caption(u"Número"_s, numberAt(DocumentField)));
    documentRow->addWidget(numberAt(DocumentField));
    documentRow->addStretch(1);
    layout->addWidget(caption(u"Tipo Doc."_s, documentType_), 3, 0, right);
    layout->addLayout(documentRow, 3, 1);

    layout->addWidget(caption(u"Cargo que Ocupa"_s, textAt(PositionField)), 4, 0, right);
    layout->addWidget(textAt(PositionField), 4, 1);
    layout->addWidget(caption(u"Facultades"_s, textAt(FacultiesField)), 4, 2, right);
    layout->addLayout(withButton(textAt(FacultiesField), facultyButton_), 4, 3, left);
    // Spare width is split 3 to 2 between the two input columns; the caption columns get no
    // stretch.
    layout->setColumnStretch(1, 3);
    layout->setColumnStretch(3, 2);

    // Enter in the street goes past the lookup button to the door number.
    textAt(StreetField)->setNextField(numberAt(DoorField));
    enterMovesOn({documentType_});

    // Pairs widget and column purely by index, so textColumns must follow the order of TextIndex.
    // A new enumerator without its column would still compile, because missing array elements are
    // filled with zero.
    for (int t = 0; t < TextFieldCount; ++t)
        fields().bind(textColumns[t], texts_[t]);
    for (int n = 0; n < NumberFieldCount; ++n)
        fields().bind(numberColumns[n], numbers_[n]);
    // An emptied entry shows the first type, and so does a code this screen
    // does not know.
    fields()
        .bind(f::tipodoc, documentType_, FieldBindings::shownFromList(documentTypes(), 0),
              FieldBindings::storedFromList(documentTypes()))
        .clearsTo(documentTypes().constFirst().first);

    connect(streetButton_, &QPushButton::clicked, this, &FrmIntegrantes::lookUpStreet);
    connect(facultyButton_, &QPushButton::clicked, this, &FrmIntegrantes::lookUpFaculty);
    setMinimumSize(940, 560);
}

// Floor, flat, province and document type are not in the table and may stay empty. The conditions
// are computed while the table is built, then scanned in order, so with both street and locality
// empty only the street is reported.
bool FrmIntegrantes::requiredFieldsFilled() {
    auto empty = [this](TextIndex t) { return textAt(t)->text().trimmed().isEmpty(); };
    // An empty number field and a typed 0 are treated alike, both as missing.
    auto zero = [this](NumberIndex n) { return numberAt(n)->value().value_or(0) == 0; };
    const struct {
        bool missing;
        const char16_t *name;
        QWidget *field;
    } required[] = {
        {empty(NameField), u"Nombre y Apellido", textAt(NameField)},
        {empty(StreetField), u"Domicilio", textAt(StreetField)},
        {zero(DoorField), u"N° Puerta", numberAt(DoorField)},
        {empty(PostalCodeField), u"C. Postal", textAt(PostalCodeField)},
        {empty(LocalityField), u"Localidad", textAt(LocalityField)},
        {zero(DocumentField), u"Número Doc.", numberAt(DocumentField)},
        {empty(PositionField), u"Cargo que Ocupa", textAt(PositionField)},
        {empty(FacultiesField), u"Facultad", textAt(FacultiesField)},
    };
    for (const auto &requirement : required) {
        if (!requirement.missing)
            continue;
        messages().inform(u"Debe Completar el Campo: "_s + QString::fromUtf16(requirement.name),
                          u"Atención  "_s, MessageIcon::Exclamation);
        requirement.field->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// Returns true when Accept may go on. A failed lookup gives false just as a duplicate does, so
// nothing is accepted on an unanswered query.
bool FrmIntegrantes::documentIsNew(const std::optional<StoredRow> &modified) {
    // When called through check(), the fallback to 0 does not come into play, since
    // requiredFieldsFilled() has already refused an empty or zero number.
    const qint64 document = numberAt(DocumentField)->value().value_or(0);
    // A member that keeps its number is not looked up again.
    if (modified && modified->record.integer(f::nrodoc) == document)
        return true;
    const auto holder = attemptValue(failureReport(), [&] {
        // When modifying, the row's own id is passed along so that the search can leave that row
        // out; when adding there is no such row and nullopt is passed.
        return rubros::memberWithDocument(db(), agentNumber(), document,
                                          modified ? std::optional<qint64>(modified->id)
                                                   : std::nullopt);
    });
    // Two levels are tested in turn: an empty outer result means the query failed, an empty inner
    // one means that no member holds the number.
    if (!holder)
        return false;
    if (!*holder)
        return true;
    messages().inform(modified ? u"Modificación Rechazada: SOCIO EXISTENTE!!!!"_s
                               : u"      Alta Rechazada: SOCIO EXISTENTE!!!!"_s,
                      u"ERROR "_s, MessageIcon::Exclamation);
    // The grid shows the member that has the number.
    for (int i = 0; i < rows().size(); ++i) {
        // The first dereference reaches the query's answer, the second the row id in it. The
        // position in rows() is used as the model's row, so both must keep the same order. If no
        // row has the id, the grid's current row is left alone.
        if (rows().at(i).id == **holder) {
            const QModelIndex index = grid()->model()->index(i, 0);
            grid()->setCurrentIndex(index);
            grid()->scrollTo(index);
            break;
        }
    }
    textAt(NameField)->setFocus(Qt::OtherFocusReason);
    return false;
}

bool FrmIntegrantes::check(const std::optional<StoredRow> &modified) {
    // The order matters: the required fields come first, so the database is not searched for
    // document number 0. On a refusal the texts stay as typed, because the upper-casing below is
    // not reached.
    if (!requiredFieldsFilled() || !documentIsNew(modified))
        return false;
    // The texts are stored in upper case.
    for (TextField *field : texts_)
        field->setText(upperCased(field->text()));
    return true;
}

void FrmIntegrantes::lookUpStreet() {
    // If no street is chosen, the address and the focus are left as they are.
    if (const std::optional<reten::Street> chosen = Nomen::choose(db(), messages(), this)) {
        assignStreet(*chosen);
        // The door number is the next item of the address that the lookup does not supply.
        numberAt(DoorField)->setFocus(Qt::OtherFocusReason);
    }
}

// Overwrites whatever street, postal code and locality were entered. Door, floor, flat and
// province are not touched.
void FrmIntegrantes::assignStreet(const reten::Street &chosen) {
    textAt(StreetField)->setText(chosen.name);
    textAt(PostalCodeField)->setText(chosen.postalCode);
    textAt(LocalityField)->setText(capitalFederal);
}

void FrmIntegrantes::lookUpFaculty() {
    if (const std::optional<QString> code = facultades::choose(db(), failureReport(), this))
        assignFaculty(*code);
    // Runs whether or not a code was chosen, so another code can be typed or looked up straight
    // away.
    textAt(FacultiesField)->setFocus(Qt::OtherFocusReason);
}

void FrmIntegrantes::assignFaculty(const QString &code) {
    // Works on the field's current text, including anything typed by hand. Codes already present
    // are not compared, so adding "AB" to "AB" gives "AB - AB".
    const std::optional<QString> joined = withFaculty(textAt(FacultiesField)->text(), code);
    if (!joined) {
        messages().inform(u"No se puede agregar la facultad "_s + code +
                              u": el campo Facultades admite hasta "_s +
                              QString::number(facultiesLength) + u" caracteres"_s,
                          u"Atención  "_s, MessageIcon::Exclamation);
        return;
    }
    textAt(FacultiesField)->setText(*joined);
}

} // namespace reten
