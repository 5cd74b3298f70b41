/*
 * Takes a flock on a file beside the database, shared or exclusive, and reports how the attempt
 * went. Both requests go through take(), which stores the descriptor in fd_ only on success.
 * Closing that descriptor ends the lock.
 */
#include "DatabaseLock.h"

#include "files/OwnFiles.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace reten {

FileDatabaseLock::~FileDatabaseLock() { release(); }

QString FileDatabaseLock::lockFileOf(const QString &base) { return base + u".lock"_s; }

DatabaseLock::State FileDatabaseLock::share(const QString &base) { return take(base, LOCK_SH); }

DatabaseLock::State FileDatabaseLock::reserve(const QString &base) { return take(base, LOCK_EX); }

void FileDatabaseLock::release() {
    if (fd_ >= 0)
        ::close(fd_); // releases the lock
    fd_ = -1;
}

DatabaseLock::State FileDatabaseLock::take(const QString &base, int operation) {
    // A new request first gives up the old lock, so after a failure nothing is held.
    release();
    // Keeps only read and write bits: a base with mode 0750 gives 0640, before the umask applies.
    const mode_t mode = files::modeOf(base).value_or(files::newFileMode()) & 0666;
    // Readable by whoever may read the base, so that every holder can lock it.
    const int fd = ::open(files::nativeName(lockFileOf(base)).constData(),
                          O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0) {
        reason_ = files::describeErrno(errno);
        return State::NoLock;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        reason_ = u"El candado de la base no es un archivo común"_s;
        return State::NoLock;
    }
    if (::flock(fd, operation | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        // LOCK_NB makes a conflicting holder show up here at once instead of waiting; reason_ is
        // left alone.
        if (err == EWOULDBLOCK)
            return State::InUse;
        reason_ = files::describeErrno(err);
        return State::NoLock;
    }
    fd_ = fd;
    return State::Held;
}

} // namespace reten
