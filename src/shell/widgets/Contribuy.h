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
    // The readiness check in front of printing or the diskette (`mode` is
    // ModoProcesoValor::ListoDdjj or ArmoDkt); a ready agent is printed or
    // its diskette written.
    void VERIFICOCARGA(const QString &mode);
    // After the last editor closed: re-reads the agents, keeping the current
    // one, and recomputes the ticks. Failures are reported.
    void editorsClosed();
    // Re-reads the agent list. With `keepAgent` the grid stays on the same
    // agent when it still exists; otherwise the first row becomes current.
    void refreshAgents(bool keepAgent);
    // Re-reads the agent list and makes the agent `agentNumber` current.
    void showAgent(const QString &agentNumber);

    // nro_agente of the grid's current row; empty when there is none (or null).
    QString selectedAgent() const;
    bool hasAgents() const;
    // Whether the current row's norma holds a value (the tool bar's rule).
    bool hasNorma() const;

    // Asks for the main-data editor for a new agent.
    void addAgent();
    // Asks for the editor `screen` for the selected agent; "FrmContri"
    // modifies it.
    void openEditorNamed(const QString &screen);
    // Opens the editor of the section whose node caption is `nodeText`.
    void openSectionEditor(const QString &nodeText);

    // The picture the node at `position` shows, and the node itself.
    int nodePicture(int position) const;
    QTreeWidgetItem *node(int position) const;
    AgentGridModel &model() const { return *model_; }
    int currentRow() const;
    void goToRow(int row);

    // The grid's columns: by default the agent number, the name and the CUIT;
    // the header's menu shows or hides any other field, and the choice is
    // kept for the next start. `fields` are field names (unknown ones are
    // ignored; empty or none known: the default).
    void showColumns(const QStringList &fields);
    void showColumn(int column, bool visible);
    QStringList visibleColumns() const;
    // One checkable entry per field, captioned as its column.
    void fillColumnsMenu(QMenu &menu);

    // One tick of the banner timer.
    void Timer1_Timer();
    int conta() const { return conta_; }
    int ok() const { return ok_; }

  signals:
    // The exit button was pressed.
    void exitRequested();
    // The user asked for the editor `screen` for the agent `agent`
    // (empty: a new agent). The main window opens it.
    void screenRequested(const QString &screen, const QString &agent);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void buildUi();
    void ArmarArbol();
    void setPicture(int position, int picture);
    void applyTicks(const Ticks &ticks);
    void showPicture(QTreeWidgetItem *item);
    void optionChosen(int option);
    void search(const QString &typed);
    void rowChanged(int row);
    void openFromTree(QTreeWidgetItem *node);
    QString sectionScreen(const QString &nodeText) const;
    void command(int index);
    void commandAction(int index);
    void modify();
    void deleteAgent();
    void deleteItem();
    void nodeExpanded(QTreeWidgetItem *item);
    void nodeCollapsed(QTreeWidgetItem *item);
    QString column0Text() const;
    QString selectedTipoCont() const;
    void notice(const QString &text);
    void placeBanner();

    AppContext &ctx_;
    AgentGridModel *model_ = nullptr;

    QLabel *title_ = nullptr;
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
    QVector<QTreeWidgetItem *> nodes_;

    QString abuscar_;
    AgentGridModel::Criterion criterion_ = AgentGridModel::Criterion::NroAgente;
    QTreeWidgetItem *currentNode_ = nullptr;
    int ok_ = 0;
    int conta_ = 0;
    bool refreshing_ = false;
};

} // namespace reten
