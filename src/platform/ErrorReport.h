#pragma once

#include "core/Error.h"
#include "core/Message.h"

#include <functional>
#include <optional>
#include <type_traits>

namespace reten {

class Messages;

// The common reporter of failures: one message box chosen by the error
// number. Number 0 shows nothing.
void ControlarError(Messages &messages, int number, const QString &description);
void ControlarError(Messages &messages, const Error &error);
// Text and title the reporter shows for a number; empty text for 0.
Message errorMessage(int number, const QString &description);

// The form some screens give instead: "N° de error " + number + ": " +
// description + " ", title "ERROR".
Message numberedErrorMessage(const Error &error);

// How a screen reports a failed action.
using FailureReport = std::function<void(const Error &)>;
FailureReport errorReporter(Messages &messages);
FailureReport numberedErrorReporter(Messages &messages);

// Runs `action`; a failure goes to `report`. True when the action ran to
// its end.
template <typename Action> bool attempt(const FailureReport &report, Action &&action) {
    try {
        std::forward<Action>(action)();
        return true;
    } catch (const Error &error) {
        report(error);
        return false;
    }
}

// Runs `action` for its value; a failure goes to `report` and gives nullopt.
template <typename Action>
auto attemptValue(const FailureReport &report, Action &&action)
    -> std::optional<std::invoke_result_t<Action>> {
    try {
        return std::forward<Action>(action)();
    } catch (const Error &error) {
        report(error);
        return std::nullopt;
    }
}

} // namespace reten
