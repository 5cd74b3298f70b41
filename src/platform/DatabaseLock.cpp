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

FileDatabaseLock::~FileDatabaseLock() { liberar(); }

QString FileDatabaseLock::archivoDeCandado(const QString &base) { return base + u".lock"_s; }

DatabaseLock::Estado FileDatabaseLock::compartir(const QString &base) {
    return tomar(base, LOCK_SH);
}

DatabaseLock::Estado FileDatabaseLock::reservar(const QString &base) {
    return tomar(base, LOCK_EX);
}

void FileDatabaseLock::liberar() {
    if (fd_ >= 0)
        ::close(fd_); // releases the lock
    fd_ = -1;
}

DatabaseLock::Estado FileDatabaseLock::tomar(const QString &base, int operation) {
    liberar();
    const mode_t mode = files::modeOf(base).value_or(files::newFileMode()) & 0666;
    // Readable by whoever may read the base, so that every holder can lock it.
    const int fd = ::open(files::nativeName(archivoDeCandado(base)).constData(),
                          O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0) {
        motivo_ = files::describeErrno(errno);
        return Estado::SinCandado;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        motivo_ = u"El candado de la base no es un archivo común"_s;
        return Estado::SinCandado;
    }
    if (::flock(fd, operation | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return Estado::EnUso;
        motivo_ = files::describeErrno(err);
        return Estado::SinCandado;
    }
    fd_ = fd;
    return Estado::Tomado;
}

} // namespace reten
