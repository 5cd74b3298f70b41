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

// Where removable media are mounted: a folder there belongs to a medium.
const QStringList &removableLocations() {
    static const QStringList locations{u"/media"_s, u"/run/media"_s, u"/mnt"_s};
    return locations;
}

QString canonicalOr(const QString &path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

bool isRegularFile(const QString &path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Makes the folder's entries (a rename, a removal) durable.
void syncFolder(const QString &folder) {
    const int dirFd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

} // namespace

bool pathWithin(const QString &path, const QString &root) {
    if (root.isEmpty())
        return false;
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    return path == root || path.startsWith(prefix);
}

QString Drives::currentPath() const { return QDir::currentPath(); }

int driveIndexOf(const QVector<Drive> &drives, const QString &path) {
    int found = 0;
    qsizetype foundLength = -1;
    for (int i = 0; i < drives.size(); ++i) {
        const QString &root = drives[i].rootPath;
        if (root.isEmpty() || root.size() <= foundLength)
            continue;
        if (pathWithin(path, root)) {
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
    const QVector<Drive> all = removable + fixed;
    rememberListed(all);
    return all;
}

void SystemDrives::rememberListed(const QVector<Drive> &drives) const {
    listedRoots_.clear();
    for (const Drive &d : drives)
        listedRoots_.append(canonicalOr(d.rootPath));
}

QString SystemDrives::mountPointOf(const QString &path) const {
    // QStorageInfo reads the mount table afresh for every path it is given.
    return QStorageInfo(path).rootPath();
}

void SystemDrives::checkMounted(const QString &folder) const {
    const QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty())
        return; // a folder that is not there fails on its own
    QString chosen;
    for (const QStringList &roots : {listedRoots_, removableLocations()})
        for (const QString &root : roots)
            if (root.size() > chosen.size() && pathWithin(path, root))
                chosen = root;
    if (chosen.isEmpty() || chosen == u"/"_s)
        return;
    const QString mount = mountPointOf(path);
    if (!mount.isEmpty() && !pathWithin(canonicalOr(mount), chosen))
        throw Error(DriveError::DriveNotReady, driveErrorDescription(DriveError::DriveNotReady));
}

bool SystemDrives::holdsAnything(const QString &folder) const {
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        throw Error(DriveError::DriveNotReady, driveErrorDescription(DriveError::DriveNotReady));
    checkMounted(folder);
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

qint64 SystemDrives::writeSome(int fd, const char *data, qint64 size) {
    return ::write(fd, data, size_t(size));
}

bool SystemDrives::holdsFile(const QString &folder, const QString &name) const {
    return isRegularFile(joined(folder, name));
}

void SystemDrives::writeBeside(const QString &folder, const QString &target,
                               const QByteArray &bytes) {
    // An 8.3 name, so that even a plain FAT diskette takes it.
    QByteArray temp = QFile::encodeName(joined(folder, u"TMXXXXXX"_s));
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        failWithErrno(errno);

    // Throws; nothing of this write stays in the folder.
    bool open = true;
    auto abandon = [&](int err) {
        if (open)
            ::close(fd);
        ::unlink(temp.constData());
        failWithErrno(err);
    };

    ::fchmod(fd, 0644);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = writeSome(fd, bytes.constData() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            abandon(errno);
        }
        if (n == 0)
            abandon(ENOSPC); // no progress: the medium takes no more
        done += n;
    }
    if (::fsync(fd) != 0)
        abandon(errno);
    open = false;
    if (::close(fd) != 0)
        abandon(errno);

    // Read back before the rename, so that a bad medium leaves the old file.
    QByteArray written;
    try {
        written = readBack(QFile::decodeName(temp));
    } catch (const Error &) {
        ::unlink(temp.constData());
        throw;
    }
    if (written != bytes) {
        ::unlink(temp.constData());
        throw Error(DriveError::DeviceIo,
                    u"El archivo grabado no coincide con los datos, el medio puede estar dañado"_s);
    }
    if (::rename(temp.constData(), QFile::encodeName(target).constData()) != 0)
        abandon(errno);
    syncFolder(folder);
}

void SystemDrives::writeFile(const QString &folder, const QString &name, const QByteArray &bytes) {
    // Never the folder an unmounted medium left behind on the system's disk.
    checkMounted(folder);
    const QString target = joined(folder, name);
    try {
        writeBeside(folder, target, bytes);
        return;
    } catch (const Error &e) {
        if (e.number() != DriveError::DiskFull || !isRegularFile(target))
            throw;
    }
    // The new file does not fit beside the old one: the old one makes room.
    if (::unlink(QFile::encodeName(target).constData()) != 0)
        failWithErrno(errno);
    syncFolder(folder);
    writeBeside(folder, target, bytes);
}

bool SystemDrives::removeFile(const QString &folder, const QString &name) {
    const QString path = joined(folder, name);
    if (::unlink(QFile::encodeName(path).constData()) == 0)
        return true;
    return errno == ENOENT;
}

} // namespace reten
