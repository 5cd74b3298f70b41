#pragma once

#include "screens/common/GridEditor.h"

#include <QString>
#include <QVector>

#include <array>
#include <optional>
#include <utility>

class QComboBox;
class QPushButton;

namespace reten {

class NumberField;
class TextField;
struct Street;

// "Rubro IV:Integrantes de la Sociedad": the members of a company
// (rubroIV), each with name, address, identity document, position and
// faculties. While browsing, the (disabled) fields show the grid's current
// member. The street of a member in CAPITAL FEDERAL may be taken from the
// street lookup ("Command1_0"); faculty codes are added one by one from the
// faculties lookup ("Command2"), joined by " - ".
//
// Accept checks eight fields in order, then that no other member of the
// agent has the document number (compared as a number; a modified member
// keeping its number is not looked up again), and stores the texts in upper
// case. Database failures are shown in the "N° de error" form.
class FrmIntegrantes : public GridEditor {
    Q_OBJECT
  public:
    // The entry fields of the Text1 array, by element.
    enum TextIndex {
        NameField,
        StreetField,
        FlatField,
        PostalCodeField,
        LocalityField,
        ProvinceField,
        PositionField,
        FacultiesField,
        TextFieldCount
    };
    // The number fields of the TDBNumber1 array, by element.
    enum NumberIndex { DoorField, FloorField, DocumentField, NumberFieldCount };

    FrmIntegrantes(const EditorServices &services, const QString &agentNumber,
                   QWidget *parent = nullptr);

    // The factory registered under the screen name "FrmIntegrantes".
    static SectionEditor *create(const EditorServices &services, const QString &agentNumber);

    // The document types of this screen: list text and stored code.
    static const QVector<std::pair<QString, QString>> &documentTypes();
    // The most characters the faculties field holds.
    static constexpr int facultiesLength = 32;
    // The faculties field after adding `code`: the code alone when the
    // field is empty, else the field's text, " - " and the code; nullopt when
    // the result would not fit in the field.
    static std::optional<QString> withFaculty(const QString &faculties, const QString &code);

    // The street lookup button: the chosen street, its postal code and
    // "CAPITAL FEDERAL" go into the address.
    void lookUpStreet();
    void assignStreet(const Street &chosen);
    // The faculties lookup button: the chosen code is added to the field.
    void lookUpFaculty();
    // Adds a faculty code to the field, or refuses it with a message when
    // the field would grow past its length (the field keeps its text).
    void assignFaculty(const QString &code);

  protected:
    bool check(const std::optional<StoredRow> &modified) override;

  private:
    void buildFields();
    TextField *textAt(TextIndex t) const { return texts_.at(t); }
    NumberField *numberAt(NumberIndex n) const { return numbers_.at(n); }
    // ControlarCarga: the eight required fields in order; reports the first
    // one missing and gives it the focus.
    bool requiredFieldsFilled();
    // No other member of the agent has the document number; otherwise the
    // message of the mode, the focus on the name and the grid on that member.
    bool documentIsNew(const std::optional<StoredRow> &modified);

    std::array<TextField *, TextFieldCount> texts_{};
    std::array<NumberField *, NumberFieldCount> numbers_{};
    QComboBox *documentType_ = nullptr;
    QPushButton *streetButton_ = nullptr;
    QPushButton *facultyButton_ = nullptr;
};

} // namespace reten
