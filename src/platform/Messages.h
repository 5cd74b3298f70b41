#pragma once

#include "core/Message.h"

namespace reten {

// Every message box of the program goes through this seam, so tests can
// assert the exact text, title, icon and buttons, and script the answers.
class Messages {
  public:
    virtual ~Messages() = default;
    virtual MessageAnswer show(const Message &message,
                               MessageButtons buttons = MessageButtons::Ok) = 0;

    void inform(const Message &message) { show(message, MessageButtons::Ok); }
    bool ask(const Message &message) {
        return show(message, MessageButtons::YesNo) == MessageAnswer::Yes;
    }
    void inform(const QString &text, const QString &title, MessageIcon icon) {
        inform(Message{text, title, icon});
    }
    bool ask(const QString &text, const QString &title, MessageIcon icon) {
        return ask(Message{text, title, icon});
    }
};

} // namespace reten
