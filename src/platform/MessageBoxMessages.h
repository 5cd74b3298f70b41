#pragma once

#include "Messages.h"

class QWidget;

namespace reten {

// The real message boxes: modal QMessageBox with the program's icons and
// Spanish buttons ("Aceptar", or "Sí" and "No").
class MessageBoxMessages : public Messages {
  public:
    explicit MessageBoxMessages(QWidget *parent = nullptr) : parent_(parent) {}
    void setParent(QWidget *parent) { parent_ = parent; }
    MessageAnswer show(const Message &message,
                       MessageButtons buttons = MessageButtons::Ok) override;

  private:
    QWidget *parent_;
};

} // namespace reten
