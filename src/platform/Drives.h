#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace reten {

// One volume the user may write to: its root folder and how it is shown.
struct Drive {
    QString label;    // text of the drive list
    QString rootPath; // root folder (mount point), no trailing separator except "/"
    bool removable = false;
};

// Failure numbers of drive and file work, in the classic numbering.
namespace DriveError {
inline constexpr int DriveNotReady = 52;    // the drive or folder cannot be read
inline constexpr int DeviceIo = 57;         // input/output error, or the written bytes differ
inline constexpr int DiskFull = 61;         // no space left
inline constexpr int PermissionDenied = 70; // permission denied or write-protected
inline constexpr int PathFileAccess = 75;   // any other path or file access failure
inline constexpr int PathNotFound = 76;     // the folder does not exist any more
} // namespace DriveError

// The machine's volumes and the file work on them. Every method throws
// reten::Error with one of the DriveError numbers and a Spanish description.
class Drives {
  public:
    virtual ~Drives() = default;

    // Removable media first, then other real volumes.
    virtual QVector<Drive> available() const = 0;

    // The current folder of the program: the drive list starts on its volume.
    virtual QString currentPath() const;

    // Whether the folder holds any file or folder. Error 52 when it cannot be read.
    virtual bool holdsAnything(const QString &folder) const = 0;

    // Writes `bytes` as folder/name: a temporary file in the folder, flushed
    // and synced, renamed over `name`, then read back and compared. On any
    // failure neither the temporary file nor a mismatching `name` is left.
    virtual void writeFile(const QString &folder, const QString &name, const QByteArray &bytes) = 0;

    // Removes folder/name if it exists; true when no such file remains.
    virtual bool removeFile(const QString &folder, const QString &name) = 0;
};

// The real file system. The list reads the mounted volumes of the machine.
class SystemDrives : public Drives {
  public:
    QVector<Drive> available() const override;
    bool holdsAnything(const QString &folder) const override;
    void writeFile(const QString &folder, const QString &name, const QByteArray &bytes) override;
    bool removeFile(const QString &folder, const QString &name) override;

  protected:
    // Reads back what was written; a bad medium shows here as different bytes.
    virtual QByteArray readBack(const QString &path) const;
};

// Index in `drives` of the volume that holds `path` (the deepest root that
// contains it); 0 when none does.
int driveIndexOf(const QVector<Drive> &drives, const QString &path);

// Spanish description of a failure number above.
QString driveErrorDescription(int number);

} // namespace reten
