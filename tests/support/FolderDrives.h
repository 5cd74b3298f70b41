#pragma once

#include "core/Error.h"
#include "platform/Drives.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>

namespace reten {

// Test double: "drives" that are ordinary (temporary) folders, with the real
// file work and injectable failures. Every drive folder stands for the mount
// point of its medium.
class FolderDrives : public SystemDrives {
  public:
    QVector<Drive> available() const override {
        rememberListed(drives);
        return drives;
    }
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
        writing_ = folder;
        SystemDrives::writeFile(folder, name, bytes);
    }

    void addFolder(const QString &folder, bool removable = true) {
        drives.append({folder, folder, removable});
    }

    QVector<Drive> drives;
    QString current;                                       // the program's current folder
    QSet<QString> unreadable;                              // folders whose look fails with 52
    QSet<QString> unmounted;                               // drive folders whose medium is out
    std::optional<Error> writeFailure;                     // thrown by writeFile instead of writing
    std::function<QByteArray(QByteArray)> corruptReadBack; // alters what is read back
    std::optional<qint64> capacity; // bytes the files of the written folder may take in all
    std::function<void(const QString &folder)> whileWriting; // called at each write to a file
    int writes = 0;

  protected:
    QByteArray readBack(const QString &path) const override {
        const QByteArray bytes = SystemDrives::readBack(path);
        return corruptReadBack ? corruptReadBack(bytes) : bytes;
    }

    // A write beyond the capacity stops short, then fails as on a full medium.
    qint64 writeSome(int fd, const char *data, qint64 size) override {
        if (whileWriting)
            whileWriting(writing_);
        if (capacity) {
            const qint64 used = usedIn(writing_);
            if (used >= *capacity) {
                errno = ENOSPC;
                return -1;
            }
            size = std::min(size, *capacity - used);
        }
        return SystemDrives::writeSome(fd, data, size);
    }

    // With a capacity, what is left of it, byte by byte.
    std::optional<FreeSpace> freeSpaceOf(const QString &folder) const override {
        if (!capacity)
            return SystemDrives::freeSpaceOf(folder);
        return FreeSpace{std::max<qint64>(*capacity - usedIn(folder), 0), 1};
    }

    // The deepest drive folder still "mounted" that holds the path; "/" for the rest.
    QString mountPointOf(const QString &path) const override {
        QString found = QStringLiteral("/");
        for (const Drive &d : drives) {
            const QString root = QFileInfo(d.rootPath).canonicalFilePath();
            if (!unmounted.contains(d.rootPath) && root.size() > found.size() &&
                pathWithin(path, root))
                found = root;
        }
        return found;
    }

  private:
    static qint64 usedIn(const QString &folder) {
        qint64 used = 0;
        for (const QFileInfo &f :
             QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            used += f.size();
        return used;
    }

    QString writing_;
};

} // namespace reten
