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
    enum class Estado {
        Tomado,     // held now
        EnUso,      // another holder keeps it: the program, or a restore
        SinCandado, // no lock can be had here (see motivo())
    };
    virtual ~DatabaseLock() = default;
    // The program is about to open `base`: holds the lock shared until the
    // process ends or liberar().
    virtual Estado compartir(const QString &base) = 0;
    // A restore from outside the program: holds the lock alone until the
    // process ends or liberar().
    virtual Estado reservar(const QString &base) = 0;
    virtual void liberar() = 0;
    // Why the last request got SinCandado, in Spanish.
    virtual QString motivo() const = 0;
};

// The lock as flock on a file beside the base (RETEN.MDB.lock), made with the
// base's mode when missing and never opened through a link.
class FileDatabaseLock : public DatabaseLock {
  public:
    FileDatabaseLock() = default;
    ~FileDatabaseLock() override;
    FileDatabaseLock(const FileDatabaseLock &) = delete;
    FileDatabaseLock &operator=(const FileDatabaseLock &) = delete;

    Estado compartir(const QString &base) override;
    Estado reservar(const QString &base) override;
    void liberar() override;
    QString motivo() const override { return motivo_; }

    // The lock file of `base`.
    static QString archivoDeCandado(const QString &base);

  private:
    Estado tomar(const QString &base, int operation);
    int fd_ = -1;
    QString motivo_;
};

} // namespace reten
