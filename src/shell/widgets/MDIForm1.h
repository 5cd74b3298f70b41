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
struct Startup {
    RegionalSettings &regional;
    InstanceLock &instance;
    HelpViewer &help;
    QString applicationFolder;                 // where RETEN.MDB and the help page live
    std::function<QString()> databasePassword; // the database password setting
    QString enquiriesLine;                     // first status-bar panel
    // The lock tied to the database file, held while the window has it open
    // (a restore from the command line is refused meanwhile); none: no lock.
    DatabaseLock *databaseLock = nullptr;
    // Tells a database on a network folder, which the program refuses to
    // open (two computers would damage it); none: not asked.
    const NetworkFolders *networkFolders = nullptr;
};

// The main window: opens the agent database, refuses a second copy and an
// unsuitable regional configuration, hosts the agent browser and the section
// editors as child windows, and offers the menus and the tool bar.
class MDIForm1 : public QMainWindow {
    Q_OBJECT
  public:
    static const QString Title;
    static const QString HelpFileName; // help page in the application directory

    MDIForm1(AppContext &ctx, Startup startup, QWidget *parent = nullptr);
    ~MDIForm1() override;

    // Load: runs VERIFICO. False, after its message, when the application
    // must end before the window is shown.
    bool load();
    // Activation: runs on every activation of the window (and may be called
    // directly). False once a start-up check has ended the application.
    bool activate();
    bool firstTime() const { return firstTime_; }
    bool finished() const { return finished_; }

    // The agent browser, shown frameless and maximised inside the window from
    // the first activation on, hidden while an editor is open.
    void setBrowser(QWidget *browser);
    QWidget *browser() const;

    // Shows a section editor as a child window. The editor is deleted when it
    // closes; then the browser returns, the tool bar is enabled again,
    // editorsClosed() is emitted and the status bar refreshed.
    void openEditor(SectionEditor *editor);
    QList<QWidget *> openEditors() const;

    // Opens the editor registered under a screen name for the agent
    // `agent` (empty: a new agent); false, with a message, when none is
    // registered or building it failed.
    bool openScreen(const QString &name, const QString &agent);
    // Brings an open editor of that screen to the front; false when none is open.
    bool activateOpenEditor(const QString &name);

    // The browser's readiness check VERIFICOCARGA, run by the Procesos menu
    // for printing or for the diskette (ModoProcesoValor).
    std::function<void(const QString &mode)> readinessCheck;
    // The agent selected in the browser (empty when none); the tool bar's
    // buttons open their editors for it.
    std::function<QString()> selectedAgent;

    void refreshStatusBar();
    void openHelp();
    QMdiArea *mdiArea() const { return mdi_; }
    QToolBar *toolBarWidget() const { return toolbar_; }

  signals:
    // A start-up check refused to go on: the application must end.
    void applicationEnded();
    // An editor wrote an agent's data; `agent` is the number it has now.
    void agentSaved(const QString &agent);
    // An editor closed over a section it left empty: the first node of the
    // browser's tree loses its selection.
    void sectionClosedEmpty();
    // The last open editor closed: the browser is shown again.
    void editorsClosed();

  protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

  private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void VERIFICO();
    void finish();
    void toolBarButton(int number);
    void processMenu(const QString &mode);
    // "Copia de seguridad…" and "Restaurar copia…" of the agents' database.
    void backUp();
    void restoreCopy();
    // "Exportar lista de agentes…": the agent list, with the columns the
    // grid shows, as a CSV file the user chooses (saveAgentListCsv()).
    void exportAgentList();
    // The database password setting (empty without one).
    QString password() const;
    // "Enviar agente a un archivo…" and "Incorporar agente desde un archivo…":
    // the selected agent alone, as a file for another computer, and back.
    void sendAgentToFile();
    void incorporateAgentFromFile();
    // "Verificar un archivo DDJJ.TXT…": reads a file the user picks as the
    // agency's reader would and shows what it would reject.
    void checkDdjjFile();
    void showBrowser();
    void editorClosed(QWidget *editor);
    void paintBackground();

    AppContext &ctx_;
    Startup startup_;
    QMdiArea *mdi_;
    QToolBar *toolbar_ = nullptr;
    QLabel *panel1_ = nullptr;
    QLabel *panel2_ = nullptr;
    QLabel *panel3_ = nullptr;
    QPointer<QMdiSubWindow> browserSub_;
    QList<QPointer<QWidget>> editors_;
    QList<QMetaObject::Connection> connections_;
    QString applicationFolder_;
    QString helpFile_;
    bool firstTime_ = true;
    bool finished_ = false;
    bool activating_ = false;
    bool unloading_ = false;
};

} // namespace reten
