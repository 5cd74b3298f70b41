#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <sys/types.h>

namespace reten::files {

// File names as the system gives them: bytes, UTF-8 or not. A name read from
// the system (a command line argument) keeps every byte that is not UTF-8 as
// the code unit U+DC80 + byte (U+DC80..U+DCFF, which no UTF-8 text decodes
// to), so that nativeName() gives back exactly those bytes and a message shows
// them as "?" (QString::toUtf8). A name of valid UTF-8 is the usual QString and
// nativeName() is QFile::encodeName() for it.
QString nameFromNative(QByteArrayView bytes);
QByteArray nativeName(const QString &name);
// Whether `name` holds bytes that are not UTF-8 (see nameFromNative()), which
// only the functions here and nativeName() can take: Qt's own file classes
// would open another name.
bool holdsForeignBytes(const QString &name);
// `path` made absolute against the current folder and cleaned, as text: Qt's
// own QFileInfo::absolutePath() goes through the system's encoding for a
// relative path and loses bytes that are not UTF-8.
QString absolutePath(const QString &path);

// What a file failure is, told in Spanish and about what really happened
// ("El nombre del archivo es demasiado largo", "No queda espacio en el
// destino", ...), for an errno value.
QString describeErrno(int err);

// The failure number (DriveError) of an errno value: the number every Error
// thrown here carries.
int failureNumber(int err);

// What the functions here throw: an Error (failureNumber(), describeErrno())
// that keeps the errno value, for a caller that words the failure its own way.
class FileError : public Error {
  public:
    explicit FileError(int err)
        : Error(failureNumber(err), describeErrno(err)), systemError_(err) {}
    int systemError() const { return systemError_; }

  private:
    int systemError_;
};

// The permission bits a new file gets when the program creates one: 0666
// without the process's umask (the umask is read, not changed).
mode_t newFileMode();
// The permission bits of the file at `path` (links not followed); nullopt
// when it cannot be told.
std::optional<mode_t> modeOf(const QString &path);
// The permission bits a file written at `path` gets: those of the regular
// file there (a replaced file keeps its mode), else newFileMode(). A link
// at `path` is replaced, not followed, so its target's mode does not count.
mode_t modeForWriting(const QString &path);

// Writes all of `bytes` to the open file through `write` (the system's
// write(2), or a test's that fails as a full or faulty medium does: the count
// written, or -1 with errno set). A short write is continued, EINTR retried,
// and a write that makes no progress counts as a full medium. Returns 0, or
// the errno value of the failure.
using WriteCall = std::function<qint64(int fd, const char *data, qint64 size)>;
int writeAll(int fd, QByteArrayView bytes, const WriteCall &write);

// A file of the program's own, being written: created in its folder under a
// name no file had (never through a link, O_CREAT | O_EXCL), with the mode
// given, and holding an advisory lock (flock) for as long as it is open, so
// that removeAbandoned() in another run can tell it is not abandoned. It is
// removed when the object goes, unless it was moved into place.
class TemporaryFile {
  public:
    // `pattern` is a file name ending in at least six X, which are replaced
    // (RETEN-2026-12-15.MDB.XXXXXX, TMXXXXXX). Throws Error (a FileError:
    // failureNumber() as number, describeErrno() as description) when the
    // file cannot be made.
    static TemporaryFile create(const QString &folder, const QString &pattern, mode_t mode);

    TemporaryFile(TemporaryFile &&other) noexcept;
    TemporaryFile &operator=(TemporaryFile &&other) noexcept;
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile();

    int fd() const { return fd_; }
    const QString &path() const { return path_; }

    // Flushes the file to the medium (fsync). Throws Error.
    void sync();
    // Gives the file the name `target` in the same folder and makes the
    // rename durable. With `replace` false an existing `target` is never
    // replaced: Error EEXIST instead. The lock is kept until the object
    // goes. Throws Error; the temporary is still there (and removed later)
    // when the rename fails.
    void moveTo(const QString &target, bool replace);
    // As moveTo(target, true), the rename made by `rename` (the system's
    // rename(2), or a test's that fails as a medium does; false with errno
    // set).
    using RenameCall = std::function<bool(const QByteArray &from, const QByteArray &to)>;
    void moveTo(const QString &target, const RenameCall &rename);
    // Removes the file now (nothing when it was moved into place).
    void discard() noexcept;
    // Gives the temporary another new name made from `pattern` in its
    // folder, as create() does, and makes the rename durable. It stays a
    // temporary: removed when the object goes unless moved into place.
    // Throws Error; the file keeps its name then.
    void rename(const QString &pattern);
    // Leaves the file where it is, under its present name, when the object
    // goes: it is no longer this object's to remove. The lock goes with the
    // object.
    void keep() noexcept;

  private:
    TemporaryFile(int fd, QString path) : fd_(fd), path_(std::move(path)) {}
    void movedTo(const QString &target);
    int fd_ = -1;
    QString path_;
    bool moved_ = false;
};

// The regular expression that matches the names create() makes from `pattern`.
QRegularExpression temporaryNamePattern(const QString &pattern);

// Removes from `folder` the program's own temporaries that an interrupted run
// left behind: regular files (links are never followed nor removed) whose
// name matches `names`, whose content `isOwn` recognises (it is given the
// open file, read-only, and its path), and that no running process holds
// (their lock can be taken). A file beside a removed one with its name plus
// one of `companions` (a "-journal") goes with it. Returns the names removed.
QStringList removeAbandoned(const QString &folder, const QRegularExpression &names,
                            const std::function<bool(int fd, const QString &path)> &isOwn,
                            const QStringList &companions = {});

// Moves the newest of the program's own abandoned temporaries in `folder`
// (told as removeAbandoned() tells them) into place as `target`, replacing
// what is there, and removes the others: for a temporary that was complete
// when its run was interrupted. Returns the name moved, or an empty string.
QString adoptAbandoned(const QString &folder, const QRegularExpression &names,
                       const std::function<bool(int fd, const QString &path)> &isOwn,
                       const QString &target);

// `size` bytes of the open file from `offset`, fewer at its end; nullopt
// when it cannot be read.
std::optional<QByteArray> readAt(int fd, qint64 offset, qsizetype size);

// Whether the open file starts with `prefix`.
bool startsWith(int fd, const QByteArray &prefix);
// Whether the open file begins as a file that starts with `prefix` does:
// it starts with it, or it is shorter and all of it is the beginning of
// `prefix` (empty included), as a file is when its writer was stopped
// before the first bytes were down.
bool beginsAs(int fd, const QByteArray &prefix);

// Copies the open file `sourceFd`, from its start to its end, to the start
// of the open file `targetFd`; the first `firstPart` bytes (when not 0) go
// in one piece, so that an interrupted copy has them whole or not at all.
// Throws Error (the errno of the failing side, describeErrno()).
void copyContents(int sourceFd, int targetFd, qint64 firstPart = 0);

// Whether the two paths name the same file (device and inode; links are
// followed); false when either cannot be reached.
bool sameFile(const QString &a, const QString &b);

// Why `path` (links followed) is no file that can be read, in Spanish and
// naming it ("No existe el archivo X", "X es una carpeta, no un archivo",
// "No se puede leer X: Permiso denegado"); nullopt when it is one.
std::optional<QString> whyNotReadable(const QString &path);
// Why `path` is no folder that can be written to, in the same way ("No
// existe la carpeta X", "X no es una carpeta"); nullopt when it is one.
std::optional<QString> whyNotAFolder(const QString &path);

// Writes the directory entry changes of `folder` (a rename, a removal) to the medium.
void syncFolder(const QString &folder);

} // namespace reten::files
