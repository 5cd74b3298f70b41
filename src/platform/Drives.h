#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace reten {

// One volume the user may write to: its root folder and how it is shown.
struct Drive {
    QString label;    // text of the drive list
    QString rootPath; // root folder (mount point), no trailing separator except "/"
    bool removable = false;
};

// The machine's volumes and the file work on them. Every method throws
// reten::Error with one of the DriveError numbers and a Spanish description.
class Drives {
  public:
    virtual ~Drives() = default;

    // Removable media first, then other real volumes.
    virtual QVector<Drive> available() const = 0;

    // The current folder of the program: the drive list starts on its volume.
    virtual QString currentPath() const;

    // Whether the folder holds any file or folder. Error 52 when it cannot be
    // read, or when the medium it was chosen on is no longer mounted.
    virtual bool holdsAnything(const QString &folder) const = 0;

    // Whether folder/name is a file; false as well when it cannot be told.
    virtual bool holdsFile(const QString &folder, const QString &name) const = 0;

    // Writes `bytes` as folder/name: a temporary file in the folder (private
    // while it is written, and locked, so that removeAbandoned() of another
    // run leaves it alone), flushed, synced and read back, then renamed over
    // `name`. The new file gets the mode of the old one, or that of a new
    // file of the program. When the new file does not fit beside an old
    // `name`, the old one is removed and the new one written in its place,
    // but only when the free space and the old file's together take it:
    // otherwise the old file stays (error 61). On any failure no temporary
    // file is left, and `name` is either the old file untouched or gone:
    // never a new file. Error 52, before anything is touched, when the
    // medium the folder was chosen on is no longer mounted.
    virtual void writeFile(const QString &folder, const QString &name, const QByteArray &bytes) = 0;

    // Removes from the folder the temporary files that an interrupted
    // writeFile() left there: its own names only, whose content begins as
    // `start` (what every file written there starts with) and that no running
    // writer holds; links and anything else are left alone. Error 52 when the
    // medium the folder was chosen on is no longer mounted. Returns the names
    // removed.
    virtual QStringList removeAbandoned(const QString &folder, const QByteArray &start) = 0;

    // Removes folder/name if it exists; true when no such file remains.
    virtual bool removeFile(const QString &folder, const QString &name) = 0;
};

// The real file system. The list reads the mounted volumes of the machine.
class SystemDrives : public Drives {
  public:
    QVector<Drive> available() const override;
    bool holdsAnything(const QString &folder) const override;
    bool holdsFile(const QString &folder, const QString &name) const override;
    void writeFile(const QString &folder, const QString &name, const QByteArray &bytes) override;
    QStringList removeAbandoned(const QString &folder, const QByteArray &start) override;
    bool removeFile(const QString &folder, const QString &name) override;

    // The name pattern of the temporary files (an 8.3 name, so that even a
    // plain FAT diskette takes it).
    static inline const QString TemporaryPattern = QStringLiteral("TMXXXXXX");

  protected:
    // Room on the volume that holds a folder: the bytes a new file may take
    // (statvfs), counted in blocks of `block` bytes.
    struct FreeSpace {
        qint64 available = 0;
        qint64 block = 1;
    };
    // nullopt when it cannot be told.
    virtual std::optional<FreeSpace> freeSpaceOf(const QString &folder) const;
    // Reads back what was written; a bad medium shows here as different bytes.
    virtual QByteArray readBack(const QString &path) const;
    // Writes up to `size` bytes of `data` to the open file: the count written,
    // or -1 with errno set.
    virtual qint64 writeSome(int fd, const char *data, qint64 size);
    // The mount point of the volume that holds `path`, from the mount table as it is now.
    virtual QString mountPointOf(const QString &path) const;
    // Remembers the roots of a drive list: a folder on one of them must stay on
    // a volume mounted there.
    void rememberListed(const QVector<Drive> &drives) const;

  private:
    // Error 52 when the folder lies on a listed root, or where removable
    // media are mounted (/media, /run/media, /mnt), and no volume is mounted
    // there any more: the folder is what an unmounted medium left behind.
    void checkMounted(const QString &folder) const;
    // One try: temporary file, written, synced, read back, renamed over `target`.
    void writeBeside(const QString &folder, const QString &target, const QByteArray &bytes);
    // Whether `bytes` fit in the folder once the regular file `target` is removed.
    bool fitsInPlaceOf(const QString &folder, const QString &target, qsizetype bytes) const;

    mutable QStringList listedRoots_;
};

// Whether `path` is `root` or lies inside it.
bool pathWithin(const QString &path, const QString &root);

// Index in `drives` of the volume that holds `path` (the deepest root that
// contains it); 0 when none does.
int driveIndexOf(const QVector<Drive> &drives, const QString &path);

// Spanish description of a failure number above.
QString driveErrorDescription(int number);

} // namespace reten
