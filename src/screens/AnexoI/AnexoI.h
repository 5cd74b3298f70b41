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
struct NumericSeparators;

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
    static SectionEditor *create(const EditorServices &services, const QString &agentNumber);

    // The check of the line entered, in eleven steps: the first one that
    // fails is shown (title "Error de Datos") and its field gets the focus.
    // A one-digit instalment gets its leading zero on the way.
    bool ControlarCuota();
    // Reads both totals again with one query; false when it failed (reported,
    // the totals shown stay as they were). A line added or deleted moves the
    // totals by its amounts instead, without reading the others.
    bool actualiza_label2();

    // A total as shown: "$ " and the amount by "###,###,###,##0.00".
    static QString totalText(qint64 centavos, const NumericSeparators &separators);

  protected:
    void rowsRead() override;
    void rowChanged(const std::optional<StoredRow> &before,
                    const std::optional<StoredRow> &after) override;
    bool check(const std::optional<StoredRow> &modified) override;

  private:
    void buildFields();
    // Shows a failed step of ControlarCuota and gives `field` the focus.
    bool fail(const QString &text, QWidget *field);
    // Shows the totals kept: "$ " and the amount each, or both empty when
    // the agent has no lines.
    void showTotals(bool hasLines);

    // The sums of both amounts over the agent's lines, in centavos; nullopt
    // while unknown (the last reading failed).
    std::optional<std::array<qint64, 2>> totals_;

    MaskedField *instalment_ = nullptr;
    MaskedField *year_ = nullptr;
    AmountField *withheldAmount_ = nullptr;
    DateField *filingDate_ = nullptr;
    MaskedField *filingMark_ = nullptr; // "O" original, "R" rectifying
    AmountField *depositedAmount_ = nullptr;
    DateField *depositDate_ = nullptr;
    QComboBox *kind_ = nullptr; // withholding or collection
    QLabel *kindCaption_ = nullptr;
    QGroupBox *withheldFrame_ = nullptr;
    QGroupBox *depositedFrame_ = nullptr;
    QLabel *withheldTotal_ = nullptr;
    QLabel *depositedTotal_ = nullptr;
};

} // namespace reten
