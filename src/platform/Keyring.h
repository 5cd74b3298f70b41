#pragma once

#include <QString>

namespace reten {

// The operating system's credential store, asked for one secret.
class Keyring {
  public:
    enum class Outcome {
        Found,    // the store answered with the value
        NotFound, // the store answered: no such entry
        NoStore,  // there is no store to ask (no session bus, no keyring)
        NoAnswer, // the store is there but did not answer in time
    };
    struct Answer {
        Outcome outcome = Outcome::NoStore;
        QString value;
    };

    virtual ~Keyring() = default;
    // Reads `key` of the program's service, waiting at most `waitMs`.
    virtual Answer read(const QString &key, int waitMs) = 0;
};

// The desktop's credential store (Secret Service, KWallet, ...).
class SystemKeyring : public Keyring {
  public:
    Answer read(const QString &key, int waitMs) override;
};

} // namespace reten
