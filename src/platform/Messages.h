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
    // A question; true when the user confirmed it (Yes, or OK).
    bool ask(const Message &message, MessageButtons buttons = MessageButtons::YesNo) {
        const MessageAnswer answer = show(message, buttons);
        return answer == MessageAnswer::Yes ||
               (buttons == MessageButtons::OkCancel && answer == MessageAnswer::Ok);
    }
    void inform(const QString &text, const QString &title, MessageIcon icon) {
        inform(Message{text, title, icon});
    }
    bool ask(const QString &text, const QString &title, MessageIcon icon) {
        return ask(Message{text, title, icon});
    }
};

} // namespace reten
