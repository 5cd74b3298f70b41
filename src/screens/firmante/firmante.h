#pragma once

#include "screens/common/FormEditor.h"

namespace reten {

class MultiLineTextField;
class SignatureDateField;
class TextField;

// "Datos del Firmante": the signer's statement of the agent's declaration
// (remarks, name, capacity, place and date of signature). Accept upper-cases
// the texts and checks them (ControlarCarga), writes the signer columns
// through the bindings and closes; a failed write says "No se puede realizar
// el alta" and keeps the screen open. Delete empties the fields and the columns at
// once, without asking, and the screen stays open.
class firmante : public FormEditor {
    Q_OBJECT
  public:
    firmante(const EditorServices &services, const QString &agentNumber, QWidget *parent = nullptr);

    // The factory registered under the screen name "firmante".
    static SectionEditor *create(const EditorServices &services, const QString &agentNumber);

    // The missing-field message: "Debe completar el campo: " + the name.
    static Message MensajeError(const QString &NombreCampo);
    // The remarks as stored: every CR and every LF one blank (a CR LF break
    // becomes two), every other control character a blank too.
    static QString remarksToStore(const QString &text);

    bool ControlarCarga();
    void BORROFIRMANTE();

  protected:
    bool check() override { return ControlarCarga(); }
    FailureReport failureReport() const override;
    void saveFailed() override;

  private:
    void buildFields();

    MultiLineTextField *remarks_ = nullptr;       // Text1(0)
    TextField *signerName_ = nullptr;             // Text1(1)
    TextField *capacity_ = nullptr;               // Text1(2)
    TextField *place_ = nullptr;                  // Text1(3)
    SignatureDateField *signatureDate_ = nullptr; // TDBMask1
    FormButtons buttons_;
};

} // namespace reten
