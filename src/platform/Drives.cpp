#include "Drives.h"

#include "core/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace reten {

QString driveErrorDescription(int number) {
    switch (number) {
    case DriveError::DriveNotReady:
        return u"Diskettera vacía"_s;
    case DriveError::DeviceIo:
        return u"Error de entrada/salida en el dispositivo"_s;
    case DriveError::DiskFull:
        return u"Disco lleno"_s;
    case DriveError::PermissionDenied:
        return u"Permiso denegado"_s;
    case DriveError::PathNotFound:
        return u"No se encontró la ruta de acceso"_s;
    default:
        return u"Error de acceso a la ruta o al archivo"_s;
    }
}

namespace {

[[noreturn]] void failWithErrno(int err) {
    int number = DriveError::PathFileAccess;
    QString description;
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        number = DriveError::DiskFull;
        break;
    case EROFS:
        number = DriveError::PermissionDenied;
        description = u"Disco protegido contra escritura"_s;
        break;
    case EACCES:
    case EPERM:
        number = DriveError::PermissionDenied;
        break;
    case EIO:
        number = DriveError::DeviceIo;
        break;
    case ENOENT:
    case ENOTDIR:
        number = DriveError::PathNotFound;
        break;
    default:
        break;
    }
    if (description.isEmpty())
        description = driveErrorDescription(number);
    throw Error(number, description);
}

QString joined(const QString &folder, const QString &name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Pseudo and memory file systems hold no user's volume.
bool isPseudoFileSystem(const QByteArray &type) {
    static const QList<QByteArray> pseudo{
        "proc",        "sysfs",      "devtmpfs",   "devpts",  "tmpfs",    "cgroup",
        "cgroup2",     "securityfs", "pstore",     "debugfs", "tracefs",  "configfs",
        "fusectl",     "mqueue",     "hugetlbfs",  "bpf",     "autofs",   "binfmt_misc",
        "efivarfs",    "ramfs",      "rpc_pipefs", "nsfs",    "squashfs", "fuse.gvfsd-fuse",
        "fuse.portal", "nfsd",       "selinuxfs",  "rootfs"};
    return pseudo.contains(type);
}

QString readSysFile(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).trimmed();
}

// The kernel's removable flag of the disk that holds a block device.
bool deviceIsRemovable(const QByteArray &device) {
    if (!device.startsWith("/dev/"))
        return false;
    const QString name =
        QFileInfo(QString::fromLocal8Bit(device)).canonicalFilePath().section(u'/', -1);
    if (name.isEmpty())
        return false;
    QString disk = QFileInfo(u"/sys/class/block/"_s + name).canonicalFilePath();
    if (disk.isEmpty())
        return false;
    if (QFileInfo::exists(disk + u"/partition"_s))
        disk = disk.section(u'/', 0, -2);
    return readSysFile(disk + u"/removable"_s) == u"1"_s;
}

bool isRemovableMountPoint(const QString &root) {
    return root.startsWith(u"/media/"_s) || root.startsWith(u"/run/media/"_s) ||
           root.startsWith(u"/mnt/"_s) || root == u"/mnt"_s;
}

} // namespace

QString Drives::currentPath() const { return QDir::currentPath(); }

int driveIndexOf(const QVector<Drive> &drives, const QString &path) {
    int found = 0;
    qsizetype foundLength = -1;
    for (int i = 0; i < drives.size(); ++i) {
        const QString &root = drives[i].rootPath;
        if (root.isEmpty() || root.size() <= foundLength)
            continue;
        const QString prefix = root.endsWith(u'/') ? root : root + u'/';
        if (path == root || path.startsWith(prefix)) {
            found = i;
            foundLength = root.size();
        }
    }
    return found;
}

QVector<Drive> SystemDrives::available() const {
    QVector<Drive> removable, fixed;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || isPseudoFileSystem(volume.fileSystemType()))
            continue;
        const QString root = volume.rootPath();
        if (root.startsWith(u"/proc"_s) || root.startsWith(u"/sys"_s) ||
            root.startsWith(u"/dev"_s) || root.startsWith(u"/snap/"_s) || !QFileInfo(root).isDir())
            continue;
        Drive d;
        d.rootPath = root;
        d.removable = isRemovableMountPoint(root) || deviceIsRemovable(volume.device());
        const QString name = volume.displayName();
        d.label = (name.isEmpty() || name == root) ? root : root + u"  ["_s + name + u']';
        if (d.removable)
            d.label += u"  (extraíble)"_s;
        (d.removable ? removable : fixed).append(d);
    }
    return removable + fixed;
}

bool SystemDrives::holdsAnything(const QString &folder) const {
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        throw Error(DriveError::DriveNotReady, driveErrorDescription(DriveError::DriveNotReady));
    const QDir dir(folder);
    if (!dir.isReadable())
        throw Error(DriveError::DriveNotReady, driveErrorDescription(DriveError::DriveNotReady));
    return !dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                .isEmpty();
}

QByteArray SystemDrives::readBack(const QString &path) const {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        failWithErrno(errno);
    // The file was synced: drop its cached pages so that the medium itself is read.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    QByteArray bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            failWithErrno(err);
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    return bytes;
}

void SystemDrives::writeFile(const QString &folder, const QString &name, const QByteArray &bytes) {
    const QString target = joined(folder, name);
    // An 8.3 name, so that even a plain FAT diskette takes it.
    QByteArray temp = QFile::encodeName(joined(folder, u"TMXXXXXX"_s));
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        failWithErrno(errno);

    // Throws; nothing of this write stays in the folder.
    auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(temp.constData());
        failWithErrno(err);
    };

    ::fchmod(fd, 0644);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            abandon(errno);
        }
        done += n;
    }
    if (::fsync(fd) != 0)
        abandon(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        failWithErrno(err);
    }
    if (::rename(temp.constData(), QFile::encodeName(target).constData()) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        failWithErrno(err);
    }
    // Make the rename itself durable.
    const int dirFd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }

    QByteArray written;
    try {
        written = readBack(target);
    } catch (const Error &) {
        ::unlink(QFile::encodeName(target).constData());
        throw;
    }
    if (written != bytes) {
        ::unlink(QFile::encodeName(target).constData());
        throw Error(DriveError::DeviceIo,
                    u"El archivo grabado no coincide con los datos, el medio puede estar dañado"_s);
    }
}

bool SystemDrives::removeFile(const QString &folder, const QString &name) {
    const QString path = joined(folder, name);
    if (::unlink(QFile::encodeName(path).constData()) == 0)
        return true;
    return errno == ENOENT;
}

} // namespace reten
