#pragma once

#include <QString>

#include <optional>

namespace reten {

// What the system says of the file system a path lies on: the magic number
// statfs(2) gives and the type its line in /proc/self/mountinfo names
// ("ext4", "nfs4", "fuse.sshfs", "fuseblk"...).
struct FileSystemKind {
    quint64 magic = 0;
    QString mountType;
};

// The network file system `kind` is ("NFS", "SMB", "sshfs"...), or nothing
// for a local one. The database engine's locks do not hold on a network file
// system, so two computers opening the same file there damage it. A FUSE
// mount counts as network only when its type names a network file system
// (fuse.sshfs, fuse.s3fs, ...): ntfs-3g on a USB disk (fuseblk) is local.
std::optional<QString> networkFileSystem(const FileSystemKind &kind);

// The type of the mount holding `path` (absolute, links resolved) in the
// text of /proc/self/mountinfo: the one whose mount point is the longest
// that contains it. Empty when none does.
QString mountTypeIn(const QString &mountinfo, const QString &path);

// Whether a folder lies on a network file system.
class NetworkFolders {
  public:
    virtual ~NetworkFolders() = default;
    // The network file system holding `path` (a file or a folder; a file
    // not made yet is judged by its folder), or nothing when it is local or
    // cannot be told.
    virtual std::optional<QString> networkFileSystemOf(const QString &path) const = 0;
};

// The system's answer: statfs(2) and /proc/self/mountinfo.
class SystemNetworkFolders : public NetworkFolders {
  public:
    std::optional<QString> networkFileSystemOf(const QString &path) const override;
};

// The message shown when the agent database lies on `fileSystem`, in Spanish.
QString networkFolderMessage(const QString &database, const QString &fileSystem);

} // namespace reten
