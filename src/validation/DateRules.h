#pragma once

#include "platform/Messages.h"

#include <QDate>
#include <QString>
#include <optional>

namespace reten {

// Outcome of a field check: whether the value is accepted, the message to
// show when it is not, and whether the field must be emptied afterwards.
struct CheckResult {
    bool accepted = true;
    std::optional<Message> notice;
    bool clearField = false;
};

// Closing day and month of a fiscal year, text "dd/mm" (no year, so the
// 29th of February is refused). An empty text is accepted silently.
CheckResult checkDayMonth(const QString &text);

// Signature date: the field's text "dd/mm/yyyy" (or "dd/mm/yy", or its 6 or
// 8 digits). Refused when empty ("__/__/____"), not a date, or earlier than
// 12/07/2001. A two-digit year 00-49 is 20yy, 50-99 is 19yy.
CheckResult VerificarFecha(const QString &text);

// Shows the outcome's message, if any, and returns whether it was accepted.
inline bool inform(Messages &messages, const CheckResult &result) {
    if (result.notice)
        messages.inform(*result.notice);
    return result.accepted;
}

// The date the signature date field holds, when it holds a whole one.
std::optional<QDate> signatureDate(const QString &text);

} // namespace reten
