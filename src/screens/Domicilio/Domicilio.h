#pragma once

#include "DomicilioCore.h"
#include "screens/Nomen/NomenCore.h"
#include "screens/common/FormEditor.h"

#include <array>

class QButtonGroup;
class QComboBox;
class QFrame;
class QPushButton;
class QRadioButton;

namespace reten {

class TextField;

// The two address screens of an agent, one class with the field set of
// each: "Domicilio Fiscal" (screen domiciliofiscal, the columns ending in
// f) and "Domicilio Especial" (screen domicilioEspecial, the columns ending
// in p, always a street of CAPITAL FEDERAL).
//
// Street code, street name and postal code of an address in CAPITAL FEDERAL
// come from the street lookup (Nomen, button "Command2"), which also gives
// the street's door numbers: a number outside them is refused when the
// number field is left and on accept. A street that the nomenclator gives
// without a postal code leaves the postal code open for typing.
//
// The fiscal screen has the province list "Combo1" and two configurations:
// CAPITAL FEDERAL (the street from the lookup) and any other province (the
// street typed, its code a single blank); choosing a province empties the
// address. Its options "Si"/"No" ("Option1_0"/"Option1_1") ask whether the
// accepted address is also written as the special address, in the same
// update of the agent's row.
//
// Accept ("Command1_0") checks the required fields and writes the ten
// columns of the address; back ("Command1_1") closes without saving; delete
// ("Command1_4" fiscal, "Command1_2" special) asks, sets the ten columns to
// null and leaves the screen open and empty.
class Domicilio : public FormEditor {
    Q_OBJECT
  public:
    Domicilio(const EditorServices &services, const QString &agentNumber,
              addresses::AddressKind kind, QWidget *parent = nullptr);
    ~Domicilio() override;

    // The factories registered under "domiciliofiscal" and "domicilioEspecial".
    static SectionEditor *createFiscal(const EditorServices &services, const QString &agentNumber);
    static SectionEditor *createSpecial(const EditorServices &services, const QString &agentNumber);

    addresses::AddressKind kind() const { return kind_; }

    // The street lookup button: opens Nomen and writes the chosen street.
    void lookUpStreet();
    // Writes a street chosen in the lookup into the fields.
    void assignStreet(const Street &calle);
    // The delete button: asks, then empties the address in the row and on
    // the screen.
    void erase();

  protected:
    void loaded(const Record &row) override;
    bool check() override;
    QString save() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void buildFields();
    TextField *textAt(addresses::AddressField c) const { return texts_.at(c); }
    bool isFiscal() const { return kind_ == addresses::AddressKind::Fiscal; }
    bool inCapital() const;
    // The fields as the province wants them (CONFIGURO_CONT).
    void configure();
    // A province chosen in the list: the address is emptied and the fields
    // configured for it.
    void provinceChosen();
    void clearAddress();
    // The street-height check of the number field; false when it refused
    // the number (reported, emptied, focused).
    bool checkDoorNumber();
    void checkPendingDoorNumber();

    const addresses::AddressKind kind_;
    bool loading_ = true;
    bool closing_ = false;
    bool doorCheckPending_ = false;

    std::array<TextField *, addresses::AddressFieldCount> texts_{};
    std::array<TextField *, 3> streetRange_{}; // Text2: lowest, highest number, unused
    QComboBox *province_ = nullptr;            // fiscal only
    QFrame *exportFrame_ = nullptr;            // the question and its options, fiscal only
    QButtonGroup *exportOptions_ = nullptr;
    QRadioButton *exportYes_ = nullptr;
    QRadioButton *exportNo_ = nullptr;
    QPushButton *lookupButton_ = nullptr;
    FormButtons buttons_;
};

} // namespace reten
