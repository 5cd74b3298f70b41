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
    static SectionEditor *create(const EditorServices &services, const QString &agentNumber);

    // Leaving the disposition list: shows the chosen disposition's
    // description, or refuses a disposition that Normas does not hold.
    void leaveDisposition();

  protected:
    QVector<StoredRow> readRows() const override;
    std::optional<StoredRow> readRow(qint64 id) const override;
    void clearFields() override;
    void rowToFields(const Record &row) override;
    Row fieldsToRow() const override;
    bool check(const std::optional<StoredRow> &modified) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildFields();
    // Fills the disposition list with the Normas of the chosen regime (all
    // of them with no regime) and empties the disposition.
    void filterDispositions();
    // The Normas code of the disposition shown; empty when none is chosen or
    // the text shown is not one of the list's.
    QString chosenCode() const;
    // The four fields filled in; reports the first one missing and gives it
    // the focus.
    bool fieldsFilled();
    void unknownNorma();

    QVector<Row> normas_; // every Normas row: Codigo, Norma, descripcion_norma
    QComboBox *regime_ = nullptr;
    QComboBox *disposition_ = nullptr;
    DateField *startDate_ = nullptr;
    QComboBox *criterion_ = nullptr; // of settlement
    QLabel *description_ = nullptr;  // the disposition's
};

} // namespace reten
