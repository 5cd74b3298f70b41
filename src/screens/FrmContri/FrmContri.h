#pragma once

#include "ContriCore.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace reten {

struct AppContext;
class MaskedField;
class TextField;

// "Datos del Agente": adds an agent (vars.AgenteActual empty) or modifies
// the main data of the agent whose number AgenteActual holds. Accept checks
// every field (ControlarCarga), writes the row (GraboContri), tells the
// browser which agent was saved and closes. Any way of closing empties
// AgenteActual; the widget deletes itself when closed, which the host takes
// as the moment to show the browser again and recompute the ticks.
class FrmContri : public QWidget {
    Q_OBJECT
  public:
    explicit FrmContri(AppContext &ctx, QWidget *parent = nullptr);
    ~FrmContri() override;

    // The factory registered under the screen name "FrmContri".
    static QWidget *crear(AppContext &ctx);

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

  private:
    void construir();
    void cargar();
    void Option1_Click(int index);
    void aceptar();
    void cerrar();
    frmcontri::DatosAgente datos() const;
    void avisar(const Aviso &aviso);
    void enfocar(const frmcontri::Falla &falla);

    AppContext &ctx_;
    int Cargado_ = 0;
    bool cerrando_ = false;
    frmcontri::Viejos viejos_;

    QComboBox *Combo1_[3] = {};
    TextField *Text1_[2] = {};
    MaskedField *TDBMask1_[3] = {};
    QRadioButton *Option1_[3] = {};
    QButtonGroup *opciones_ = nullptr;
    QPushButton *Command1_[2] = {};
};

} // namespace reten
