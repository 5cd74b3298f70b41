#pragma once

#include "screens/common/FormEditor.h"

#include <QVector>

#include <utility>

class QComboBox;

namespace reten {

class DateField;
class MaskedField;
class TextField;

// "Personas Físicas": the natural-person block of the agent's row (undivided
// estate, identity document, date of birth, nationality, marital status,
// sex). Accept checks the three required fields (VerificaCamposVacio),
// writes the block and empties the legal-entity block in the same
// statement, and closes. Delete asks, empties the block and closes.
class PERFISICA : public FormEditor {
    Q_OBJECT
  public:
    PERFISICA(const EditorServices &services, const QString &agentNumber,
              QWidget *parent = nullptr);

    // The factory registered under the screen name "PERFISICA".
    static SectionEditor *create(const EditorServices &services, const QString &agentNumber);

    // Document types: the list's text and the code stored in tipodoc.
    static const QVector<std::pair<QString, QString>> &documentTypes();

    bool graba() { return accept(); }
    bool VerificaCamposVacio();
    // Asks, then empties the natural-person block and closes.
    void erase();

  protected:
    bool check() override { return VerificaCamposVacio(); }
    QString save() override;
    void loaded(const Record &row) override;

  private:
    void buildFields();
    // The state of a person with no data yet.
    void showNewPerson();
    void fail(const QString &text, QWidget *field);

    QComboBox *undividedEstate_ = nullptr;
    QComboBox *documentType_ = nullptr;
    MaskedField *documentNumber_ = nullptr;
    DateField *birthDate_ = nullptr;
    TextField *nationality_ = nullptr;
    QComboBox *maritalStatus_ = nullptr;
    QComboBox *sex_ = nullptr;
    FormButtons buttons_;
};

} // namespace reten
