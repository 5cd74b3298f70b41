/*
 * Decides whether a path lies on a network file system and words the warning for it. The path is
 * reduced to its nearest existing folder; statfs gives that folder's magic number and
 * /proc/self/mountinfo the type of its mount, and networkFileSystem judges the pair. Either source
 * may fail: its field then keeps its default and the other one decides, so a path nothing is known
 * of passes for local.
 */
#include "NetworkFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/vfs.h>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

// statfs(2) magic numbers of the network file systems (linux/magic.h and
// the file systems' own sources).
struct Magic {
    quint64 value;
    const char16_t *name;
};
constexpr Magic networkMagics[] = {
    {0x6969, u"NFS"},       {0x517B, u"SMB"},       {0xFF534D42, u"CIFS"}, {0xFE534D42, u"SMB2"},
    {0x564C, u"NCP"},       {0x5346414F, u"AFS"},   {0x6B414653, u"AFS"},  {0x00C36400, u"Ceph"},
    {0x73757245, u"Coda"},  {0x01021997, u"9P"},    {0x47504653, u"GPFS"}, {0x0BD00BD0, u"Lustre"},
    {0x013111A8, u"IBRIX"}, {0x19830326, u"FhGFS"},
};
constexpr quint64 fuseMagic = 0x65735546;

// FUSE file systems that reach another computer.
const QStringList &networkFuseTypes() {
    static const QStringList types = {
        u"sshfs"_s,      u"curlftpfs"_s, u"s3fs"_s,      u"gcsfuse"_s,   u"rclone"_s,
        u"glusterfs"_s,  u"ceph"_s,      u"ceph-fuse"_s, u"davfs"_s,     u"smbnetfs"_s,
        u"gvfsd-fuse"_s, u"httpfs"_s,    u"httpdirfs"_s, u"webdav"_s,    u"nfs"_s,
        u"cifs"_s,       u"smb"_s,       u"afp"_s,       u"afpfs"_s,     u"lizardfs"_s,
        u"moosefs"_s,    u"mfs"_s,       u"juicefs"_s,   u"seaweedfs"_s, u"ossfs"_s,
        u"blobfuse"_s,   u"blobfuse2"_s, u"goofys"_s,    u"beegfs"_s,
    };
    return types;
}

// Mount points in mountinfo escape blanks and backslashes in octal (\040).
QString unescaped(const QString &field) {
    // Works on UTF-8 bytes and decodes at the end, since an escape stands for one byte. "\040"
    // gives code 32, a blank, and i skips its three digits; a backslash without an octal number
    // after it is copied as it is.
    const QByteArray in = field.toUtf8();
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        bool ok = false;
        const int code = in[i] == '\\' && i + 3 < in.size() ? in.mid(i + 1, 3).toInt(&ok, 8) : 0;
        if (ok) {
            out += char(code);
            i += 3;
        } else {
            out += in[i];
        }
    }
    return QString::fromUtf8(out);
}

bool contains(const QString &mountPoint, const QString &path) {
    if (mountPoint == u"/"_s)
        return path.startsWith(u'/');
    // The added slash keeps /mnt/a from containing /mnt/ab.
    return path == mountPoint || path.startsWith(mountPoint + u'/');
}

// The nearest existing folder of `path`, links resolved.
QString existingFolder(const QString &path) {
    QFileInfo info(QDir::cleanPath(QDir(path).absolutePath()));
    if (info.exists() && !info.isDir())
        info = QFileInfo(info.absolutePath());
    // A path not made yet climbs to a parent that exists: with just /data present,
    // /data/new/base.mdb ends at /data. The root stops the loop.
    while (!info.exists() && !info.isRoot())
        info = QFileInfo(info.absolutePath());
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

// FUSE is settled first because its magic number does not tell what lies behind the mount.
// fuse.sshfs gives "sshfs", which is listed; fuseblk has no dot, so its type comes out empty and
// it counts as local. The prefix test still catches FUSE when statfs gave no magic number.
std::optional<QString> networkFileSystem(const FileSystemKind &kind) {
    if (kind.magic == fuseMagic || kind.mountType.startsWith(u"fuse."_s)) {
        // fuse.sshfs; a mount through another helper is fuse.<helper>.
        const QString type = kind.mountType.section(u'.', 1);
        if (networkFuseTypes().contains(type, Qt::CaseInsensitive))
            return type;
        return std::nullopt;
    }
    for (const Magic &m : networkMagics)
        if (m.value == kind.magic)
            return QString::fromUtf16(m.name);
    // Told by the mount's type where the magic is not known here.
    static const QStringList networkTypes = {u"nfs"_s,   u"nfs4"_s,     u"cifs"_s, u"smb3"_s,
                                             u"smbfs"_s, u"ncpfs"_s,    u"afs"_s,  u"ceph"_s,
                                             u"9p"_s,    u"glusterfs"_s};
    if (networkTypes.contains(kind.mountType, Qt::CaseInsensitive))
        return kind.mountType.toUpper();
    return std::nullopt;
}

QString mountTypeIn(const QString &mountinfo, const QString &path) {
    QString best;
    qsizetype bestLength = -1;
    for (const QString &line : mountinfo.split(u'\n', Qt::SkipEmptyParts)) {
        // id parent major:minor root mount-point options [optional...] - type source super
        const QStringList fields = line.split(u' ');
        const qsizetype dash = fields.indexOf(u"-"_s);
        // At least six fields come before the dash, and optional ones may follow them, so the type
        // is found from the dash and not at a fixed index. Lines without that shape are skipped.
        if (fields.size() < 5 || dash < 6 || dash + 1 >= fields.size())
            continue;
        const QString mountPoint = unescaped(fields.at(4));
        // With >= a later line wins over an earlier one with the same mount point, as when one
        // file system is mounted over another.
        if (contains(mountPoint, path) && mountPoint.size() >= bestLength) {
            best = fields.at(dash + 1);
            bestLength = mountPoint.size();
        }
    }
    return best;
}

std::optional<QString> SystemNetworkFolders::networkFileSystemOf(const QString &path) const {
    const QString folder = existingFolder(path);
    FileSystemKind kind;
    struct statfs st {};
    // f_type is signed on some platforms; the mask drops the sign extension that would keep a
    // value with its top bit set, such as 0xFF534D42, from matching the table.
    if (::statfs(QFile::encodeName(folder).constData(), &st) == 0)
        kind.magic = quint64(st.f_type) & 0xFFFFFFFFu;
    QFile mountinfo(u"/proc/self/mountinfo"_s);
    if (mountinfo.open(QIODevice::ReadOnly))
        kind.mountType = mountTypeIn(QString::fromUtf8(mountinfo.readAll()), folder);
    return networkFileSystem(kind);
}

QString networkFolderMessage(const QString &database, const QString &fileSystem) {
    return u"La base de datos "_s + QDir::toNativeSeparators(database) +
           u" está en una carpeta de red ("_s + fileSystem +
           u"). Allí el motor de la base no puede impedir que dos equipos la modifiquen a la "
           "vez, y el archivo se dañaría. Copie la base a un disco de este equipo y ábrala "
           "desde allí."_s;
}

} // namespace reten
