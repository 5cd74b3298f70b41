#pragma once

#include "Error.h"

namespace reten {

class Messages;

// The common reporter of failures: one message box chosen by the error
// number. Number 0 shows nothing.
void ControlarError(Messages& messages, int number, const QString& description);
void ControlarError(Messages& messages, const Error& error);

// Text and title the reporter shows for a number; empty text for 0.
struct ErrorMessage {
    QString text;
    QString title;
};
ErrorMessage mensajeDeError(int number, const QString& description);

} // namespace reten
