#pragma once

#include <QString>

namespace reten {

// Icons of the message boxes. Exclamation is the usual one.
enum class MessageIcon { None, Information, Exclamation, Critical, Question };
enum class MessageButtons { Ok, YesNo, OkCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

// One message box as the user sees it: text (exact spacing), title and icon;
// the detail (e.g. the database engine's own words) is shown on request.
struct Message {
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::Exclamation;
    QString detail{};

    friend bool operator==(const Message &, const Message &) = default;
};

} // namespace reten
