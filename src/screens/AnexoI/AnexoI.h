#pragma once

#include "screens/common/GridEditor.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;

namespace reten {

class AmountField;
class DateField;
class MaskedField;
struct SeparadoresNumericos;

// "Anexo I ": the agent's Annex I lines (anexo1). Each line is one
// instalment of a year: the amount withheld or collected, the date its
// declaration was filed and whether that filing was original ("O") or
// rectifying ("R"), the amount deposited and the deposit date, and whether
// the line is a withholding or a collection ("Tipo"). Lines are added and
// deleted, never changed in place. Two totals add up the agent's amounts.
class AnexoI : public GridEditor {
    Q_OBJECT
  public:
    AnexoI(const EditorServices &services, const QString &agentNumber, QWidget *parent = nullptr);

    // The factory registered under the screen name "AnexoI".
    static SectionEditor *crear(const EditorServices &services, const QString &agentNumber);

    // The check of the line entered, in eleven steps: the first one that
    // fails is shown (title "Error de Datos") and its field gets the focus.
    // A one-digit instalment gets its leading zero on the way.
    bool ControlarCuota();
    // Reads both totals again with one query; false when it failed (reported,
    // the totals shown stay as they were). A line added or deleted moves the
    // totals by its amounts instead, without reading the others.
    bool actualiza_label2();

    // A total as shown: "$ " and the amount by "###,###,###,##0.00".
    static QString textoTotal(qint64 centavos, const SeparadoresNumericos &separadores);

  protected:
    QVector<GridColumn> columns() const override;
    QVector<int> orderBy() const override;
    QString toolTip(Button which) const override;
    int buttonIndex(Button which) const override;
    bool modifiesRows() const override { return false; }
    QWidgetList enabledWhileBrowsing() const override;
    void rowsRead() override;
    void rowChanged(const std::optional<StoredRow> &before,
                    const std::optional<StoredRow> &after) override;
    QWidget *focusAfterAccept() const override;
    void clearFields() override;
    void rowToFields(const Record &row) override;
    Row fieldsToRow() const override;
    bool check(const std::optional<StoredRow> &modified) override;
    Message deleteQuestion(const StoredRow &row) const override;
    std::optional<Message> missingRowMessage(Button action) const override;
    bool reportsEmptyOnClose() const override { return true; }

  private:
    void construir();
    // Shows a failed step of ControlarCuota and gives `field` the focus.
    bool falla(const QString &texto, QWidget *field);
    // Shows the totals kept: "$ " and the amount each, or both empty when
    // the agent has no `lineas`.
    void mostrarTotales(bool lineas);

    // The sums of both amounts over the agent's lines, in centavos; nullopt
    // while unknown (the last reading failed).
    std::optional<std::array<qint64, 2>> totales_;

    MaskedField *cuota_ = nullptr;
    MaskedField *anio_ = nullptr;
    AmountField *importeRetenido_ = nullptr;
    DateField *fechaPresentacion_ = nullptr;
    MaskedField *marca_ = nullptr;
    AmountField *importeDepositado_ = nullptr;
    DateField *fechaDeposito_ = nullptr;
    QComboBox *tipo_ = nullptr;
    QLabel *tipoCaption_ = nullptr;
    QGroupBox *marcoRetenido_ = nullptr;
    QGroupBox *marcoDepositado_ = nullptr;
    QLabel *totalRetenido_ = nullptr;
    QLabel *totalDepositado_ = nullptr;
};

} // namespace reten
