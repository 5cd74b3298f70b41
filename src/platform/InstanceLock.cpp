#include "InstanceLock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace reten {

LockFileInstanceLock::LockFileInstanceLock(QString rutaArchivo)
    : lock_(std::make_unique<QLockFile>(rutaArchivo)) {
    // Only a dead owner makes the lock stale, never its age.
    lock_->setStaleLockTime(0);
}

LockFileInstanceLock::~LockFileInstanceLock() = default;

bool LockFileInstanceLock::otraCopiaEnEjecucion() {
    if (lock_->isLocked())
        return false;
    // Only a lock held by a live copy counts: a lock file that cannot be
    // written at all does not keep the user out of the program.
    return !lock_->tryLock(0) && lock_->error() == QLockFile::LockFailedError;
}

QString LockFileInstanceLock::rutaPorDefecto() {
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QString nombre = u"AgentesRetencion.lock"_s;
    if (carpeta.isEmpty()) {
        carpeta = QDir::tempPath();
        QString usuario = qEnvironmentVariable("USER");
        if (usuario.isEmpty())
            usuario = qEnvironmentVariable("USERNAME");
        nombre = u"AgentesRetencion-"_s + usuario + u".lock"_s;
    }
    QDir().mkpath(carpeta);
    return QDir(carpeta).filePath(nombre);
}

} // namespace reten
