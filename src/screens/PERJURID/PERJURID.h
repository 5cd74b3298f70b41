#pragma once

#include "screens/common/FormEditor.h"

#include <array>

class QComboBox;

namespace reten {

class DateField;
class MaskedField;

// "Personas Jurídicas / Sociedades de Hecho ": the legal-entity block of the
// agent's row (registration with the Inspección General de Justicia,
// company contract, closing day and month of the fiscal year, legal form
// from Sociedades, duration). Accept runs the ten checks in order
// (VerificaCamposVacio), writes the block and empties the natural-person
// block in the same statement, and closes. Delete asks, empties the block
// and closes.
class PERJURID : public FormEditor {
    Q_OBJECT
  public:
    PERJURID(const EditorServices &services, const QString &agentNumber, QWidget *parent = nullptr);
    ~PERJURID() override;

    // The factory registered under the screen name "PERJURID".
    static SectionEditor *create(const EditorServices &services, const QString &agentNumber);

    bool graba() { return accept(); }
    bool VerificaCamposVacio();
    // The day-and-month check of the closing field, as leaving it runs it.
    void checkClosing();
    // Asks, then empties the legal-entity block and closes.
    void erase();

  protected:
    bool check() override { return VerificaCamposVacio(); }
    QString save() override;
    void loaded(const Record &row) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void buildFields();
    void loadLegalForms();
    void clearBlock();
    void fail(const QString &text, QWidget *field);
    // The closing as the day-and-month check reads it: "" when nothing was
    // typed, otherwise the field's whole text ("dd/mm").
    QString closingText() const;

    bool closing_ = false;
    DateField *registrationDate_ = nullptr;   // dia(0)
    std::array<MaskedField *, 4> registry_{}; // mascara(0) to mascara(3)
    DateField *contractDate_ = nullptr;       // dia(1)
    MaskedField *closingDay_ = nullptr;       // TDBMask1
    QComboBox *legalForm_ = nullptr;          // DBCombo1: descripcion shown, codigo as data
    MaskedField *duration_ = nullptr;         // mascara(4)
    FormButtons buttons_;
};

} // namespace reten
