/*
 * Lists the mounted volumes and does the file work on them, reporting failed reads and writes as
 * Error with a Spanish text. Listing also stores the canonical root of each volume, and the check
 * made before looking into, writing to or tidying a folder compares those roots with the mount
 * table of that moment. New content goes to a temporary file that is synced, read back and
 * compared, and only then renamed over the target. A full medium can lead to a second try with the
 * old file removed first, provided the sizes add up.
 */
#include "Drives.h"

#include "core/Error.h"
#include "files/OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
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

// The failure of a system call as the export shows it: the number and
// text of the file library, but the names the export has always given to a
// full medium, a write-protected one and a folder that is gone.
[[noreturn]] void failWithErrno(int err) {
    // The number comes from the file library in every case below; the switch picks only the text.
    const int number = files::failureNumber(err);
    switch (err) {
    case ENOSPC:
    // A used-up quota and a file over the size limit are shown as a full disk too.
    case EDQUOT:
    case EFBIG:
        throw Error(number, driveErrorDescription(DriveError::DiskFull));
    case EROFS:
        throw Error(number, u"Disco protegido contra escritura"_s);
    case ENOENT:
    case ENOTDIR:
        throw Error(number, driveErrorDescription(DriveError::PathNotFound));
    default:
        throw Error(number, files::describeErrno(err));
    }
}

QString joined(const QString &folder, const QString &name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Pseudo and memory file systems hold no user's volume.
bool isPseudoFileSystem(const QByteArray &type) {
    // Types are compared whole, so "fuse.portal" is left out while another "fuse." type still
    // counts as a real volume.
    static const QList<QByteArray> pseudo{
        "proc",        "sysfs",      "devtmpfs",   "devpts",  "tmpfs",    "cgroup",
        "cgroup2",     "securityfs", "pstore",     "debugfs", "tracefs",  "configfs",
        "fusectl",     "mqueue",     "hugetlbfs",  "bpf",     "autofs",   "binfmt_misc",
        "efivarfs",    "ramfs",      "rpc_pipefs", "nsfs",    "squashfs", "fuse.gvfsd-fuse",
        "fuse.portal", "nfsd",       "selinuxfs",  "rootfs"};
    return pseudo.contains(type);
}

// A file that cannot be opened gives an empty text, which the caller below takes as "not
// removable".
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
    // Links under /dev are resolved first, because /sys/class/block is searched by the kernel's
    // own device name.
    const QString name =
        QFileInfo(QString::fromLocal8Bit(device)).canonicalFilePath().section(u'/', -1);
    if (name.isEmpty())
        return false;
    QString disk = QFileInfo(u"/sys/class/block/"_s + name).canonicalFilePath();
    if (disk.isEmpty())
        return false;
    // The flag belongs to the whole disk, not to a partition. For sdb1 the resolved path ends in
    // /sdb/sdb1 and holds a "partition" entry, so the last part is cut and /sdb/removable is read.
    if (QFileInfo::exists(disk + u"/partition"_s))
        disk = disk.section(u'/', 0, -2);
    return readSysFile(disk + u"/removable"_s) == u"1"_s;
}

// Judged by the folder alone: a fixed disk mounted under /mnt is listed as removable as well.
bool isRemovableMountPoint(const QString &root) {
    return root.startsWith(u"/media/"_s) || root.startsWith(u"/run/media/"_s) ||
           root.startsWith(u"/mnt/"_s) || root == u"/mnt"_s;
}

// Where removable media are mounted: a folder there belongs to a medium.
const QStringList &removableLocations() {
    static const QStringList locations{u"/media"_s, u"/run/media"_s, u"/mnt"_s};
    return locations;
}

// A path that cannot be resolved is kept as it stands, so the result is empty only for an empty
// path.
QString canonicalOr(const QString &path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

// stat follows links, so a link to a regular file counts as a file here.
bool isRegularFile(const QString &path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

bool pathWithin(const QString &path, const QString &root) {
    if (root.isEmpty())
        return false;
    // The closing slash keeps /media/usb2 from passing as a folder inside /media/usb. The root "/"
    // already ends in one and must not get a second.
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    return path == root || path.startsWith(prefix);
}

QString Drives::currentPath() const { return QDir::currentPath(); }

// The longest matching root wins whatever the order of the list: for /media/usb/a, the root
// /media/usb (10 characters) beats "/" (1). An empty list gives 0 too, so the caller must check
// the size before using the index.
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
        // Qt gives the root path as display name when a volume has no name, hence the comparison.
        // A named removable volume reads "/media/usb  [DATOS]  (extraíble)".
        d.label = (name.isEmpty() || name == root) ? root : root + u"  ["_s + name + u']';
        if (d.removable)
            d.label += u"  (extraíble)"_s;
        (d.removable ? removable : fixed).append(d);
    }
    const QVector<Drive> all = removable + fixed;
    // checkMounted() relies on these roots, so each new listing replaces the ones before.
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
    // The longest root that contains the folder decides, taken from the last listing and the usual
    // places for media. So a folder under /media is checked even when no list was ever asked for.
    QString chosen;
    for (const QStringList &roots : {listedRoots_, removableLocations()})
        for (const QString &root : roots)
            if (root.size() > chosen.size() && pathWithin(path, root))
                chosen = root;
    // Nothing can be unmounted from under "/", and a folder outside every known root has no medium
    // to miss.
    if (chosen.isEmpty() || chosen == u"/"_s)
        return;
    const QString mount = mountPointOf(path);
    // With the medium in place, /media/usb/x is on the mount /media/usb, which lies within the
    // chosen root. Once it is unmounted the same folder belongs to "/", which does not, and the
    // error is thrown. The mount point is made canonical because the folder and the listed roots
    // are.
    if (!mount.isEmpty() && !pathWithin(canonicalOr(mount), chosen))
        throw Error(DriveError::DriveNotReady, driveErrorDescription(DriveError::DriveNotReady));
}

bool SystemDrives::holdsAnything(const QString &folder) const {
    const QFileInfo info(folder);
    // A folder needs the execute permission as well as the read one, or its entries could be named
    // but not reached.
    if (folder.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        throw Error(DriveError::DriveNotReady, driveErrorDescription(DriveError::DriveNotReady));
    checkMounted(folder);
    const QDir dir(folder);
    if (!dir.isReadable())
        throw Error(DriveError::DriveNotReady, driveErrorDescription(DriveError::DriveNotReady));
    // Hidden and system entries count too, so a folder that only looks empty is reported as
    // holding something.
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
            // Kept before close(), which may change errno.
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

// Any failure of stat gives false, so false does not prove that the name is free.
bool SystemDrives::holdsFile(const QString &folder, const QString &name) const {
    return isRegularFile(joined(folder, name));
}

void SystemDrives::writeBeside(const QString &folder, const QString &target,
                               const QByteArray &bytes) {
    try {
        // Read before the rename, while the old file can still lend its mode.
        const mode_t mode = files::modeForWriting(target);
        // Private while it is written; it goes with the object on any failure.
        files::TemporaryFile temp = files::TemporaryFile::create(folder, TemporaryPattern, 0600);
        const int err =
            files::writeAll(temp.fd(), bytes, [this](int fd, const char *data, qint64 size) {
                return writeSome(fd, data, size);
            });
        if (err != 0)
            failWithErrno(err);
        // Must come before the read back: the kernel drops only clean pages from its cache, so
        // unsynced data would be compared with itself in memory.
        temp.sync();
        // Read back before the rename, so that a bad medium leaves the old file.
        if (readBack(temp.path()) != bytes)
            throw Error(
                DriveError::DeviceIo,
                u"El archivo grabado no coincide con los datos, el medio puede estar dañado"_s);
        // The final mode is set on the open file before the rename, so the target name never shows
        // up with the private 0600.
        if (::fchmod(temp.fd(), mode) != 0)
            failWithErrno(errno);
        temp.moveTo(target, true);
    } catch (const files::FileError &e) {
        // Failures of the file library leave as Error like the others, built from the errno they
        // carry.
        failWithErrno(e.systemError());
    }
}

std::optional<SystemDrives::FreeSpace> SystemDrives::freeSpaceOf(const QString &folder) const {
    struct statvfs vfs;
    // A block size of zero is refused because fitsInPlaceOf() divides by it.
    if (::statvfs(QFile::encodeName(folder).constData(), &vfs) != 0 || vfs.f_frsize == 0)
        return std::nullopt;
    return FreeSpace{qint64(vfs.f_bavail) * qint64(vfs.f_frsize), qint64(vfs.f_frsize)};
}

bool SystemDrives::fitsInPlaceOf(const QString &folder, const QString &target,
                                 qsizetype bytes) const {
    struct stat st;
    // lstat does not follow links: unlinking a link would free the link and not the file behind
    // it, so only a regular file passes. A missing target gives false as well, and the first error
    // then stands.
    if (::lstat(QFile::encodeName(target).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const auto space = freeSpaceOf(folder);
    if (!space)
        return false;
    // Rounds a size up to whole blocks: with blocks of 4096, 5000 bytes become (5000 + 4095) /
    // 4096 = 2 blocks, or 8192 bytes.
    const auto blocks = [&](qint64 size) {
        return (size + space->block - 1) / space->block * space->block;
    };
    // What removing the old file gives back: its blocks (no more than it
    // holds on the medium), none when it has another name as well.
    const qint64 freed =
        st.st_nlink == 1 ? std::min(blocks(st.st_size), qint64(st.st_blocks) * 512) : 0;
    // With 4096 bytes available and 8192 freed, a file of 10000 bytes takes 12288 and just fits;
    // one of 12289 takes 16384 and does not.
    return blocks(bytes) <= space->available + freed;
}

void SystemDrives::writeFile(const QString &folder, const QString &name, const QByteArray &bytes) {
    // Never the folder an unmounted medium left behind on the system's disk.
    checkMounted(folder);
    const QString target = joined(folder, name);
    try {
        // The old file is still whole if this try fails, since the rename is its last step.
        writeBeside(folder, target, bytes);
        return;
    } catch (const Error &e) {
        // Only a full medium may cost the old file, and only when that makes room.
        if (e.number() != DriveError::DiskFull || !fitsInPlaceOf(folder, target, bytes.size()))
            throw;
    }
    // From here on the old content is gone: a failure of the second try reaches the caller with no
    // file under that name.
    if (::unlink(QFile::encodeName(target).constData()) != 0)
        failWithErrno(errno);
    files::syncFolder(folder);
    writeBeside(folder, target, bytes);
}

// The file library finds the names by the pattern, and the callback accepts a file by its first
// bytes, read through the open descriptor.
QStringList SystemDrives::removeAbandoned(const QString &folder, const QByteArray &start) {
    checkMounted(folder);
    return files::removeAbandoned(
        folder, files::temporaryNamePattern(TemporaryPattern),
        [&start](int fd, const QString &) { return files::beginsAs(fd, start); });
}

bool SystemDrives::removeFile(const QString &folder, const QString &name) {
    const QString path = joined(folder, name);
    if (::unlink(QFile::encodeName(path).constData()) == 0)
        return true;
    // A file that was already gone counts as removed; other failures give false and throw nothing.
    return errno == ENOENT;
}

} // namespace reten
