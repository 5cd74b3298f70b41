#pragma once

#include <QString>

namespace reten {

// Icons of the system's message boxes. Exclamation is the usual one.
enum class MessageIcon { None, Information, Exclamation, Critical, Question };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// Every message box of the program goes through this seam, so tests can
// assert the exact text, title, icon and buttons, and script the answers.
class Messages {
public:
    virtual ~Messages() = default;
    virtual MessageAnswer show(const QString& text, const QString& title, MessageIcon icon,
                               MessageButtons buttons = MessageButtons::Ok) = 0;

    void inform(const QString& text, const QString& title, MessageIcon icon)
    {
        show(text, title, icon, MessageButtons::Ok);
    }
    bool ask(const QString& text, const QString& title, MessageIcon icon)
    {
        return show(text, title, icon, MessageButtons::YesNo) == MessageAnswer::Yes;
    }
};

} // namespace reten
