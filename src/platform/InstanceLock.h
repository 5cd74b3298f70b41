#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace reten {

// One running copy of the application per user of the operating system.
class InstanceLock {
  public:
    virtual ~InstanceLock() = default;
    // True when another copy already runs for this user. The first copy takes
    // the lock on its first call and keeps it until it ends, so later calls
    // from the same copy answer false.
    virtual bool otraCopiaEnEjecucion() = 0;
};

// A lock file in the user's runtime directory (or, without one, in the
// temporary directory under the user's name). A lock left by a copy that
// died is taken over.
class LockFileInstanceLock : public InstanceLock {
  public:
    explicit LockFileInstanceLock(QString rutaArchivo = rutaPorDefecto());
    ~LockFileInstanceLock() override;
    bool otraCopiaEnEjecucion() override;

    static QString rutaPorDefecto();

  private:
    std::unique_ptr<QLockFile> lock_;
};

// Test double.
class FakeInstanceLock : public InstanceLock {
  public:
    bool otraCopia = false;
    int consultas = 0;
    bool otraCopiaEnEjecucion() override {
        ++consultas;
        return otraCopia;
    }
};

} // namespace reten
