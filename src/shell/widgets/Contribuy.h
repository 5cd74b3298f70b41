#pragma once

#include "AppContext.h"
#include "shell/AgentGridModel.h"

#include <QVector>
#include <QWidget>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class QMenu;

namespace reten {

struct Ticks;

// The agent browser: the grid of every agent, the tree of the declaration's
// sections with their completeness ticks, the search box and the buttons
// that open editors, print, write the diskette and delete.
class Contribuy : public QWidget {
    Q_OBJECT
  public:
    explicit Contribuy(AppContext &ctx, QWidget *parent = nullptr);
    ~Contribuy() override;

    // Tree node data: key ("RAIZ", "'2'", ...), picture and expanded picture.
    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int ImageRole = Qt::UserRole + 1;
    static constexpr int ExpandedImageRole = Qt::UserRole + 2;
    static constexpr int ShownImageRole = Qt::UserRole + 3;

    // Recomputes the tick of every section node for the selected agent.
    void REFRESCOTILDES();
    // The readiness check in front of printing or the diskette (`modo` is
    // ModoProcesoValor::ListoDdjj or ArmoDkt); a ready agent is printed or
    // its diskette written.
    void VERIFICOCARGA(const QString &modo);
    // After the last editor closed: re-reads the agents, keeping the current
    // one, and recomputes the ticks. Failures are reported.
    void editoresCerrados();
    // Re-reads the agent list. With `keepAgent` the grid stays on the same
    // agent when it still exists; otherwise the first row becomes current.
    void refrescarAgentes(bool keepAgent);
    // Re-reads the agent list and makes the agent `agentNumber` current.
    void mostrarAgente(const QString &agentNumber);

    // nro_agente of the grid's current row; empty when there is none (or null).
    QString agenteSeleccionado() const;
    bool hayAgentes() const;
    // Whether the current row's norma holds a value (the tool bar's rule).
    bool normaPresente() const;

    // Asks for the main-data editor for a new agent.
    void agregarAgente();
    // Asks for the editor `pantalla` for the selected agent; "FrmContri"
    // modifies it.
    void abrirEditor(const QString &pantalla);
    // Opens the editor of the section whose node caption is `nodeText`.
    void abrirEditorDeSeccion(const QString &nodeText);

    // The picture the node at `position` shows, and the node itself.
    int imagenNodo(int position) const;
    QTreeWidgetItem *nodo(int position) const;
    AgentGridModel &modelo() const { return *model_; }
    int filaActual() const;
    void irAFila(int row);

    // The grid's columns: by default the agent number, the name and the CUIT;
    // the header's menu shows or hides any other field, and the choice is
    // kept for the next start. `campos` are field names (unknown ones are
    // ignored; empty or none known: the default).
    void mostrarColumnas(const QStringList &campos);
    void mostrarColumna(int column, bool visible);
    QStringList columnasVisibles() const;
    // One checkable entry per field, captioned as its column.
    void llenarMenuColumnas(QMenu &menu);

    // One tick of the banner timer.
    void Timer1_Timer();
    int conta() const { return conta_; }
    int ok() const { return ok_; }

  signals:
    // The exit button was pressed.
    void salir();
    // The user asked for the editor `pantalla` for the agent `agente`
    // (empty: a new agent). The main window opens it.
    void pantallaPedida(const QString &pantalla, const QString &agente);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void buildUi();
    void ArmarArbol();
    void ponerImagen(int position, int picture);
    void aplicarTildes(const Ticks &ticks);
    void mostrarImagen(QTreeWidgetItem *item);
    void opcionElegida(int option);
    void buscar(const QString &typed);
    void filaCambiada(int row);
    void abrirDesdeArbol(QTreeWidgetItem *node);
    QString pantallaDeSeccion(const QString &nodeText) const;
    void command(int index);
    void commandAction(int index);
    void modificar();
    void borrarAgente();
    void borrarItem();
    void nodoExpandido(QTreeWidgetItem *item);
    void nodoContraido(QTreeWidgetItem *item);
    QString textoColumna0() const;
    QString tipoContSeleccionado() const;
    void aviso(const QString &text);
    void ubicarBanner();

    AppContext &ctx_;
    AgentGridModel *model_ = nullptr;

    QLabel *titulo_ = nullptr;
    QTreeWidget *T1_ = nullptr;
    QTableView *DBGrid1_ = nullptr;
    QGroupBox *frame1_ = nullptr;
    QVector<QRadioButton *> option1_;
    QButtonGroup *options_ = nullptr;
    QLabel *label1_ = nullptr;
    QLineEdit *text1_ = nullptr;
    QVector<QPushButton *> command1_;
    QFrame *banner_ = nullptr;
    QLabel *bannerShadow_ = nullptr;
    QLabel *bannerText_ = nullptr;
    QTimer *timer1_ = nullptr;
    QVector<QTreeWidgetItem *> nodos_;

    QString abuscar_;
    AgentGridModel::Criterio criterio_ = AgentGridModel::Criterio::NroAgente;
    QTreeWidgetItem *nodoActual_ = nullptr;
    int ok_ = 0;
    int conta_ = 0;
    bool refrescando_ = false;
};

} // namespace reten
