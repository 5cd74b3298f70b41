#pragma once

#include <QString>

namespace reten {

// A lock tied to one database file, so that a restore from outside the
// program never replaces what the program has open: the program holds it,
// shared, for as long as it has the file open; a restore from the command
// line holds it alone while it runs. The kernel releases it when its holder
// ends, however it ends.
class DatabaseLock {
  public:
    enum class State {
        Held,   // held now
        InUse,  // another holder keeps it: the program, or a restore
        NoLock, // no lock can be had here (see motivo())
    };
    virtual ~DatabaseLock() = default;
    // The program is about to open `base`: holds the lock shared until the
    // process ends or liberar().
    virtual State share(const QString &base) = 0;
    // A restore from outside the program: holds the lock alone until the
    // process ends or liberar().
    virtual State reserve(const QString &base) = 0;
    virtual void release() = 0;
    // Why the last request got NoLock, in Spanish.
    virtual QString reason() const = 0;
};

// The lock as flock on a file beside the base (RETEN.MDB.lock), made with the
// base's mode when missing and never opened through a link.
class FileDatabaseLock : public DatabaseLock {
  public:
    FileDatabaseLock() = default;
    ~FileDatabaseLock() override;
    FileDatabaseLock(const FileDatabaseLock &) = delete;
    FileDatabaseLock &operator=(const FileDatabaseLock &) = delete;

    State share(const QString &base) override;
    State reserve(const QString &base) override;
    void release() override;
    QString reason() const override { return reason_; }

    // The lock file of `base`.
    static QString lockFileOf(const QString &base);

  private:
    State take(const QString &base, int operation);
    int fd_ = -1;
    QString reason_;
};

} // namespace reten
