#pragma once

#include "FieldBindings.h"
#include "SectionEditor.h"

class QPushButton;
class QVBoxLayout;

namespace reten {

// One button of a form screen's row: what it does, its element of the
// "Command1" array and its tool-tip.
struct FormButton {
    enum Purpose { Accept, Back, Delete };
    Purpose what;
    int index;
    QString toolTip;
};

// The buttons of a form screen's row; null for one the screen has not.
struct FormButtons {
    QPushButton *acceptButton = nullptr;
    QPushButton *backButton = nullptr;
    QPushButton *deleteButton = nullptr;
};

// A section editor whose fields live in the agent's own row: it reads the
// row on opening, checks on accept, writes the bound fields in one statement
// and closes. A screen declares its bindings and its check, and overrides
// the load or the save only where its data needs more than the bindings.
class FormEditor : public SectionEditor {
    Q_OBJECT
  public:
    using SectionEditor::SectionEditor;

    // Accept: check, save, tell the host, close. False when the check or the
    // save failed (the screen stays open).
    bool accept();

  protected:
    FieldBindings &fields() { return fields_; }
    const FieldBindings &fields() const { return fields_; }

    // Reads the agent's row into the bound widgets, then calls loaded().
    // A missing row shows "No se encontró el Nro. de Agente", closes the
    // screen and gives false. A failure goes to failureReport() and the
    // screen stays open (true).
    bool loadAgentRow();
    virtual void loaded(const Record &) {}

    // The first failed check is reported (and its field focused) by the screen.
    virtual bool check() = 0;
    // Writes the screen's data; by default the bound fields of the agent's row.
    // Returns the agent's number after the save.
    virtual QString save();
    // How failures of the load and the save are reported.
    virtual FailureReport failureReport() const { return errorReporter(); }
    // Runs after a failed save has been reported; the screen stays open.
    virtual void saveFailed() {}
    // Adds the screen's row of buttons at the bottom of `layout`, after a
    // gap, right-aligned and in the order given: accept ("&Aceptar"), back
    // ("&Volver") and delete ("&Borrar"), each with its icon. The screen
    // keeps the size of its contents. With `enterPresses`, Enter on a
    // focused button presses it. The screen connects the buttons.
    FormButtons addButtonRow(QVBoxLayout *layout, std::initializer_list<FormButton> buttons,
                             bool enterPresses = true);
    // Empties the agent's `columns` (null), a failure reported through
    // failureReport(); the bound fields among them keep nothing of the load.
    // False when it failed.
    bool clearColumns(const QVector<int> &columns);

  private:
    FieldBindings fields_;
};

} // namespace reten
