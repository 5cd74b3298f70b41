#pragma once

#include "ContriCore.h"
#include "screens/common/FormEditor.h"

class QButtonGroup;
class QComboBox;
class QPushButton;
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
    static SectionEditor *crear(const EditorServices &services, const QString &agentNumber);

    bool ControlarCarga();
    bool GraboContri();
    // Leaving (or Enter in) the "Exento" list: enables the norm for "SI" and
    // moves the focus on accordingly.
    void voy();

    int Cargado() const { return Cargado_; }
    const QString &NumeroViejo() const { return viejos_.numero; }
    const QString &IBViejo() const { return viejos_.ib; }
    const QString &CuitViejo() const { return viejos_.cuit; }

  protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void loaded(const Record &row) override;
    bool check() override { return ControlarCarga(); }
    QString save() override;
    FailureReport failureReport() const override { return errorNumerado(); }

  private:
    void construir();
    void cargar();
    void Option1_Click(int index);
    frmcontri::DatosAgente datos() const;
    void enfocar(const frmcontri::Falla &falla);

    int Cargado_ = 0;
    bool cerrando_ = false;
    frmcontri::Viejos viejos_;

    // Top to bottom, as the screen shows them.
    QComboBox *tipoDdjj_ = nullptr;
    TextField *razonSocial_ = nullptr;
    MaskedField *nroAgente_ = nullptr;
    QComboBox *exento_ = nullptr;
    TextField *norma_ = nullptr; // enabled when exento_ is "SI"
    QComboBox *tipoContrib_ = nullptr;
    // The Ingresos Brutos regime: the group's ids are the options' indexes.
    QRadioButton *opcionCM_ = nullptr;
    QRadioButton *opcionIBL_ = nullptr;
    QRadioButton *opcionExento_ = nullptr;
    QButtonGroup *opciones_ = nullptr;
    MaskedField *ingresosBrutos_ = nullptr; // its mask follows the regime
    MaskedField *cuit_ = nullptr;
    QPushButton *aceptar_ = nullptr;
    QPushButton *volver_ = nullptr;
};

} // namespace reten
