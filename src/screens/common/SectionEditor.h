#pragma once

#include "EditorServices.h"
#include "platform/ErrorReport.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>

namespace reten {

class Database;
class Messages;

// A screen that edits one section of one agent's declaration. It is created
// for that agent and tells its host what happened through signals; the host
// (the main window) hides the browser and disables the tool bar while it is
// open, and shows them again and recomputes the ticks once it is destroyed.
class SectionEditor : public QWidget {
    Q_OBJECT
  public:
    // `agentNumber` is empty for a screen that adds a new agent.
    SectionEditor(const EditorServices &services, QString agentNumber, QWidget *parent = nullptr);

    const QString &agentNumber() const { return agentNumber_; }

    // Closes the screen: its child window when hosted, itself otherwise.
    void closeEditor();

  signals:
    // The agent's data was written; `agentNumber` is the number the agent
    // has now (a new agent's, or a changed one).
    void agentSaved(const QString &agentNumber);
    // The screen is closing and its section of the agent is empty; the host
    // takes the selection off the first node of the browser's section tree.
    void closedEmpty();

  protected:
    const EditorServices &services() const { return services_; }
    Database &db() const { return services_.db; }
    Messages &messages() const { return services_.messages; }
    // The regional settings the screen shows numbers with.
    const RegionalSettings &regional() const { return regionalOf(services_); }
    // The regional settings of `services`: the Argentine ones when none are given.
    static const RegionalSettings &regionalOf(const EditorServices &services);

    // The failure reports screens use: ControlarError, or the numbered form.
    FailureReport errorReporter() const;
    FailureReport numberedErrorReporter() const;

    // Esc in any of these widgets closes the screen without saving. Input
    // fields of the kit emit escapePressed(); other widgets get a key rule.
    void closeOnEscape(std::initializer_list<QWidget *> widgets);
    // Enter in these widgets moves on like Tab (to `next` when given).
    void enterMovesOn(std::initializer_list<QWidget *> widgets, QWidget *next = nullptr);
    // Object name of element `index` of a control array: "Text1_0".
    static QString indexed(const QString &name, int index);

    void setAgentNumber(const QString &agentNumber) { agentNumber_ = agentNumber; }

    // Every date field of the screen tells through its messages why it
    // refused a date (DateField::dateRefused), and every text field which
    // characters it did not take (entryRefused), from the screen's first
    // show on; a screen that is closing says nothing. The characters' box
    // opens once the input already waiting has been delivered, and while it
    // shows the characters typed go on to the field (Enter and Esc answer
    // the box): keys typed right after the refused one reach their field.
    void showEvent(QShowEvent *event) override;

  private:
    void reportRefusal(const Message &message);
    void reportEntryRefusal(const Message &message);
    void showEntryRefusals();

    EditorServices services_;
    QString agentNumber_;
    QList<Message> entryRefusals_;    // waiting for their box, each once
    QPointer<QWidget> refusingField_; // the field that refused last
};

// Builds the editor of one screen for one agent.
using EditorFactory =
    std::function<SectionEditor *(const EditorServices &, const QString &agentNumber)>;
// Screen name ("FrmContri", "domiciliofiscal", ...) -> factory.
using EditorRegistry = QMap<QString, EditorFactory>;

} // namespace reten
