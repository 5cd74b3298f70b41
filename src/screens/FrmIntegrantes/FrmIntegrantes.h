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
struct Calle;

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
    enum Texto {
        ApellidoNombre,
        Domicilio,
        Dpto,
        CodPostal,
        Localidad,
        Provincia,
        Cargo,
        Facultades,
        TextoCount
    };
    // The number fields of the TDBNumber1 array, by element.
    enum Numero { Puerta, Piso, Documento, NumeroCount };

    FrmIntegrantes(const EditorServices &services, const QString &agentNumber,
                   QWidget *parent = nullptr);

    // The factory registered under the screen name "FrmIntegrantes".
    static SectionEditor *crear(const EditorServices &services, const QString &agentNumber);

    // The document types of this screen: list text and stored code.
    static const QVector<std::pair<QString, QString>> &tiposDeDocumento();
    // The most characters the faculties field holds.
    static constexpr int largoFacultad = 32;
    // The faculties field after adding `codigo`: the code alone when the
    // field is empty, else the field's text, " - " and the code; nullopt when
    // the result would not fit in the field.
    static std::optional<QString> agregarFacultad(const QString &actual, const QString &codigo);

    // The street lookup button: the chosen street, its postal code and
    // "CAPITAL FEDERAL" go into the address.
    void buscarCalle();
    void asignarCalle(const Calle &calle);
    // The faculties lookup button: the chosen code is added to the field.
    void buscarFacultad();
    // Adds a faculty code to the field, or refuses it with a message when
    // the field would grow past its length (the field keeps its text).
    void asignarFacultad(const QString &codigo);

  protected:
    QVector<GridColumn> columns() const override;
    QString toolTip(Button which) const override;
    int buttonIndex(Button which) const override;
    bool showsCurrentRow() const override { return true; }
    void clearFields() override;
    void rowToFields(const Record &row) override;
    Row fieldsToRow() const override;
    bool check(const std::optional<StoredRow> &modified) override;
    Message deleteQuestion(const StoredRow &row) const override;
    MessageButtons deleteQuestionButtons() const override { return MessageButtons::OkCancel; }
    FailureReport failureReport() const override { return errorNumerado(); }

  private:
    void construir();
    TextField *texto(Texto t) const { return texto_.at(t); }
    NumberField *numero(Numero n) const { return numero_.at(n); }
    // ControlarCarga: the eight required fields in order; reports the first
    // one missing and gives it the focus.
    bool controlarCarga();
    // No other member of the agent has the document number; otherwise the
    // message of the mode, the focus on the name and the grid on that member.
    bool socioNuevo(const std::optional<StoredRow> &modified);

    std::array<TextField *, TextoCount> texto_{};
    std::array<NumberField *, NumeroCount> numero_{};
    QComboBox *tipoDoc_ = nullptr;
    QPushButton *calleBoton_ = nullptr;
    QPushButton *facultadBoton_ = nullptr;
};

} // namespace reten
