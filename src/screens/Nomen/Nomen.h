#pragma once

#include "NomenCore.h"
#include "screens/common/LookupDialog.h"

#include <optional>

namespace reten {

class Database;
class Messages;

// "Búsqueda de Calles": the modal lookup of the streets of CAPITAL FEDERAL.
// A grid ("DBGrid1") of every NOMCAL row, a search box ("Text1", "Calle:",
// at most 50 characters) and the options "Por Calle" ("Option1_0", chosen
// on opening) and "Por Código" ("Option1_1"), which order the rows by name
// or by code and empty the box.
//
// Por Calle, each change of the text moves the grid to the first street
// whose name begins with it (ArmaNomCal: letters in any case, an apostrophe
// in the second place matches any character, one anywhere else is refused
// with a message and shows the first row); when none does, a message names
// the text and its last character is selected for the next keystroke. Por
// Código, a number moves the grid to the first row with that code; anything
// else does nothing, silently.
//
// Double click, Enter or the assign button ("Command1_0") hand the current
// street back; Esc or the exit button ("Command1_1") hand nothing back.
// Each caller writes the street into its own fields.
class Nomen : public LookupDialog {
    Q_OBJECT
  public:
    enum SearchBy { PorCalle, PorCodigo };

    Nomen(Database &db, Messages &messages, QWidget *parent = nullptr);

    // Shows the lookup over `parent` and gives the street chosen; nothing
    // when the user closed it, there was no row to choose or the streets
    // could not be read (reported).
    static std::optional<Street> choose(Database &db, Messages &messages,
                                        QWidget *parent = nullptr);

    std::optional<Street> chosenStreet() const;

  protected:
    void find(int search, const QString &text) override;
    void rowsLoaded() override;

  private:
    // The report of a failed read: error 6149 closes the lookup, any other
    // error is shown and the lookup stays open.
    void report(const Error &error);

    Messages &messages_;
    streets::NameIndex names_;
    streets::CodeIndex codes_;
    bool closeRequested_ = false;
};

} // namespace reten
