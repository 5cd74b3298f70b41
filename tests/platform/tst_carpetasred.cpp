// Which file systems count as a network folder, told from statfs's magic
// number and the mount's type in /proc/self/mountinfo.
#include "platform/NetworkFolders.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;

// Checks the decision in two halves that need no real mounts, the naming of a file system from
// magic and type and the search for a path's mount in a given text, and then once on the machine
// itself.
class TestNetworkFolders : public QObject {
    Q_OBJECT
  private slots:
    void decision_data() {
        QTest::addColumn<quint64>("magic");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("red"); // empty: local
        QTest::newRow("ext4") << quint64(0xEF53) << u"ext4"_s << QString();
        QTest::newRow("btrfs") << quint64(0x9123683E) << u"btrfs"_s << QString();
        QTest::newRow("tmpfs") << quint64(0x01021994) << u"tmpfs"_s << QString();
        QTest::newRow("vfat usb") << quint64(0x4D44) << u"vfat"_s << QString();
        QTest::newRow("nfs") << quint64(0x6969) << u"nfs4"_s << u"NFS"_s;
        QTest::newRow("smb") << quint64(0x517B) << u"smbfs"_s << u"SMB"_s;
        QTest::newRow("cifs") << quint64(0xFF534D42) << u"cifs"_s << u"CIFS"_s;
        QTest::newRow("smb2") << quint64(0xFE534D42) << u"smb3"_s << u"SMB2"_s;
        // With no magic to go by, the type has to be enough.
        QTest::newRow("nfs by type alone") << quint64(0) << u"nfs"_s << u"NFS"_s;
        // From here to "fuse without its line" the magic is the same, so the type alone decides:
        // fuse.sshfs is a network and is named without its "fuse." prefix, while fuseblk,
        // fuse.encfs and a missing type count as local.
        QTest::newRow("sshfs") << quint64(0x65735546) << u"fuse.sshfs"_s << u"sshfs"_s;
        QTest::newRow("rclone") << quint64(0x65735546) << u"fuse.rclone"_s << u"rclone"_s;
        QTest::newRow("gvfs share")
            << quint64(0x65735546) << u"fuse.gvfsd-fuse"_s << u"gvfsd-fuse"_s;
        QTest::newRow("ntfs-3g on a usb disk") << quint64(0x65735546) << u"fuseblk"_s << QString();
        QTest::newRow("a local fuse") << quint64(0x65735546) << u"fuse.encfs"_s << QString();
        QTest::newRow("fuse without its line") << quint64(0x65735546) << QString() << QString();
        QTest::newRow("unknown") << quint64(0x12345678) << u"raro"_s << QString();
    }
    void decision() {
        QFETCH(quint64, magic);
        QFETCH(QString, tipo);
        QFETCH(QString, red);
        const auto answer = networkFileSystem({magic, tipo});
        // No answer means local; value_or turns it into the empty text those rows hold.
        QCOMPARE(answer.value_or(QString()), red);
    }

    // The mount holding a path is the one with the longest mount point that
    // contains it; blanks in mount points come escaped.
    void mountOfAPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("root") << u"/etc/passwd"_s << u"ext4"_s;
        QTest::newRow("the home on nfs") << u"/home/ana/.local/share/RETEN.MDB"_s << u"nfs4"_s;
        QTest::newRow("a mount inside it") << u"/home/ana/oficina/RETEN.MDB"_s << u"fuse.sshfs"_s;
        // As plain text this begins with /home/ana/oficina, but the next character is "2" and not
        // "/", so that mount does not contain it and /home does.
        QTest::newRow("a name that only starts like it")
            << u"/home/ana/oficina2/RETEN.MDB"_s << u"nfs4"_s;
        QTest::newRow("a blank in the mount point")
            << u"/media/ana/MI USB/RETEN.MDB"_s << u"fuseblk"_s;
        QTest::newRow("the mount point itself") << u"/home"_s << u"nfs4"_s;
    }
    void mountOfAPath() {
        QFETCH(QString, path);
        QFETCH(QString, tipo);
        // The fields before the " - " vary in number: one on the first two lines, none on the
        // third, two on the last. The type must therefore be looked for after the dash and not at
        // a fixed column. The \\040 here reaches the parser as \040, octal for a blank.
        const QString mountinfo =
            u"22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
            "30 22 0:40 / /home rw,relatime shared:9 - nfs4 servidor:/home rw,vers=4.2\n"
            "31 30 0:41 / /home/ana/oficina rw,nosuid,nodev - fuse.sshfs ana@otro:/ rw\n"
            "32 22 8:17 / /media/ana/MI\\040USB rw,nosuid shared:12 master:3 - fuseblk "
            "/dev/sdb1 rw\n"_s;
        QCOMPARE(mountTypeIn(mountinfo, path), tipo);
    }

    // On this machine's own disk a temporary folder is local.
    void localFolder() {
        QTemporaryDir dir;
        // RETEN.MDB is not created, so the question is put for a file that does not exist yet in a
        // folder that does.
        QVERIFY(!SystemNetworkFolders().networkFileSystemOf(dir.filePath(u"RETEN.MDB"_s)));
    }
};

QTEST_GUILESS_MAIN(TestNetworkFolders)
#include "tst_carpetasred.moc"
