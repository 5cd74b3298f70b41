/*
 * Runs the entry form and grid for the agent's lines, in which a line is checked, added or deleted
 * but not modified. buildFields() creates the widgets and binds each to its column, so that
 * GridEditor can move values between them and the store. A new line passes ControlarCuota() first
 * and then the search for a repeated line in check(). The two totals live in totals_:
 * actualiza_label2() reads them from the store, rowChanged() adjusts them line by line, and both
 * end in showTotals().
 */
#include "AnexoI.h"

#include "platform/Messages.h"
#include "platform/RegionalSettings.h"
#include "store/Schema.h"
#include "validation/Importes.h"
#include "validation/fields/AmountField.h"
#include "validation/fields/KeyRules.h"
#include "validation/fields/MaskedField.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtNumeric>

using namespace Qt::StringLiterals;

namespace reten {

namespace f = schema::anexo1;

namespace {

const QString attention = u"Atención"_s;
const QString dataError = u"Error de Datos"_s;
// Steps 1 to 5 write "Completar", steps 7 and 8 "completar".
const QString missingData = u"Faltan Completar Datos"_s;
const QString missingDataLower = u"Faltan completar Datos"_s;

// Both ends count: between(12, 1, 12) holds and between(13, 1, 12) does not.
bool between(int n, int lowest, int highest) { return n >= lowest && n <= highest; }

// The regional settings come in as a parameter because the options are built before the GridEditor
// base exists, when regional() cannot be called yet. The amount columns take their number format
// from them.
GridOptions screenOptions(const RegionalSettings &regional) {
    return {
        .name = u"AnexoI"_s,
        .title = u"Anexo I "_s,
        .table = tables::anexo1(),
        .columns =
            {GridColumn::agentNumber(u"Nro Agente"_s, f::NroAgente).withWidth(85),
             GridColumn::field(u"  Cuota"_s, f::Cuota).withWidth(60),
             GridColumn::field(u"   Año"_s, f::Anio).withWidth(60),
             GridColumn::amount(u"Imp Ret/Perc"_s, f::ImpRetPerc, regional).withWidth(130),
             GridColumn::field(u"Fec Pres DDJJ"_s, f::FecPresDDJJ).withWidth(105),
             GridColumn::field(u"Ori/Rec"_s, f::OriRec).withWidth(60),
             GridColumn::amount(u"Imp Depositado"_s, f::ImpDepositado, regional).withWidth(130),
             GridColumn::field(u"Fec Deposito"_s, f::FecDeposito).withWidth(105),
             GridColumn::field(u"Tipo"_s, f::tipo)},
        .orderBy = {f::Anio, f::Cuota},
        .toolTips = {u"Agregar una Cuota"_s, QString(), u"Eliminar una Cuota"_s, u"Aceptar"_s,
                     u"Cancelar"_s, u"Volver a la Pantalla Inicial"_s},
        .buttonIndexes = {6, 5, 4, 3, 2, 1},
        .modifiesRows = false,
        .focusAddAfterAccept = true,
        .reportsEmptyOnClose = true,
        .deleteQuestion = {u"Está Seguro de Borrar la Cuota ?"_s, attention,
                           MessageIcon::Exclamation},
        .deletedRowMissing = Message{u"No existen Códigos de Actividad para Borrar "_s, attention,
                                     MessageIcon::Exclamation},
    };
}

} // namespace

AnexoI::AnexoI(const EditorServices &services, const QString &agentNumber, QWidget *parent)
    : GridEditor(services, agentNumber, screenOptions(regionalOf(services)), parent) {
    // The widgets and their bindings must exist before start(), so this order has to stay.
    buildFields();
    start();
}

SectionEditor *AnexoI::create(const EditorServices &services, const QString &agentNumber) {
    return new AnexoI(services, agentNumber);
}

void AnexoI::buildFields() {
    QWidget *area = entryArea();
    const int digit = fontMetrics().horizontalAdvance(u"0"_s);
    const NumericSeparators separators = regional().separators();

    // The mask takes up to two digits; a single one is completed later by ControlarCuota().
    instalment_ = new MaskedField(u"99"_s, area);
    instalment_->setObjectName(u"TDBMask1_0"_s);
    instalment_->setMinimumWidth(digit * 5);

    year_ = new MaskedField(u"9999"_s, area);
    year_->setObjectName(u"TDBMask1_1"_s);
    year_->setMinimumWidth(digit * 7);

    // Both amount fields share the separators read above, so that they are typed with the same
    // decimal and thousands signs.
    const auto newAmountField = [&](const QString &name) {
        auto *field = new AmountField(area);
        field->setObjectName(name);
        field->setSeparators(separators);
        field->setMinimumWidth(digit * 17);
        return field;
    };
    const auto newDateField = [&](const QString &name) {
        auto *field = new DateField(area);
        field->setObjectName(name);
        // The range covers exactly the three years that ControlarCuota() accepts, 1999 to 2001,
        // for the filing date and the deposit date alike.
        field->setRange(QDate(1999, 1, 1), QDate(2001, 12, 31));
        field->setMinimumWidth(digit * 13);
        return field;
    };
    withheldAmount_ = newAmountField(u"TDBNumber1_0"_s);
    filingDate_ = newDateField(u"TDBDate1_0"_s);

    filingMark_ = new MaskedField(u"A"_s, area);
    filingMark_->setObjectName(u"TDBMask1_3"_s);
    filingMark_->setMinimumWidth(digit * 4);

    depositedAmount_ = newAmountField(u"TDBNumber1_1"_s);
    depositDate_ = newDateField(u"TDBDate1_1"_s);

    kind_ = new QComboBox(area);
    kind_->setObjectName(u"Combo1"_s);
    // The text of the chosen entry itself is what check() compares with the stored "Tipo", so
    // rewording an entry would stop it from matching lines already stored.
    kind_->addItems({u"Retención"_s, u"Percepción"_s});
    kind_->setCurrentIndex(0);

    // Builds a titled frame with its total label inside. The label is handed back through the
    // reference to the member pointer, while the frame is the return value.
    const auto totalFrame = [area](const QString &title, const QString &name, QLabel *&total) {
        auto *box = new QGroupBox(title, area);
        box->setObjectName(name);
        total = new QLabel(box);
        // The label takes the last character of the frame's name: "Frame1_0" gives "Label2_0" and
        // "Frame1_1" gives "Label2_1".
        total->setObjectName(u"Label2_"_s + name.right(1));
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Wide enough for twelve whole digits and two decimals, so the frame does not change width
        // as ordinary totals grow.
        total->setMinimumWidth(total->fontMetrics().horizontalAdvance(u"$ 999.999.999.999,00"_s));
        auto *inside = new QVBoxLayout(box);
        inside->addWidget(total);
        return box;
    };
    withheldFrame_ = totalFrame(u"Total Importe Ret./Perc."_s, u"Frame1_0"_s, withheldTotal_);
    depositedFrame_ = totalFrame(u"Total Importe Depositado"_s, u"Frame1_1"_s, depositedTotal_);

    auto caption = [area](const QString &text, QWidget *buddy) {
        auto *label = new QLabel(text, area);
        label->setBuddy(buddy);
        return label;
    };
    // The initials of the mark, in bold colour.
    const QString initial = u"<b><font color=\"#0000c0\">%1</font></b>"_s;
    QLabel *markCaption =
        caption(initial.arg(u"O"_s) + u"rig./"_s + initial.arg(u"R"_s) + u"ectif"_s, filingMark_);
    markCaption->setObjectName(u"Label1_4"_s);
    markCaption->setTextFormat(Qt::RichText);
    kindCaption_ = caption(u"Tipo"_s, kind_);

    auto *layout = new QGridLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    // The order here is the order on screen: each pair takes one column, with the caption in row 0
    // and the field below it in row 1.
    const QVector<std::pair<QLabel *, QWidget *>> captioned{
        {caption(u"Cuota"_s, instalment_), instalment_},
        {caption(u"Año"_s, year_), year_},
        {caption(u"Importe Ret./Perc."_s, withheldAmount_), withheldAmount_},
        {caption(u"Fec.Pres.DDJJ"_s, filingDate_), filingDate_},
        {markCaption, filingMark_},
        {caption(u"Importe Depositado"_s, depositedAmount_), depositedAmount_},
        {caption(u"Fec. Depósito"_s, depositDate_), depositDate_},
        {kindCaption_, kind_},
    };
    for (int column = 0; column < captioned.size(); ++column) {
        layout->addWidget(captioned[column].first, 0, column);
        layout->addWidget(captioned[column].second, 1, column);
    }
    auto *totals = new QHBoxLayout;
    totals->addWidget(withheldFrame_);
    totals->addWidget(depositedFrame_);
    totals->addStretch(1);
    // The totals span the eight field columns; the empty column after them takes the spare width,
    // so the fields stay together at the left.
    layout->addLayout(totals, 2, 0, 1, int(captioned.size()));
    layout->setColumnStretch(int(captioned.size()), 1);

    enterAdvances(kind_);
    setMinimumSize(1000, 520);

    // An emptied entry shows 0 in both amounts; "Tipo" keeps its choice from
    // one line to the next.
    fields().bind(f::Cuota, instalment_);
    fields().bind(f::Anio, year_);
    fields().bind(f::ImpRetPerc, withheldAmount_).clearsTo(u"0"_s);
    fields().bind(f::FecPresDDJJ, filingDate_);
    fields().bind(f::OriRec, filingMark_);
    fields().bind(f::ImpDepositado, depositedAmount_).clearsTo(u"0"_s);
    fields().bind(f::FecDeposito, depositDate_);
    fields().bind(f::tipo, kind_).keptOnClear();
    // These widgets are named here because they belong to browsing as well as to entry: the totals
    // describe the lines in the grid, and "Tipo" keeps its choice between lines.
    keepEnabledWhileBrowsing({kind_, kindCaption_, withheldFrame_, depositedFrame_});
}

// The amount is taken in centavos, so no floating-point rounding enters on the way to the text.
QString AnexoI::totalText(qint64 centavos, const NumericSeparators &separators) {
    return u"$ "_s + amounts::display(centavos, separators);
}

// A fresh reading of the rows makes the kept totals outdated, so they are read again as well.
void AnexoI::rowsRead() { actualiza_label2(); }

bool AnexoI::actualiza_label2() {
    std::optional<QVector<qint64>> sums;
    if (!attempt(failureReport(), [&] {
            sums = repository().sums(agentNumber(), {f::ImpRetPerc, f::ImpDepositado});
        })) {
        // With the totals unknown, the next rowChanged() cannot adjust them and comes back here to
        // read them again. The labels are not touched.
        totals_.reset();
        return false;
    }
    // No sums means the agent has no lines. The totals are then kept as zeros and not as unknown,
    // so the first line added can be counted from 0, while the labels stay empty.
    totals_ = sums ? std::array<qint64, 2>{sums->at(0), sums->at(1)} : std::array<qint64, 2>{0, 0};
    showTotals(sums.has_value());
    return true;
}

void AnexoI::rowChanged(const std::optional<StoredRow> &before,
                        const std::optional<StoredRow> &after) {
    // Moves the sums by the amounts of the line that left and of the one that
    // entered, exactly; a stored amount that is no whole number, or a sum
    // past 64 bits, is left to the reading, which reports it.
    const auto move = [](std::array<qint64, 2> &sums, const std::optional<StoredRow> &line,
                         bool subtract) {
        // An added line has no row before and a deleted one has no row after; the absent side
        // leaves the sums alone.
        if (!line)
            return true;
        // The order must match totals_: index 0 is the amount withheld or collected, index 1 the
        // amount deposited.
        const int columns[] = {f::ImpRetPerc, f::ImpDepositado};
        for (std::size_t i = 0; i < sums.size(); ++i) {
            const QVariant &amount = line->record.value(columns[i]);
            if (!amount.isValid())
                continue; // an absent amount adds nothing
            if (amount.typeId() != QMetaType::LongLong)
                return false;
            const qint64 centavos = amount.toLongLong();
            // Both functions return true on overflow. By then a sum may already be altered, which
            // does no harm because the caller works on a copy.
            if (subtract ? qSubOverflow(sums[i], centavos, &sums[i])
                         : qAddOverflow(sums[i], centavos, &sums[i]))
                return false;
        }
        return true;
    };
    // The copy is replaced in totals_ only when both moves succeed. With totals of 10000 and 5000
    // centavos, deleting a line of 2500 and 2000 leaves 7500 and 3000.
    std::optional<std::array<qint64, 2>> sums = totals_;
    if (sums && move(*sums, before, true) && move(*sums, after, false)) {
        totals_ = sums;
        // After the last line is deleted the grid is empty, and the labels are blanked instead of
        // showing "$ 0".
        showTotals(!rows().isEmpty());
    } else {
        actualiza_label2();
    }
}

// totals_ is dereferenced only when hasLines is true, so a caller must have set it before passing
// true.
void AnexoI::showTotals(bool hasLines) {
    const NumericSeparators separators = regional().separators();
    withheldTotal_->setText(hasLines ? totalText(totals_->at(0), separators) : QString());
    depositedTotal_->setText(hasLines ? totalText(totals_->at(1), separators) : QString());
}

// Returns false in every case, so that a step can report, move the focus and refuse the line in
// one return statement.
bool AnexoI::fail(const QString &text, QWidget *field) {
    messages().inform(text, dataError, MessageIcon::Exclamation);
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

bool AnexoI::ControlarCuota() {
    if (instalment_->isEmpty())
        return fail(missingData, instalment_);
    // "5" becomes "05" here, before the line is searched for or stored, so the same instalment is
    // written in one form only. Without it, "5" and "05" would be compared as different texts.
    if (instalment_->value().size() == 1)
        instalment_->setValue(u'0' + instalment_->value());
    if (year_->isEmpty())
        return fail(missingData, year_);
    if (withheldAmount_->isEmpty())
        return fail(missingData, withheldAmount_);
    if (filingDate_->dateText().isEmpty())
        return fail(missingData, filingDate_);
    if (filingMark_->isEmpty())
        return fail(missingData, filingMark_);
    // The mask admits any letter, so the two valid marks are enforced here; the comparison is with
    // capitals.
    if (filingMark_->value() != u"O"_s && filingMark_->value() != u"R"_s)
        return fail(u"Solo puede ingresar 'O' para Original o 'R' para Rectificativa"_s,
                    filingMark_);
    if (depositedAmount_->isEmpty())
        return fail(missingDataLower, depositedAmount_);
    if (depositDate_->dateText().isEmpty())
        return fail(missingDataLower, depositDate_);
    // The year is settled before the instalment, because the range of valid instalments depends on
    // it.
    const QString year = year_->value();
    if (year != u"1999"_s && year != u"2000"_s && year != u"2001"_s)
        return fail(u"Solo puede ingresar Año 1999,2000 o 2001"_s, year_);
    const int instalment = instalment_->value().toInt();
    // For 1999 and 2000, instalment 12 passes, 15 falls in the gap and is refused, and 20 passes
    // again.
    if (year != u"2001"_s && !between(instalment, 1, 12) && !between(instalment, 20, 43))
        return fail(u"Rango de Cuotas: 1 a 12 o 20 a 43"_s, instalment_);
    // 2001 has shorter ranges: instalment 4 passes, 5 is refused, 27 passes and 28 is refused.
    if (year == u"2001"_s && !between(instalment, 1, 4) && !between(instalment, 20, 27))
        return fail(u"Rango de Cuotas: 1 a 4 o 20 a 27"_s, instalment_);
    return true;
}

// The stored row is ignored because the screen options rule out modifying lines: whatever is
// checked here is a new line.
bool AnexoI::check(const std::optional<StoredRow> &) {
    // Goes first because the search below needs complete values and the instalment already in two
    // digits.
    if (!ControlarCuota())
        return false;
    // One line per year, instalment, filing date, kind and mark.
    const std::optional<bool> repeated = attemptValue(failureReport(), [&] {
        // The amounts and the deposit date are left out of the match, so a line that differs only
        // in those still counts as repeated.
        return repository().anyMatching(agentNumber(), {{f::Anio, year_->value()},
                                                        {f::Cuota, instalment_->value()},
                                                        {f::FecPresDDJJ, filingDate_->dateText()},
                                                        {f::tipo, kind_->currentText()},
                                                        {f::OriRec, filingMark_->value()}});
    });
    // No value means the search failed. The line is refused, since nothing is known about a
    // repeated one.
    if (!repeated)
        return false;
    if (*repeated) {
        messages().inform(u"Cuota Existente"_s, attention, MessageIcon::Exclamation);
        return false;
    }
    return true;
}

} // namespace reten
