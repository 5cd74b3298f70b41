#include "OwnFiles.h"

#include "core/Error.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace reten::files {

QString describeErrno(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return u"No queda espacio en el disco de destino"_s;
    case EFBIG:
        return u"El archivo es demasiado grande para el disco de destino"_s;
    case EROFS:
        return u"El disco está protegido contra escritura"_s;
    case EACCES:
    case EPERM:
        return u"Permiso denegado"_s;
    case EIO:
        return u"Error de entrada/salida en el dispositivo"_s;
    case ENOENT:
        return u"No existe el archivo o la carpeta"_s;
    case ENOTDIR:
        return u"Una parte de la ruta no es una carpeta"_s;
    case EISDIR:
        return u"Es una carpeta, no un archivo"_s;
    case ENAMETOOLONG:
        return u"El nombre del archivo es demasiado largo"_s;
    case ELOOP:
        return u"El archivo es un enlace simbólico"_s;
    case EEXIST:
        return u"Ya existe un archivo con ese nombre"_s;
    case EXDEV:
        return u"El destino está en otro disco"_s;
    case EMFILE:
    case ENFILE:
        return u"Hay demasiados archivos abiertos"_s;
    case ENOMEM:
        return u"Memoria insuficiente"_s;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
        return u"El archivo está en uso por otro programa"_s;
    case ENXIO:
    case ENODEV:
    case ENOTCONN:
    case ESTALE:
        return u"El disco o el dispositivo ya no está disponible"_s;
    default:
        return u"Error de acceso al archivo (código "_s + QString::number(err) + u')';
    }
}

int failureNumber(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return DriveError::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return DriveError::PermissionDenied;
    case EIO:
        return DriveError::DeviceIo;
    case ENOENT:
    case ENOTDIR:
        return DriveError::PathNotFound;
    default:
        return DriveError::PathFileAccess;
    }
}

namespace {

[[noreturn]] void fail(int err) { throw FileError(err); }

QByteArray native(const QString &path) { return QFile::encodeName(path); }

// The process's umask, read from the kernel's status file; where that is not
// available it is set and put back at once (the program has one thread).
mode_t currentUmask() {
    QFile status(u"/proc/self/status"_s);
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

const int XCount = 6;

} // namespace

mode_t newFileMode() { return 0666 & ~currentUmask(); }

std::optional<mode_t> modeOf(const QString &path) {
    struct stat st;
    if (::lstat(native(path).constData(), &st) != 0)
        return std::nullopt;
    return st.st_mode & 07777;
}

mode_t modeForWriting(const QString &path) {
    struct stat st;
    if (::lstat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    return newFileMode();
}

int writeAll(int fd, QByteArrayView bytes, const WriteCall &write) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC; // no progress: the medium takes no more
        done += n;
    }
    return 0;
}

void syncFolder(const QString &folder) {
    const int dirFd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

QRegularExpression temporaryNamePattern(const QString &pattern) {
    const QString stem = pattern.chopped(XCount);
    return QRegularExpression(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(stem) + u"[A-Za-z0-9]{"_s + QString::number(XCount) + u'}'));
}

TemporaryFile TemporaryFile::create(const QString &folder, const QString &pattern, mode_t mode) {
    Q_ASSERT(pattern.endsWith(QString(XCount, u'X')));
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const QString stem = QDir(folder).filePath(pattern.chopped(XCount));
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString path = stem;
        for (int i = 0; i < XCount; ++i)
            path += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(62)]);
        // Never through a link left at the name: the name must be new.
        const int fd = ::open(native(path).constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            fail(errno);
        }
        // The lock tells another run's clean-up that this file is in use;
        // nobody else can hold it on a file this run has just made.
        ::flock(fd, LOCK_EX | LOCK_NB);
        // The mode asked for, whatever the umask took away.
        ::fchmod(fd, mode);
        return TemporaryFile(fd, path);
    }
    fail(EEXIST);
}

TemporaryFile::TemporaryFile(TemporaryFile &&other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), moved_(other.moved_) {
    other.fd_ = -1;
    other.moved_ = true;
}

TemporaryFile &TemporaryFile::operator=(TemporaryFile &&other) noexcept {
    if (this != &other) {
        discard();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        moved_ = other.moved_;
        other.fd_ = -1;
        other.moved_ = true;
    }
    return *this;
}

TemporaryFile::~TemporaryFile() { discard(); }

void TemporaryFile::sync() {
    if (::fsync(fd_) != 0)
        fail(errno);
}

void TemporaryFile::moveTo(const QString &target, bool replace) {
    const QByteArray from = native(path_);
    const QByteArray to = native(target);
    int rc = 0;
    if (replace) {
        rc = ::rename(from.constData(), to.constData());
    } else {
        rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without the flag (some removable media): the
            // folder is the user's, so a check just before is enough.
            struct stat st;
            if (::lstat(to.constData(), &st) == 0) {
                errno = EEXIST;
                rc = -1;
            } else {
                rc = ::rename(from.constData(), to.constData());
            }
        }
    }
    if (rc != 0)
        fail(errno);
    movedTo(target);
}

void TemporaryFile::moveTo(const QString &target, const RenameCall &rename) {
    if (!rename(native(path_), native(target)))
        fail(errno);
    movedTo(target);
}

void TemporaryFile::movedTo(const QString &target) {
    moved_ = true;
    path_ = target;
    syncFolder(QFileInfo(target).absolutePath());
}

void TemporaryFile::discard() noexcept {
    if (!moved_ && !path_.isEmpty())
        ::unlink(native(path_).constData());
    moved_ = true;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

namespace {

// The first `size` bytes of the open file, fewer when it is shorter;
// nullopt when it cannot be read.
std::optional<QByteArray> headOf(int fd, qsizetype size) {
    QByteArray head(size, '\0');
    qsizetype got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, head.data() + got, size_t(size - got), got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
    }
    head.truncate(got);
    return head;
}

} // namespace

bool startsWith(int fd, const QByteArray &prefix) {
    const auto head = headOf(fd, prefix.size());
    return head && *head == prefix;
}

bool beginsAs(int fd, const QByteArray &prefix) {
    const auto head = headOf(fd, prefix.size());
    return head && prefix.startsWith(*head);
}

QStringList removeAbandoned(const QString &folder, const QRegularExpression &names,
                            const std::function<bool(int fd, const QString &path)> &isOwn,
                            const QStringList &companions) {
    QStringList removed;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!names.match(name).hasMatch())
            continue;
        const QString path = dir.filePath(name);
        // Read-only, never through a link, never waiting on a FIFO.
        const int fd = ::open(native(path).constData(),
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat st;
        const bool abandoned = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                               ::flock(fd, LOCK_EX | LOCK_NB) == 0 && isOwn(fd, path);
        // Removed while locked: a writer that starts now makes a name of its own.
        if (abandoned && ::unlink(native(path).constData()) == 0) {
            removed << name;
            for (const QString &suffix : companions) {
                const QString companion = path + suffix;
                struct stat cst;
                if (::lstat(native(companion).constData(), &cst) == 0 && S_ISREG(cst.st_mode) &&
                    ::unlink(native(companion).constData()) == 0)
                    removed << name + suffix;
            }
        }
        ::close(fd);
    }
    if (!removed.isEmpty())
        syncFolder(folder);
    return removed;
}

} // namespace reten::files
