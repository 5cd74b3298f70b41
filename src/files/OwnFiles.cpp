/*
 * Converts system file names to QString and back without losing bytes, and on that base creates,
 * replaces, copies and cleans up files through Linux system calls. A temporary is created locked
 * under a random name, written and synced by the caller, then renamed into place, after which its
 * folder is synced; otherwise discard() unlinks it. The lock is what forEachAbandoned() tries to
 * take to tell leftovers from files in use. Many failures leave as a FileError built from errno,
 * so errno has to be read before another call can change it.
 */
#include "OwnFiles.h"

#include "core/Error.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace reten::files {

namespace {

// The code unit that stands for a byte that is not UTF-8.
constexpr char16_t ForeignByteBase = 0xDC00;

bool isForeignByte(QChar ch) { return ch.unicode() >= 0xDC80 && ch.unicode() <= 0xDCFF; }

} // namespace

// Decodes UTF-8 by hand because a byte that fits no valid sequence must survive instead of
// becoming a replacement character. For C3 B1, the lead gives 0x03 and the next byte 0x31, so the
// code is (0x03 << 6) | 0x31 = U+00F1.
QString nameFromNative(QByteArrayView bytes) {
    QString name;
    // Enough for any input: no byte yields more than one code unit, and a four-byte sequence
    // yields just two.
    name.reserve(bytes.size());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const uchar lead = uchar(bytes[i]);
        if (lead < 0x80) {
            name += QChar(char16_t(lead));
            ++i;
            continue;
        }
        // The length of a well-formed sequence that starts with `lead`
        // (0: none does; C0, C1 and F5..FF never start one).
        const int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                          : 0;
        char32_t code = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        // The length test comes first so that the loop below never reads past the end; a sequence
        // cut short by the end of the name counts as foreign bytes.
        bool ok = length > 0 && i + length <= n;
        for (int k = 1; ok && k < length; ++k) {
            const uchar next = uchar(bytes[i + k]);
            ok = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // No overlong forms, no surrogates, nothing beyond U+10FFFF.
        ok = ok &&
             (length == 2 || (length == 3 && code >= 0x800 && (code < 0xD800 || code > 0xDFFF)) ||
              (length == 4 && code >= 0x10000 && code <= 0x10FFFF));
        if (!ok) {
            // Only the lead byte is consumed, and the bytes after it are tried again as leads of
            // their own. A lone E9 becomes 0xDC00 + 0xE9 = U+DCE9, while ED A0 80 (an encoded
            // surrogate) becomes three units: U+DCED, U+DCA0 and U+DC80.
            name += QChar(char16_t(ForeignByteBase + lead));
            ++i;
            continue;
        }
        name += QString::fromUcs4(&code, 1);
        i += length;
    }
    return name;
}

bool holdsForeignBytes(const QString &name) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        // A proper pair is skipped whole, since its low half can fall in the foreign range:
        // U+1F480 is D83D DC80 and holds no foreign byte.
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            ++i;
        else if (isForeignByte(name[i]))
            return true;
    }
    return false;
}

// Inverse of nameFromNative(). Names without foreign bytes go through Qt's own encoding; the
// others are rebuilt unit by unit, with the same pair test as holdsForeignBytes() so that both
// agree on what is foreign.
QByteArray nativeName(const QString &name) {
    if (!holdsForeignBytes(name))
        return QFile::encodeName(name);
    QByteArray bytes;
    bytes.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            // Both halves are encoded together, because half a pair has no UTF-8 form.
            bytes += QStringView(name).mid(i, 2).toUtf8();
            ++i;
        } else if (isForeignByte(name[i])) {
            // Undoes the offset: U+DCE9 gives back the single byte E9.
            bytes += char(name[i].unicode() - ForeignByteBase);
        } else {
            bytes += QStringView(name).mid(i, 1).toUtf8();
        }
    }
    return bytes;
}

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
    // An open with O_NOFOLLOW fails this way when the last part of the path is a link.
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
    // The number is kept in the text so that an unlisted failure can still be identified.
    default:
        return u"Error de acceso al archivo (código "_s + QString::number(err) + u')';
    }
}

// Coarser than describeErrno(): several causes share one number, and those not listed, such as
// EEXIST or ENAMETOOLONG, become PathFileAccess. A caller that must tell them apart uses
// FileError::systemError().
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

// Being noreturn lets create() end in a call to it without a return value.
[[noreturn]] void fail(int err) { throw FileError(err); }

// The returned array lives until the end of the full expression, so its constData() can go
// straight into a system call but must not be stored.
QByteArray native(const QString &path) { return nativeName(path); }

// The process's umask, read from the kernel's status file; where that is not
// available it is set and put back at once (the program has one thread).
mode_t currentUmask() {
    QFile status(u"/proc/self/status"_s);
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // The value is octal text: "0022" parsed in base 8 is 022, or 18 in decimal. A
                // line that does not parse is passed over, and the fallback below is used.
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    // umask() tells the old mask only by setting a new one, hence the second call that restores
    // it.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Shared by the pattern checks, the name generator and the regular expression, which must agree or
// clean-up would not find the names create() makes.
const int XCount = 6;

} // namespace

// With a umask of 022 this is 0666 & ~022 = 0644.
mode_t newFileMode() { return 0666 & ~currentUmask(); }

std::optional<mode_t> modeOf(const QString &path) {
    struct stat st;
    if (::lstat(native(path).constData(), &st) != 0)
        return std::nullopt;
    // Drops the file type and keeps the permission bits together with setuid, setgid and sticky.
    return st.st_mode & 07777;
}

mode_t modeForWriting(const QString &path) {
    struct stat st;
    if (::lstat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    return newFileMode();
}

// Advances by what each call took: if 4 of 10 bytes are written, the next call gets data + 4 and
// size 6. Empty input returns 0 without calling `write`. After a failure, the bytes already
// written stay in the file.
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

// Best effort: the rename or removal has already happened when this runs, so a failure here is not
// reported to the caller.
void syncFolder(const QString &folder) {
    const int dirFd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

// For TMXXXXXX the stem is "TM", and the expression matches "TM" plus exactly six letters or
// digits, with nothing before or after. The stem is escaped so that a dot in it matches only a
// dot.
QRegularExpression temporaryNamePattern(const QString &pattern) {
    const QString stem = pattern.chopped(XCount);
    return QRegularExpression(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(stem) + u"[A-Za-z0-9]{"_s + QString::number(XCount) + u'}'));
}

namespace {

// `stem` followed by XCount random letters and digits.
QString randomName(const QString &stem) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString path = stem;
    for (int i = 0; i < XCount; ++i)
        path += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(62)]);
    return path;
}

// rename() that never replaces `to`: -1 with EEXIST when it is taken.
int renameNoReplace(const QByteArray &from, const QByteArray &to) {
    const int rc =
        ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    // Only EINVAL and ENOSYS lead to the fallback; other failures, EEXIST among them, go back to
    // the caller with errno as it is.
    if (rc == 0 || (errno != EINVAL && errno != ENOSYS))
        return rc;
    // A file system without the flag (some removable media): the folder is
    // the user's, so a check just before is enough.
    struct stat st;
    // lstat also sees a link whose target is gone, so such a name counts as taken. errno is then
    // set by hand so that callers handle both paths alike.
    if (::lstat(to.constData(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.constData(), to.constData());
}

} // namespace

// Tries up to 100 random names, going on only when a name is taken; another failure would repeat
// with each name, so it is thrown at once. Once the file is open, the returned object owns both
// the descriptor and the name.
TemporaryFile TemporaryFile::create(const QString &folder, const QString &pattern, mode_t mode) {
    Q_ASSERT(pattern.endsWith(QString(XCount, u'X')));
    const QString stem = QDir(folder).filePath(pattern.chopped(XCount));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = randomName(stem);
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

// The source is left with no descriptor and marked as moved, so its destructor neither closes nor
// unlinks what this object now owns.
TemporaryFile::TemporaryFile(TemporaryFile &&other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), moved_(other.moved_) {
    other.fd_ = -1;
    other.moved_ = true;
}

TemporaryFile &TemporaryFile::operator=(TemporaryFile &&other) noexcept {
    // Without this test, assigning an object to itself would delete its own file. For another
    // object, the file held until now is discarded before the new one is taken over.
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

// moveTo() syncs only the folder, so the contents are forced to the medium only if this is called
// after the last write and before the move.
void TemporaryFile::sync() {
    if (::fsync(fd_) != 0)
        fail(errno);
}

// When the rename fails, path_ and moved_ are untouched, so the object still owns the temporary
// and removes it later.
void TemporaryFile::moveTo(const QString &target, bool replace) {
    const QByteArray from = native(path_);
    const QByteArray to = native(target);
    const int rc = replace ? ::rename(from.constData(), to.constData()) : renameNoReplace(from, to);
    if (rc != 0)
        fail(errno);
    movedTo(target);
}

void TemporaryFile::moveTo(const QString &target, const RenameCall &rename) {
    if (!rename(native(path_), native(target)))
        fail(errno);
    movedTo(target);
}

// Marks the file as no longer temporary before anything else, so that discard() will close it but
// not unlink it. fd_ stays open, and with it the lock.
void TemporaryFile::movedTo(const QString &target) {
    moved_ = true;
    path_ = target;
    // The path is made absolute as text first. With /datos as the current folder, RETEN.MDB
    // becomes /datos/RETEN.MDB, and the folder synced is /datos.
    syncFolder(QFileInfo(absolutePath(target)).absolutePath());
}

void TemporaryFile::rename(const QString &pattern) {
    Q_ASSERT(pattern.endsWith(QString(XCount, u'X')));
    const QString folder = QFileInfo(absolutePath(path_)).absolutePath();
    const QString stem = QDir(folder).filePath(pattern.chopped(XCount));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = randomName(stem);
        // The no-replace rename does here what O_EXCL does in create(): a name already taken only
        // costs another attempt. path_ changes after success alone, so it keeps naming the real
        // file.
        if (renameNoReplace(native(path_), native(path)) == 0) {
            path_ = path;
            syncFolder(folder);
            return;
        }
        if (errno != EEXIST)
            fail(errno);
    }
    fail(EEXIST);
}

// Setting moved_ first makes discard() skip the unlink and just close the descriptor, so fd() is
// -1 from here on.
void TemporaryFile::keep() noexcept {
    moved_ = true;
    discard();
}

// Unlinks before closing, so the lock is still held while the name exists and another run's
// clean-up cannot take the file in between. The state left behind makes a second call do nothing,
// which the destructor relies on.
void TemporaryFile::discard() noexcept {
    if (!moved_ && !path_.isEmpty())
        ::unlink(native(path_).constData());
    moved_ = true;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// Reads with pread, so the descriptor's own position does not move. Asked for 16 bytes of a
// 10-byte file, it gets 10, then 0 at the end, and returns 10. An empty array therefore means the
// end of the file, and nullopt a failure.
std::optional<QByteArray> readAt(int fd, qint64 offset, qsizetype size) {
    QByteArray bytes(size, '\0');
    qsizetype got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(size - got), off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

namespace {

// The first `size` bytes of the open file, fewer when it is shorter;
// nullopt when it cannot be read.
std::optional<QByteArray> headOf(int fd, qsizetype size) { return readAt(fd, 0, size); }

} // namespace

// A file shorter than `prefix` gives a shorter head, which compares unequal.
bool startsWith(int fd, const QByteArray &prefix) {
    const auto head = headOf(fd, prefix.size());
    return head && *head == prefix;
}

// The comparison is turned round from startsWith(): for the prefix "ABCD", a file holding just
// "AB" passes here and fails there, while "ABXY" fails in both.
bool beginsAs(int fd, const QByteArray &prefix) {
    const auto head = headOf(fd, prefix.size());
    return head && prefix.startsWith(*head);
}

namespace {

// One of the program's own temporaries that nobody holds, open and locked
// (the lock is the caller's until it closes `fd`).
struct Abandoned {
    QString name;
    QString path;
    // Open only during the `found` call; a copy kept afterwards, as adoptAbandoned() does, has a
    // stale number here.
    int fd;
    struct timespec modified;
};

// Calls `found` for each regular file of `folder` whose name matches
// `names`, that no running process holds and whose content `isOwn`
// recognises; the file is closed (and its lock released) after the call.
void forEachAbandoned(const QString &folder, const QRegularExpression &names,
                      const std::function<bool(int fd, const QString &path)> &isOwn,
                      const std::function<void(const Abandoned &)> &found) {
    const QDir dir(folder);
    // The list is complete before the loop starts, so `found` may remove or rename files.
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
        // The order matters: `isOwn` looks at the contents only once the lock is held. A flock
        // belongs to the open file, so a temporary that this same process still has open is
        // refused as well.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            isOwn(fd, path))
            found({name, path, fd, st.st_mtim});
        ::close(fd);
    }
}

} // namespace

QStringList removeAbandoned(const QString &folder, const QRegularExpression &names,
                            const std::function<bool(int fd, const QString &path)> &isOwn,
                            const QStringList &companions) {
    QStringList removed;
    forEachAbandoned(folder, names, isOwn, [&](const Abandoned &file) {
        // Removed while locked: a writer that starts now makes a name of its own.
        if (::unlink(native(file.path).constData()) != 0)
            return;
        removed << file.name;
        for (const QString &suffix : companions) {
            const QString companion = file.path + suffix;
            struct stat cst;
            // Companions are tried only after their main file is gone, and one that is missing or
            // not a regular file is passed over.
            if (::lstat(native(companion).constData(), &cst) == 0 && S_ISREG(cst.st_mode) &&
                ::unlink(native(companion).constData()) == 0)
                removed << file.name + suffix;
        }
    });
    // One sync covers all the removals.
    if (!removed.isEmpty())
        syncFolder(folder);
    return removed;
}

QString adoptAbandoned(const QString &folder, const QRegularExpression &names,
                       const std::function<bool(int fd, const QString &path)> &isOwn,
                       const QString &target) {
    // The newest is kept; each older one goes as soon as a newer one is found.
    std::optional<Abandoned> newest;
    const auto newer = [](const struct timespec &a, const struct timespec &b) {
        // Nanoseconds decide only within the same second. Equal times are not newer, so the file
        // found first stays.
        return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
    };
    bool changed = false;
    forEachAbandoned(folder, names, isOwn, [&](const Abandoned &file) {
        if (!newest) {
            newest = file;
            return;
        }
        const bool isNewer = newer(file.modified, newest->modified);
        // With times 10, 30 and 20 in that order, 30 displaces and removes 10, then 20 is removed
        // on arrival, and 30 remains.
        if (::unlink(native(isNewer ? newest->path : file.path).constData()) == 0)
            changed = true;
        if (isNewer)
            newest = file;
    });
    QString adopted;
    // If the rename fails, the newest file stays under its old name and the result is empty,
    // though older ones may already be gone.
    if (newest && ::rename(native(newest->path).constData(), native(target).constData()) == 0) {
        adopted = newest->name;
        changed = true;
    }
    if (changed)
        syncFolder(folder);
    return adopted;
}

void copyContents(int sourceFd, int targetFd, qint64 firstPart) {
    struct stat st;
    if (::fstat(sourceFd, &st) != 0)
        fail(errno);
    // The size is taken once, so bytes added to the source during the copy are left out.
    const qint64 size = st.st_size;
    loff_t in = 0;
    loff_t out = 0;
    bool kernelCopy = true;
    QByteArray buffer;
    while (in < size) {
        // After the first part, pieces are at most 16 MiB. A 40 MiB file with firstPart 4096 is
        // asked for as 4096 bytes, 16 MiB, 16 MiB and the remaining 8 MiB less 4096.
        const qint64 limit = in < firstPart ? firstPart - in : qint64(1) << 24;
        const size_t length = size_t(std::min(limit, size - in));
        ssize_t n = -1;
        if (kernelCopy) {
            // The call advances `in` and `out` itself, so this branch must not add to them.
            n = ::copy_file_range(sourceFd, &in, targetFd, &out, length, 0);
            if (n < 0 &&
                (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
                // A failed call leaves both offsets alone, so copying by hand resumes exactly
                // where the kernel stopped.
                kernelCopy = false; // the kernel cannot copy between these two: by hand
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                fail(errno);
        } else {
            buffer.resize(qsizetype(std::min<size_t>(length, size_t(1) << 20)));
            n = ::pread(sourceFd, buffer.data(), size_t(buffer.size()), in);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                fail(errno);
            for (ssize_t written = 0; written < n;) {
                // `out` stays fixed until the whole buffer is down; `written` alone tracks short
                // writes.
                const ssize_t w = ::pwrite(targetFd, buffer.constData() + written,
                                           size_t(n - written), out + written);
                if (w < 0 && errno == EINTR)
                    continue;
                if (w < 0)
                    fail(errno);
                written += w;
            }
            in += n;
            out += n;
        }
        if (n == 0)
            break; // the source ended sooner than it said
    }
}

// Inode numbers are unique only within a device, so both must match. Two hard links to one file
// count as the same.
bool sameFile(const QString &a, const QString &b) {
    struct stat sa;
    struct stat sb;
    return ::stat(native(a).constData(), &sa) == 0 && ::stat(native(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Works on text alone: "/a/b/../c" becomes "/a/c" even if b is a link to somewhere else.
QString absolutePath(const QString &path) {
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    return QDir::cleanPath(QDir::currentPath() + u'/' + path);
}

std::optional<QString> whyNotReadable(const QString &path) {
    const QString shown = QDir::toNativeSeparators(path);
    // Never waiting on a FIFO nor taking a terminal.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            return u"No existe el archivo "_s + shown;
        return u"No se puede leer "_s + shown + u": "_s + describeErrno(errno);
    }
    struct stat st;
    const int rc = ::fstat(fd, &st);
    // Saved because close() may change errno before the message is built.
    const int err = errno;
    ::close(fd);
    if (rc != 0)
        return u"No se puede leer "_s + shown + u": "_s + describeErrno(err);
    // Opening a folder read-only succeeds, so it has to be told apart here by its type.
    if (S_ISDIR(st.st_mode))
        return shown + u" es una carpeta, no un archivo"_s;
    if (!S_ISREG(st.st_mode))
        return shown + u" no es un archivo común"_s;
    return std::nullopt;
}

std::optional<QString> whyNotAFolder(const QString &path) {
    const QString shown = QDir::toNativeSeparators(path);
    struct stat st;
    // stat follows links, so a link to a folder is accepted.
    if (::stat(native(path).constData(), &st) != 0) {
        if (errno == ENOENT)
            return u"No existe la carpeta "_s + shown;
        return u"No se puede usar la carpeta "_s + shown + u": "_s + describeErrno(errno);
    }
    if (!S_ISDIR(st.st_mode))
        return shown + u" no es una carpeta"_s;
    return std::nullopt;
}

} // namespace reten::files
