#pragma once

#include "screens/common/GridEditor.h"

class QComboBox;
class QLabel;

namespace reten {

class DateField;

// "Actividad de Agente de Recaudación": the regimes under which the agent
// withholds or collects (rubroIII): regime, legal disposition (a Normas
// row), start date and settlement criterion. The disposition list offers the
// Normas whose code starts with the regime's first letter; the grid shows
// the rows whose disposition is in Normas, with its Norma.
class Actividad_agente : public GridEditor {
    Q_OBJECT
  public:
    Actividad_agente(const EditorServices &services, const QString &agentNumber,
                     QWidget *parent = nullptr);

    // The factory registered under the screen name "Actividad_agente".
    static SectionEditor *crear(const EditorServices &services, const QString &agentNumber);

    // Leaving the disposition list: shows the chosen disposition's
    // description, or refuses a disposition that Normas does not hold.
    void dejarDisposicion();

  protected:
    QVector<GridColumn> columns() const override;
    QString toolTip(Button which) const override;
    int buttonIndex(Button which) const override;
    QVector<int> orderBy() const override;
    QVector<StoredRow> readRows() const override;
    std::optional<StoredRow> readRow(qint64 id) const override;
    void clearFields() override;
    void rowToFields(const Record &row) override;
    Row fieldsToRow() const override;
    bool check(const std::optional<StoredRow> &modified) override;
    Message deleteQuestion(const StoredRow &row) const override;
    std::optional<Message> missingRowMessage(Button action) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void construir();
    // Fills the disposition list with the Normas of the chosen regime (all
    // of them with no regime) and empties the disposition.
    void filtrarDisposiciones();
    // The Normas code of the disposition shown; empty when none is chosen or
    // the text shown is not one of the list's.
    QString codigoElegido() const;
    // The four fields filled in; reports the first one missing and gives it
    // the focus.
    bool validoCampos();
    void normaInexistente();

    QVector<Row> normas_; // every Normas row: Codigo, Norma, descripcion_norma
    QComboBox *regimen_ = nullptr;
    QComboBox *disposicion_ = nullptr;
    DateField *fecha_ = nullptr;
    QComboBox *criterio_ = nullptr;
    QLabel *descripcion_ = nullptr;
};

} // namespace reten
