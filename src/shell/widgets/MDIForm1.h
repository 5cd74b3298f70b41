#pragma once

#include "shell/widgets/AppContext.h"

#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace reten {

class DatabaseLock;
class HelpViewer;
class InstanceLock;
class NetworkFolders;
class RegionalSettings;

// What the main window needs from outside at start-up.
struct Arranque {
    RegionalSettings &regional;
    InstanceLock &instancia;
    HelpViewer &ayuda;
    QString directorioAplicacion;       // where RETEN.MDB and the help page live
    std::function<QString()> claveBase; // the database password setting
    QString lineaConsultas;             // first status-bar panel
    // The lock tied to the database file, held while the window has it open
    // (a restore from the command line is refused meanwhile); none: no lock.
    DatabaseLock *candadoBase = nullptr;
    // Tells a database on a network folder, which the program refuses to
    // open (two computers would damage it); none: not asked.
    const NetworkFolders *carpetasDeRed = nullptr;
};

// The main window: opens the agent database, refuses a second copy and an
// unsuitable regional configuration, hosts the agent browser and the section
// editors as child windows, and offers the menus and the tool bar.
class MDIForm1 : public QMainWindow {
    Q_OBJECT
  public:
    static const QString Titulo;
    static const QString NombreAyuda; // help page in the application directory

    MDIForm1(AppContext &ctx, Arranque arranque, QWidget *parent = nullptr);
    ~MDIForm1() override;

    // Load: runs VERIFICO. False, after its message, when the application
    // must end before the window is shown.
    bool cargar();
    // Activation: runs on every activation of the window (and may be called
    // directly). False once a start-up check has ended the application.
    bool activar();
    bool primeraVez() const { return primeraVez_; }
    bool terminado() const { return terminado_; }

    // The agent browser, shown frameless and maximised inside the window from
    // the first activation on, hidden while an editor is open.
    void setBrowser(QWidget *browser);
    QWidget *browser() const;

    // Shows a section editor as a child window. The editor is deleted when it
    // closes; then the browser returns, the tool bar is enabled again,
    // editoresCerrados() is emitted and the status bar refreshed.
    void openEditor(SectionEditor *editor);
    QList<QWidget *> editoresAbiertos() const;

    // Opens the editor registered under a screen name for the agent
    // `agente` (empty: a new agent); false, with a message, when none is
    // registered or building it failed.
    bool abrirPantalla(const QString &nombre, const QString &agente);
    // Brings an open editor of that screen to the front; false when none is open.
    bool activarEditorAbierto(const QString &nombre);

    // The browser's readiness check VERIFICOCARGA, run by the Procesos menu
    // for printing or for the diskette (ModoProcesoValor).
    std::function<void(const QString &modo)> verificoCarga;
    // The agent selected in the browser (empty when none); the tool bar's
    // buttons open their editors for it.
    std::function<QString()> agenteSeleccionado;

    void refrescarBarraDeEstado();
    void abrirAyuda();
    QMdiArea *mdiArea() const { return mdi_; }
    QToolBar *barraDeHerramientas() const { return toolbar_; }

  signals:
    // A start-up check refused to go on: the application must end.
    void aplicacionTerminada();
    // An editor wrote an agent's data; `agente` is the number it has now.
    void agenteGrabado(const QString &agente);
    // An editor closed over a section it left empty: the first node of the
    // browser's tree loses its selection.
    void seccionCerradaVacia();
    // The last open editor closed: the browser is shown again.
    void editoresCerrados();

  protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

  private:
    void construirMenus();
    void construirBarra();
    void construirBarraDeEstado();
    void VERIFICO();
    void terminar();
    void botonBarra(int numero);
    void procesoMenu(const QString &modo);
    // "Copia de seguridad…" and "Restaurar copia…" of the agents' database.
    void copiaDeSeguridad();
    void restaurarCopia();
    // "Exportar lista de agentes…": the agent list, with the columns the
    // grid shows, as a CSV file the user chooses (saveAgentListCsv()).
    void exportarListaDeAgentes();
    // "Enviar agente a un archivo…" and "Incorporar agente desde un archivo…":
    // the selected agent alone, as a file for another computer, and back.
    void enviarAgenteAArchivo();
    void incorporarAgenteDeArchivo();
    // "Verificar un archivo DDJJ.TXT…": reads a file the user picks as the
    // agency's reader would and shows what it would reject.
    void verificarArchivoDdjj();
    void mostrarBrowser();
    void editorCerrado(QWidget *editor);
    void pintarFondo();

    AppContext &ctx_;
    Arranque arranque_;
    QMdiArea *mdi_;
    QToolBar *toolbar_ = nullptr;
    QLabel *panel1_ = nullptr;
    QLabel *panel2_ = nullptr;
    QLabel *panel3_ = nullptr;
    QPointer<QMdiSubWindow> browserSub_;
    QList<QPointer<QWidget>> editores_;
    QList<QMetaObject::Connection> conexiones_;
    QString rutaAplicacion_;
    QString archivoAyuda_;
    bool primeraVez_ = true;
    bool terminado_ = false;
    bool activando_ = false;
    bool descargando_ = false;
};

} // namespace reten
