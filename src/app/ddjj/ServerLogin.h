#pragma once

#include "store/Database.h"

#include <QString>
#include <QTextStream>

#include <functional>
#include <memory>
#include <optional>

namespace reten {
class Keyring;
}

namespace reten::cli {

// Where the password for a server comes from when the server asks for one
// (libpq's own password file, ~/.pgpass, is read before anything here).
struct PasswordSources {
    // The system keyring; none when null.
    Keyring *keyring = nullptr;
    // Asks on the terminal, without echo; nullopt when there is no terminal.
    std::function<std::optional<QString>(const QString &prompt)> askOnTerminal;
};

// The keyring entry that holds the password for `address`.
QString serverPasswordKey(const QString &address);

// The terminal prompt of a real run: /dev/tty with echo off, or nothing.
std::optional<QString> askPasswordOnTerminal(const QString &prompt);

// Connects to the server at `address`: without a password first, then with
// the keyring's, then with one asked on the terminal. Null after a Spanish
// message on `err`, with `exitCode` 2 when no password could be had and 6
// for any other failure.
std::unique_ptr<Database> connectToServer(const QString &address, const PasswordSources &sources,
                                          QTextStream &err, int &exitCode);

} // namespace reten::cli
