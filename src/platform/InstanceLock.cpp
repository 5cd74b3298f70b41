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
bool carpetaPrivada(const QString &carpeta) {
    struct stat info {};
    if (::lstat(QFile::encodeName(carpeta).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

} // namespace

LockFileInstanceLock::LockFileInstanceLock(QString rutaArchivo) : ruta_(std::move(rutaArchivo)) {}

LockFileInstanceLock::~LockFileInstanceLock() {
    if (fd_ >= 0)
        ::close(fd_); // releases the lock
}

bool LockFileInstanceLock::otraCopiaEnEjecucion() {
    if (propio_ || ruta_.isEmpty())
        return false;
    if (fd_ < 0) {
        fd_ = ::open(QFile::encodeName(ruta_).constData(),
                     O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0)
            return false; // no lock to be had: not a running copy
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        propio_ = true;
        return false;
    }
    // Only a lock held by a live copy counts.
    return errno == EWOULDBLOCK;
}

QString LockFileInstanceLock::rutaPorDefecto() {
    return rutaEn(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                  QDir::tempPath());
}

QString LockFileInstanceLock::rutaEn(const QString &carpetaRuntime,
                                     const QString &carpetaTemporal) {
    const QString nombre = u"AgentesRetencion.lock"_s;
    if (!carpetaRuntime.isEmpty() && carpetaPrivada(carpetaRuntime))
        return QDir(carpetaRuntime).filePath(nombre);
    // The user's own folder in the temporary folder, by user id (a name in
    // the environment may be empty or shared).
    const QString carpeta =
        QDir(carpetaTemporal).filePath(u"AgentesRetencion-"_s + QString::number(::getuid()));
    ::mkdir(QFile::encodeName(carpeta).constData(), 0700);
    if (!carpetaPrivada(carpeta))
        return {}; // someone else's folder: never trust a lock in it
    return QDir(carpeta).filePath(nombre);
}

} // namespace reten
