#pragma once

#include "screens/common/GridEditor.h"

class QLabel;
class QPushButton;

namespace reten {

class DateField;
class MaskedField;

// "Actividad Ingresos Brutos": the agent's activities in the gross-income
// tax (rubroII), each an activity code of Actividades with its description
// and its start date. The code is typed (Enter looks it up, and opens the
// activities lookup when the code is unknown) or chosen in the lookup.
class Actividad_Secundaria : public GridEditor {
    Q_OBJECT
  public:
    Actividad_Secundaria(const EditorServices &services, const QString &agentNumber,
                         QWidget *parent = nullptr);

    // The factory registered under the screen name "Actividad_Secundaria".
    static SectionEditor *create(const EditorServices &services, const QString &agentNumber);

    // Enter in the code field: a known code shows its activity, an unknown
    // one opens the lookup; then the focus goes to the date.
    void lookUpCode();
    // Opens the activities lookup; true when an activity was chosen (it is
    // shown in the code and the description).
    bool openLookup();

    // The stored description: its first 58 characters and one blank.
    static QString storedDescription(const QString &description);

  protected:
    void clearFields() override;
    void rowToFields(const Record &row) override;
    Row fieldsToRow() const override;
    bool check(const std::optional<StoredRow> &modified) override;

  private:
    void buildFields();
    // Code and date filled in; reports the first one missing.
    bool fieldsFilled();
    // The Actividades row of the code typed; nullopt when there is none or
    // it cannot be read (reported; `failed` tells the two apart).
    std::optional<Row> activityOfCode(bool &failed);
    void showActivity(const QString &code, const QString &description);

    MaskedField *code_ = nullptr;
    QPushButton *lookupButton_ = nullptr;
    DateField *startDate_ = nullptr;
    QLabel *description_ = nullptr; // the activity's, from Actividades
};

} // namespace reten
