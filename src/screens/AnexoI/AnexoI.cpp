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

const QString atencion = u"Atención"_s;
const QString errorDeDatos = u"Error de Datos"_s;
// Steps 1 to 5 write "Completar", steps 7 and 8 "completar".
const QString faltanCompletar = u"Faltan Completar Datos"_s;
const QString faltancompletar = u"Faltan completar Datos"_s;

bool entre(int n, int desde, int hasta) { return n >= desde && n <= hasta; }

} // namespace

AnexoI::AnexoI(const EditorServices &services, const QString &agentNumber, QWidget *parent)
    : GridEditor(services, agentNumber, tables::anexo1(), parent) {
    setObjectName(u"AnexoI"_s);
    setWindowTitle(u"Anexo I "_s);
    construir();
    start();
}

SectionEditor *AnexoI::crear(const EditorServices &services, const QString &agentNumber) {
    return new AnexoI(services, agentNumber);
}

void AnexoI::construir() {
    QWidget *area = entryArea();
    const int digit = fontMetrics().horizontalAdvance(u"0"_s);
    const SeparadoresNumericos separadores = regional().separadores();

    cuota_ = new MaskedField(u"99"_s, area);
    cuota_->setObjectName(u"TDBMask1_0"_s);
    cuota_->setMinimumWidth(digit * 5);

    anio_ = new MaskedField(u"9999"_s, area);
    anio_->setObjectName(u"TDBMask1_1"_s);
    anio_->setMinimumWidth(digit * 7);

    const auto importe = [&](const QString &name) {
        auto *field = new AmountField(area);
        field->setObjectName(name);
        field->setSeparadores(separadores);
        field->setMinimumWidth(digit * 17);
        return field;
    };
    const auto fecha = [&](const QString &name) {
        auto *field = new DateField(area);
        field->setObjectName(name);
        field->setRange(QDate(1999, 1, 1), QDate(2001, 12, 31));
        field->setMinimumWidth(digit * 13);
        return field;
    };
    importeRetenido_ = importe(u"TDBNumber1_0"_s);
    fechaPresentacion_ = fecha(u"TDBDate1_0"_s);

    marca_ = new MaskedField(u"A"_s, area);
    marca_->setObjectName(u"TDBMask1_3"_s);
    marca_->setMinimumWidth(digit * 4);

    importeDepositado_ = importe(u"TDBNumber1_1"_s);
    fechaDeposito_ = fecha(u"TDBDate1_1"_s);

    tipo_ = new QComboBox(area);
    tipo_->setObjectName(u"Combo1"_s);
    tipo_->addItems({u"Retención"_s, u"Percepción"_s});
    tipo_->setCurrentIndex(0);

    const auto marco = [area](const QString &title, const QString &name, QLabel *&total) {
        auto *box = new QGroupBox(title, area);
        box->setObjectName(name);
        total = new QLabel(box);
        total->setObjectName(u"Label2_"_s + name.right(1));
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setMinimumWidth(total->fontMetrics().horizontalAdvance(u"$ 999.999.999.999,00"_s));
        auto *inside = new QVBoxLayout(box);
        inside->addWidget(total);
        return box;
    };
    marcoRetenido_ = marco(u"Total Importe Ret./Perc."_s, u"Frame1_0"_s, totalRetenido_);
    marcoDepositado_ = marco(u"Total Importe Depositado"_s, u"Frame1_1"_s, totalDepositado_);

    auto caption = [area](const QString &text, QWidget *buddy) {
        auto *label = new QLabel(text, area);
        label->setBuddy(buddy);
        return label;
    };
    // The initials of the mark, in bold colour.
    const QString inicial = u"<b><font color=\"#0000c0\">%1</font></b>"_s;
    QLabel *marcaCaption =
        caption(inicial.arg(u"O"_s) + u"rig./"_s + inicial.arg(u"R"_s) + u"ectif"_s, marca_);
    marcaCaption->setObjectName(u"Label1_4"_s);
    marcaCaption->setTextFormat(Qt::RichText);
    tipoCaption_ = caption(u"Tipo"_s, tipo_);

    auto *layout = new QGridLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    const QVector<std::pair<QLabel *, QWidget *>> fields{
        {caption(u"Cuota"_s, cuota_), cuota_},
        {caption(u"Año"_s, anio_), anio_},
        {caption(u"Importe Ret./Perc."_s, importeRetenido_), importeRetenido_},
        {caption(u"Fec.Pres.DDJJ"_s, fechaPresentacion_), fechaPresentacion_},
        {marcaCaption, marca_},
        {caption(u"Importe Depositado"_s, importeDepositado_), importeDepositado_},
        {caption(u"Fec. Depósito"_s, fechaDeposito_), fechaDeposito_},
        {tipoCaption_, tipo_},
    };
    for (int column = 0; column < fields.size(); ++column) {
        layout->addWidget(fields[column].first, 0, column);
        layout->addWidget(fields[column].second, 1, column);
    }
    auto *totales = new QHBoxLayout;
    totales->addWidget(marcoRetenido_);
    totales->addWidget(marcoDepositado_);
    totales->addStretch(1);
    layout->addLayout(totales, 2, 0, 1, int(fields.size()));
    layout->setColumnStretch(int(fields.size()), 1);

    enterAdvances(tipo_);
    setMinimumSize(1000, 520);
}

QString AnexoI::textoTotal(qint64 centavos, const SeparadoresNumericos &separadores) {
    return u"$ "_s + importes::mostrar(centavos, separadores);
}

QVector<GridColumn> AnexoI::columns() const {
    const RegionalSettings *settings = &regional();
    const auto moneda = [settings](const QString &caption, int ordinal) {
        GridColumn column;
        column.caption = caption;
        column.display = [settings, ordinal](const Record &row) {
            const std::optional<qint64> centavos = row.integer(ordinal);
            return centavos ? settings->moneda(*centavos) : QString();
        };
        column.alignment = Qt::AlignRight | Qt::AlignVCenter;
        column.width = 130;
        return column;
    };
    QVector<GridColumn> list{GridColumn::agentNumber(u"Nro Agente"_s, f::NroAgente),
                             GridColumn::field(u"  Cuota"_s, f::Cuota),
                             GridColumn::field(u"   Año"_s, f::Anio),
                             moneda(u"Imp Ret/Perc"_s, f::ImpRetPerc),
                             GridColumn::field(u"Fec Pres DDJJ"_s, f::FecPresDDJJ),
                             GridColumn::field(u"Ori/Rec"_s, f::OriRec),
                             moneda(u"Imp Depositado"_s, f::ImpDepositado),
                             GridColumn::field(u"Fec Deposito"_s, f::FecDeposito),
                             GridColumn::field(u"Tipo"_s, f::tipo)};
    list[0].width = 85;
    list[1].width = 60;
    list[2].width = 60;
    list[4].width = 105;
    list[5].width = 60;
    list[7].width = 105;
    return list;
}

QVector<int> AnexoI::orderBy() const { return {f::Anio, f::Cuota}; }

QString AnexoI::toolTip(Button which) const {
    switch (which) {
    case Add:
        return u"Agregar una Cuota"_s;
    case Modify:
        return {};
    case Delete:
        return u"Eliminar una Cuota"_s;
    case Accept:
        return u"Aceptar"_s;
    case Cancel:
        return u"Cancelar"_s;
    case Back:
        return u"Volver a la Pantalla Inicial"_s;
    }
    return {};
}

int AnexoI::buttonIndex(Button which) const { return ButtonCount - which; }

QWidgetList AnexoI::enabledWhileBrowsing() const {
    return {tipo_, tipoCaption_, marcoRetenido_, marcoDepositado_};
}

void AnexoI::rowsRead() { actualiza_label2(); }

QWidget *AnexoI::focusAfterAccept() const { return button(Add); }

bool AnexoI::actualiza_label2() {
    std::optional<QVector<qint64>> sumas;
    if (!attempt(failureReport(), [&] {
            sumas = repository().sums(agentNumber(), {f::ImpRetPerc, f::ImpDepositado});
        })) {
        totales_.reset();
        return false;
    }
    totales_ =
        sumas ? std::array<qint64, 2>{sumas->at(0), sumas->at(1)} : std::array<qint64, 2>{0, 0};
    mostrarTotales(sumas.has_value());
    return true;
}

void AnexoI::rowChanged(const std::optional<StoredRow> &before,
                        const std::optional<StoredRow> &after) {
    // Moves the sums by the amounts of the line that left and of the one that
    // entered, exactly; a stored amount that is no whole number, or a sum
    // past 64 bits, is left to the reading, which reports it.
    const auto mover = [](std::array<qint64, 2> &sumas, const std::optional<StoredRow> &linea,
                          bool resta) {
        if (!linea)
            return true;
        const int columnas[] = {f::ImpRetPerc, f::ImpDepositado};
        for (std::size_t i = 0; i < sumas.size(); ++i) {
            const QVariant &importe = linea->record.value(columnas[i]);
            if (!importe.isValid())
                continue; // an absent amount adds nothing
            if (importe.typeId() != QMetaType::LongLong)
                return false;
            const qint64 centavos = importe.toLongLong();
            if (resta ? qSubOverflow(sumas[i], centavos, &sumas[i])
                      : qAddOverflow(sumas[i], centavos, &sumas[i]))
                return false;
        }
        return true;
    };
    std::optional<std::array<qint64, 2>> sumas = totales_;
    if (sumas && mover(*sumas, before, true) && mover(*sumas, after, false)) {
        totales_ = sumas;
        mostrarTotales(!rows().isEmpty());
    } else {
        actualiza_label2();
    }
}

void AnexoI::mostrarTotales(bool lineas) {
    const SeparadoresNumericos separadores = regional().separadores();
    totalRetenido_->setText(lineas ? textoTotal(totales_->at(0), separadores) : QString());
    totalDepositado_->setText(lineas ? textoTotal(totales_->at(1), separadores) : QString());
}

void AnexoI::clearFields() {
    // "Tipo" keeps its choice from one line to the next.
    cuota_->clearValue();
    anio_->clearValue();
    marca_->clearValue();
    importeRetenido_->setValue(0);
    importeDepositado_->setValue(0);
    fechaPresentacion_->setDateText({});
    fechaDeposito_->setDateText({});
}

void AnexoI::rowToFields(const Record &row) {
    cuota_->setValue(row.text(f::Cuota));
    anio_->setValue(row.text(f::Anio));
    importeRetenido_->setValue(row.integer(f::ImpRetPerc));
    fechaPresentacion_->setDateText(row.text(f::FecPresDDJJ));
    marca_->setValue(row.text(f::OriRec));
    importeDepositado_->setValue(row.integer(f::ImpDepositado));
    fechaDeposito_->setDateText(row.text(f::FecDeposito));
    if (const int index = tipo_->findText(row.text(f::tipo)); index >= 0)
        tipo_->setCurrentIndex(index);
}

Row AnexoI::fieldsToRow() const {
    const auto centavos = [](const AmountField *field) {
        const std::optional<qint64> value = field->value();
        return value ? QVariant(qlonglong(*value)) : QVariant();
    };
    Row row(f::FieldCount);
    row[f::Cuota] = cuota_->value();
    row[f::Anio] = anio_->value();
    row[f::ImpRetPerc] = centavos(importeRetenido_);
    row[f::FecPresDDJJ] = fechaPresentacion_->dateText();
    row[f::OriRec] = marca_->value();
    row[f::ImpDepositado] = centavos(importeDepositado_);
    row[f::FecDeposito] = fechaDeposito_->dateText();
    row[f::tipo] = tipo_->currentText();
    return row;
}

bool AnexoI::falla(const QString &texto, QWidget *field) {
    messages().inform(texto, errorDeDatos, MessageIcon::Exclamation);
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

bool AnexoI::ControlarCuota() {
    if (cuota_->isEmpty())
        return falla(faltanCompletar, cuota_);
    if (cuota_->value().size() == 1)
        cuota_->setValue(u'0' + cuota_->value());
    if (anio_->isEmpty())
        return falla(faltanCompletar, anio_);
    if (importeRetenido_->isEmpty())
        return falla(faltanCompletar, importeRetenido_);
    if (fechaPresentacion_->dateText().isEmpty())
        return falla(faltanCompletar, fechaPresentacion_);
    if (marca_->isEmpty())
        return falla(faltanCompletar, marca_);
    if (marca_->value() != u"O"_s && marca_->value() != u"R"_s)
        return falla(u"Solo puede ingresar 'O' para Original o 'R' para Rectificativa"_s, marca_);
    if (importeDepositado_->isEmpty())
        return falla(faltancompletar, importeDepositado_);
    if (fechaDeposito_->dateText().isEmpty())
        return falla(faltancompletar, fechaDeposito_);
    const QString anio = anio_->value();
    if (anio != u"1999"_s && anio != u"2000"_s && anio != u"2001"_s)
        return falla(u"Solo puede ingresar Año 1999,2000 o 2001"_s, anio_);
    const int cuota = cuota_->value().toInt();
    if (anio != u"2001"_s && !entre(cuota, 1, 12) && !entre(cuota, 20, 43))
        return falla(u"Rango de Cuotas: 1 a 12 o 20 a 43"_s, cuota_);
    if (anio == u"2001"_s && !entre(cuota, 1, 4) && !entre(cuota, 20, 27))
        return falla(u"Rango de Cuotas: 1 a 4 o 20 a 27"_s, cuota_);
    return true;
}

bool AnexoI::check(const std::optional<StoredRow> &) {
    if (!ControlarCuota())
        return false;
    // One line per year, instalment, filing date, kind and mark.
    const std::optional<bool> repetida = attemptValue(failureReport(), [&] {
        return repository().anyMatching(agentNumber(),
                                        {{f::Anio, anio_->value()},
                                         {f::Cuota, cuota_->value()},
                                         {f::FecPresDDJJ, fechaPresentacion_->dateText()},
                                         {f::tipo, tipo_->currentText()},
                                         {f::OriRec, marca_->value()}});
    });
    if (!repetida)
        return false;
    if (*repetida) {
        messages().inform(u"Cuota Existente"_s, atencion, MessageIcon::Exclamation);
        return false;
    }
    return true;
}

Message AnexoI::deleteQuestion(const StoredRow &) const {
    return {u"Está Seguro de Borrar la Cuota ?"_s, atencion, MessageIcon::Exclamation};
}

std::optional<Message> AnexoI::missingRowMessage(Button action) const {
    if (action != Delete)
        return std::nullopt;
    return Message{u"No existen Códigos de Actividad para Borrar "_s, atencion,
                   MessageIcon::Exclamation};
}

} // namespace reten
