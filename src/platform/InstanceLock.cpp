#include "InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

// A folder that only this user can write: owned by the user, not a symbolic
// link, no access for group or others.
bool privateFolder(const QString &folder) {
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

} // namespace

LockFileInstanceLock::LockFileInstanceLock(QString filePath) : path_(std::move(filePath)) {}

LockFileInstanceLock::~LockFileInstanceLock() {
    if (fd_ >= 0)
        ::close(fd_); // releases the lock
}

bool LockFileInstanceLock::otherCopyRunning() {
    if (own_ || path_.isEmpty())
        return false;
    if (fd_ < 0) {
        fd_ = ::open(QFile::encodeName(path_).constData(),
                     O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0)
            return false; // no lock to be had: not a running copy
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        own_ = true;
        return false;
    }
    // Only a lock held by a live copy counts.
    return errno == EWOULDBLOCK;
}

QString LockFileInstanceLock::defaultPath() {
    return pathIn(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                  QDir::tempPath());
}

QString LockFileInstanceLock::pathIn(const QString &runtimeFolder, const QString &tempFolder) {
    const QString name = u"AgentesRetencion.lock"_s;
    if (!runtimeFolder.isEmpty() && privateFolder(runtimeFolder))
        return QDir(runtimeFolder).filePath(name);
    // The user's own folder in the temporary folder, by user id (a name in
    // the environment may be empty or shared).
    const QString folder =
        QDir(tempFolder).filePath(u"AgentesRetencion-"_s + QString::number(::getuid()));
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    if (!privateFolder(folder))
        return {}; // someone else's folder: never trust a lock in it
    return QDir(folder).filePath(name);
}

} // namespace reten
