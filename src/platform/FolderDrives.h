#pragma once

#include "Drives.h"
#include "core/Error.h"

#include <QSet>
#include <functional>
#include <optional>

namespace reten {

// Test double: "drives" that are ordinary (temporary) folders, with the real
// file work and injectable failures.
class FolderDrives : public SystemDrives {
  public:
    QVector<Drive> available() const override { return drives; }
    QString currentPath() const override { return current; }

    bool holdsAnything(const QString &folder) const override {
        if (unreadable.contains(folder))
            throw Error(DriveError::DriveNotReady,
                        driveErrorDescription(DriveError::DriveNotReady));
        return SystemDrives::holdsAnything(folder);
    }

    void writeFile(const QString &folder, const QString &name, const QByteArray &bytes) override {
        ++writes;
        if (writeFailure)
            throw *writeFailure;
        SystemDrives::writeFile(folder, name, bytes);
    }

    void addFolder(const QString &folder, bool removable = true) {
        drives.append({folder, folder, removable});
    }

    QVector<Drive> drives;
    QString current;                                       // the program's current folder
    QSet<QString> unreadable;                              // folders whose look fails with 52
    std::optional<Error> writeFailure;                     // thrown by writeFile instead of writing
    std::function<QByteArray(QByteArray)> corruptReadBack; // alters what is read back
    int writes = 0;

  protected:
    QByteArray readBack(const QString &path) const override {
        const QByteArray bytes = SystemDrives::readBack(path);
        return corruptReadBack ? corruptReadBack(bytes) : bytes;
    }
};

} // namespace reten
