#pragma once

#include "ContriCore.h"
#include "screens/common/FormEditor.h"

class QButtonGroup;
class QComboBox;
class QRadioButton;

namespace reten {

class MaskedField;
class TextField;

// "Datos del Agente": adds an agent (created for an empty agent number) or
// modifies the main data of one agent. Accept checks every field
// (ControlarCarga), writes the row (GraboContri), reports the saved number
// through agentSaved() and closes.
class FrmContri : public FormEditor {
    Q_OBJECT
  public:
    FrmContri(const EditorServices &services, const QString &agentNumber,
              QWidget *parent = nullptr);
    ~FrmContri() override;

    // The factory registered under the screen name "FrmContri".
    static SectionEditor *create(const EditorServices &services, const QString &agentNumber);

    bool ControlarCarga();
    bool GraboContri();
    // Leaving (or Enter in) the "Exento" list: enables the norm for "SI" and
    // moves the focus on accordingly.
    void voy();

    int Cargado() const { return Cargado_; }
    const QString &NumeroViejo() const { return previous_.agentNumber; }
    const QString &IBViejo() const { return previous_.grossIncome; }
    const QString &CuitViejo() const { return previous_.cuit; }

  protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void loaded(const Record &row) override;
    bool check() override { return ControlarCarga(); }
    QString save() override;
    FailureReport failureReport() const override { return numberedErrorReporter(); }

  private:
    void buildFields();
    void loadAgent();
    void Option1_Click(int index);
    maindata::AgentForm agentData() const;
    void focusFailure(const maindata::CheckFailure &failure);

    int Cargado_ = 0;
    bool closing_ = false;
    maindata::PreviousValues previous_;

    // Top to bottom, as the screen shows them.
    QComboBox *declarationKind_ = nullptr;
    TextField *businessName_ = nullptr;
    MaskedField *agentNumberField_ = nullptr;
    QComboBox *exempt_ = nullptr;
    TextField *exemptionNorm_ = nullptr; // enabled when exempt_ is "SI"
    QComboBox *taxpayerKind_ = nullptr;
    // The Ingresos Brutos regime: the group's ids are the options' indexes.
    QRadioButton *optionCM_ = nullptr;
    QRadioButton *optionIBL_ = nullptr;
    QRadioButton *optionExempt_ = nullptr;
    QButtonGroup *regimeOptions_ = nullptr;
    MaskedField *grossIncomeNumber_ = nullptr; // its mask follows the regime
    MaskedField *cuit_ = nullptr;
    FormButtons buttons_;
};

} // namespace reten
