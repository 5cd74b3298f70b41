#pragma once

#include <QString>

namespace reten {

// One running copy of the application per user of the operating system.
class InstanceLock {
  public:
    virtual ~InstanceLock() = default;
    // True when another copy already runs for this user. The first copy takes
    // the lock on its first call and keeps it until it ends, so later calls
    // from the same copy answer false.
    virtual bool otherCopyRunning() = 0;
};

// A lock held on a file in a folder private to the user (the session's
// runtime folder, or a folder of the user's own, mode 0700, in the temporary
// folder). The lock is taken with flock: the kernel releases it when the copy
// ends, however it ends, so a lock file left behind, empty, or written by
// someone else never keeps the program from starting. A lock that cannot be
// taken for any reason other than another copy holding it is no running copy.
class LockFileInstanceLock : public InstanceLock {
  public:
    explicit LockFileInstanceLock(QString filePath = defaultPath());
    ~LockFileInstanceLock() override;
    bool otherCopyRunning() override;

    // Empty when no private folder can be had (then nothing is locked).
    static QString defaultPath();
    // The same rule over a given runtime folder (may be empty) and temporary folder.
    static QString pathIn(const QString &runtimeFolder, const QString &tempFolder);

  private:
    QString path_;
    int fd_ = -1;
    bool own_ = false;
};

} // namespace reten
