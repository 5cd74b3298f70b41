/*
 * Drives the file helpers against real files, links, FIFOs and locks, so what is checked is the
 * state left on disk as much as the value returned. The thread through most of it is
 * TemporaryFile: created from a name ending in XXXXXX, held locked while its object lives, then
 * moved, renamed, kept or discarded, or found abandoned by a later pass. Tests plant their files
 * in their own QTemporaryDir, so they do not depend on one another or on their order. The umask
 * belongs to the whole process, which is why tests that need a given one set it through
 * UmaskScope.
 */
#include "core/Error.h"
#include "files/OwnFiles.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::files;
using test::UmaskScope;

namespace {

// Plants a file, cutting short one already there; the bytes are out once f closes on return. A
// QVERIFY that fails in here leaves this helper alone: the test is marked as failed, but its
// caller goes on.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// lstat looks at the link itself, so a dangling link still answers true, where QFileInfo::exists
// would follow it and say false. A path with nothing there gives false.
bool isLink(const QString &path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

} // namespace

// Qt Test runs the private slots as tests and calls name_data first to fill the rows for name. A
// new test has to be declared here as a slot, and its data function has to carry exactly the
// test's name plus _data.
class TestOwnFiles : public QObject {
    Q_OBJECT

  private slots:
    void temporaryIsNewPrivateAndGoesUnlessMoved();
    void moveNeverReplacesUnlessAsked_data();
    void moveNeverReplacesUnlessAsked();
    void newFileModeFollowsUmask_data();
    void newFileModeFollowsUmask();
    void onlyAbandonedOwnTemporariesAreRemoved();
    void modeForWritingIsARegularFilesOwn_data();
    void modeForWritingIsARegularFilesOwn();
    void writeAllFinishesOrSaysWhy_data();
    void writeAllFinishesOrSaysWhy();
    void beginsAsTakesAFileCutShort_data();
    void beginsAsTakesAFileCutShort();
    void moveThroughTheCallersRename();
    void renamedTemporaryStaysTemporaryUnlessKept();
    void newestAbandonedOwnTemporaryIsAdopted();
    void contentsAreCopiedWhole_data();
    void contentsAreCopiedWhole();
    void sameFileMeansSameInode();
    void namesKeepTheirBytes_data();
    void namesKeepTheirBytes();
};

void TestOwnFiles::temporaryIsNewPrivateAndGoesUnlessMoved() {
    QTemporaryDir dir;
    QString path;
    {
        UmaskScope mask(022);
        TemporaryFile temp = TemporaryFile::create(dir.path(), u"RETEN.MDB.XXXXXX"_s, 0600);
        // Copied out of the block so the name can still be looked up after the object is gone.
        path = temp.path();
        QVERIFY(temporaryNamePattern(u"RETEN.MDB.XXXXXX"_s)
                    .match(QFileInfo(path).fileName())
                    .hasMatch());
        QCOMPARE(modeOf(path), std::optional<mode_t>(0600));
        // Another process would find it locked.
        const int other = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        QVERIFY(other >= 0);
        // A flock lock belongs to the open file, not to the process, so a second open here meets
        // the same refusal another process would. LOCK_NB makes it return -1 at once; without it
        // the test would wait for a lock its own thread holds.
        QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), -1);
        ::close(other);
    }
    QVERIFY(!QFileInfo::exists(path));

    QString kept;
    {
        TemporaryFile temp = TemporaryFile::create(dir.path(), u"TMXXXXXX"_s, 0644);
        QCOMPARE(::write(temp.fd(), "CONTRI", 6), ssize_t(6));
        temp.sync();
        temp.moveTo(dir.filePath(u"DDJJ.TXT"_s), true);
        // Read after the move: path() must by now give the final name. The directory listing below
        // then shows that the destructor left the moved file alone and that no temporary name
        // remains beside it.
        kept = temp.path();
    }
    QCOMPARE(kept, dir.filePath(u"DDJJ.TXT"_s));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"DDJJ.TXT"_s});
}

void TestOwnFiles::moveNeverReplacesUnlessAsked_data() {
    QTest::addColumn<QString>("planted"); // what is at the final name beforehand
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("moved");
    QTest::newRow("nothing there") << QString() << false << true;
    QTest::newRow("a file, kept") << u"file"_s << false << false;
    QTest::newRow("a dangling link, kept") << u"link"_s << false << false;
    QTest::newRow("a file, replaced") << u"file"_s << true << true;
}

void TestOwnFiles::moveNeverReplacesUnlessAsked() {
    QFETCH(QString, planted);
    QFETCH(bool, replace);
    QFETCH(bool, moved);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString target = dir.filePath(u"RETEN-2026-12-15.MDB"_s);
    // Nothing is ever created at this path, so the planted link dangles. It lies in another
    // directory so that a move that wrote through the link would make a file appear here, which
    // the check after the move looks for.
    const QString linkTarget = elsewhere.filePath(u"planted"_s);
    if (planted == u"file"_s)
        writeFile(target, "old");
    if (planted == u"link"_s)
        QVERIFY(QFile::link(linkTarget, target));

    TemporaryFile temp = TemporaryFile::create(dir.path(), u"RETEN-2026-12-15.MDB.XXXXXX"_s, 0600);
    QCOMPARE(::write(temp.fd(), "new", 3), ssize_t(3));
    const QString tempPath = temp.path();
    // The refusal is noted, not checked on the spot, so that the rows that move and those that
    // throw go through the same checks below.
    bool refused = false;
    try {
        temp.moveTo(target, replace);
    } catch (const Error &) {
        refused = true;
    }
    QCOMPARE(!refused, moved);
    // Called after both outcomes. After a refusal it has to remove the temporary; after a move it
    // must leave the target alone, which is why the target's content is read after this.
    temp.discard();
    QVERIFY(!QFileInfo::exists(tempPath));
    QVERIFY(!QFileInfo::exists(linkTarget));
    if (moved) {
        QVERIFY(!isLink(target));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("new"));
    } else if (planted == u"link"_s) {
        QVERIFY(isLink(target));
    }
}

// The expected mode is 0666 without the bits of the mask: 0666 & ~022 = 0644, 0666 & ~077 = 0600
// and 0666 & ~002 = 0664. The numbers are octal and need their leading zero.
void TestOwnFiles::newFileModeFollowsUmask_data() {
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("mode");
    QTest::newRow("022") << 022 << 0644;
    QTest::newRow("077") << 077 << 0600;
    QTest::newRow("002") << 002 << 0664;
}

void TestOwnFiles::newFileModeFollowsUmask() {
    QFETCH(int, mask);
    QFETCH(int, mode);
    UmaskScope scope{mode_t(mask)};
    QCOMPARE(int(newFileMode()), mode);
    // umask can be read just by setting it, and it returns the former value. Setting the same mask
    // again therefore shows whether newFileMode put back what it found.
    QCOMPARE(int(::umask(mode_t(mask))), mask); // read, not changed
}

void TestOwnFiles::onlyAbandonedOwnTemporariesAreRemoved() {
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QDir d(dir.path());
    // Six characters must follow TM, as in TMabc123; TMx is too short. TMlink01 and TMfifo01 do
    // fit, so their names alone would not spare them.
    const auto pattern = temporaryNamePattern(u"TMXXXXXX"_s);
    // Judges the file through a descriptor already open, so the content read is that of the file
    // in hand even if the name changes meanwhile.
    const auto isDeclaration = [](int fd, const QString &) { return startsWith(fd, "CONTRI"); };

    writeFile(d.filePath(u"TMabc123"_s), "CONTRI\r\n");     // abandoned: goes
    writeFile(d.filePath(u"TMabc123-journal"_s), "x");      // its companion: goes
    writeFile(d.filePath(u"TMzzz999"_s), "un texto ajeno"); // not ours: stays
    writeFile(d.filePath(u"TMx"_s), "CONTRI");              // another name: stays
    writeFile(d.filePath(u"DDJJ.TXT"_s), "CONTRI");         // another name: stays
    writeFile(elsewhere.filePath(u"victim"_s), "CONTRI");
    // The file behind the link begins with CONTRI, so following the link would make it pass as the
    // program's own. The link must be passed over for being a link.
    QVERIFY(QFile::link(elsewhere.filePath(u"victim"_s), d.filePath(u"TMlink01"_s)));
    // Opening a FIFO to read normally waits for a writer, and none comes here: a pass that opened
    // it that way would hang instead of failing.
    QCOMPARE(::mkfifo(QFile::encodeName(d.filePath(u"TMfifo01"_s)).constData(), 0600), 0);
    // Fits by name and by content, so what saves it is the lock its object holds.
    TemporaryFile live = TemporaryFile::create(dir.path(), u"TMXXXXXX"_s, 0600);
    QCOMPARE(::write(live.fd(), "CONTRI", 6), ssize_t(6)); // being written: stays

    // The journal's content, "x", would not pass isDeclaration; it goes because its name is that
    // of a removed file plus the suffix given here.
    QStringList removed = removeAbandoned(dir.path(), pattern, isDeclaration, {u"-journal"_s});
    removed.sort();
    QCOMPARE(removed, (QStringList{u"TMabc123"_s, u"TMabc123-journal"_s}));
    // Without QDir::System the listing would leave out the FIFO, and the comparison with the
    // expected names would fail.
    QStringList left = d.entryList(QDir::Files | QDir::System);
    left.sort();
    QStringList expected{u"DDJJ.TXT"_s, u"TMfifo01"_s, u"TMlink01"_s,
                         u"TMx"_s,      u"TMzzz999"_s, QFileInfo(live.path()).fileName()};
    expected.sort();
    QCOMPARE(left, expected);
    QVERIFY(QFileInfo::exists(elsewhere.filePath(u"victim"_s)));

    live.discard();
    // With the live one discarded, what is left is foreign by name, content or kind, so a second
    // pass has to find nothing.
    QVERIFY(removeAbandoned(dir.path(), pattern, isDeclaration).isEmpty());
}

void TestOwnFiles::modeForWritingIsARegularFilesOwn_data() {
    QTest::addColumn<QString>("there"); // what is at the path
    QTest::addColumn<int>("mode");      // -1: that of a new file (0600 under umask 077)
    QTest::newRow("nothing") << QString() << -1;
    QTest::newRow("a regular file") << u"file"_s << 0640;
    // The file behind the link has 0640, yet 0600 is expected: the mode is taken from what is at
    // the path itself, and a link counts as if nothing were there.
    QTest::newRow("a link to a file") << u"link"_s << -1;
    QTest::newRow("a FIFO") << u"fifo"_s << -1;
}

void TestOwnFiles::modeForWritingIsARegularFilesOwn() {
    QFETCH(QString, there);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"DDJJ.TXT"_s);
    const QByteArray native = QFile::encodeName(path);
    const QString elsewhere = dir.filePath(u"otro"_s);
    if (there == u"file"_s) {
        writeFile(path, "x");
        QCOMPARE(::chmod(native.constData(), 0640), 0);
    } else if (there == u"link"_s) {
        writeFile(elsewhere, "x");
        QCOMPARE(::chmod(QFile::encodeName(elsewhere).constData(), 0640), 0);
        QVERIFY(QFile::link(elsewhere, path));
    } else if (there == u"fifo"_s) {
        QCOMPARE(::mkfifo(native.constData(), 0640), 0);
    }
    // Set after the planting, so it bears on modeForWriting alone. Under 077 a new file gets 0600,
    // which differs from the planted 0640 and so tells the two answers apart.
    UmaskScope mask(077);
    QCOMPARE(int(modeForWriting(path)), mode < 0 ? 0600 : mode);
}

void TestOwnFiles::writeAllFinishesOrSaysWhy_data() {
    QTest::addColumn<QString>("medium");
    // What writeAll returns: 0 when all was written, otherwise the errno that stopped it.
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("written");
    QTest::newRow("takes 7 bytes at a time") << u"short"_s << 0 << 20;
    QTest::newRow("interrupted once") << u"eintr"_s << 0 << 20;
    QTest::newRow("full after 7 bytes") << u"full"_s << ENOSPC << 7;
    QTest::newRow("no progress after 7 bytes") << u"stuck"_s << ENOSPC << 7;
    QTest::newRow("input/output error") << u"io"_s << EIO << 0;
}

void TestOwnFiles::writeAllFinishesOrSaysWhy() {
    QFETCH(QString, medium);
    QFETCH(int, result);
    QFETCH(int, written);
    QByteArray out;
    int calls = 0;
    // Stands in for write(2) and takes at most 7 bytes a call, so 20 bytes go as 7, 7 and 6.
    // "full" and "stuck" differ in how they stop after the first 7: one returns -1, the other 0,
    // and a loop that just went on after a 0 would never end. "eintr" fails on the first call and
    // must be tried again.
    const WriteCall write = [&](int, const char *data, qint64 size) -> qint64 {
        ++calls;
        if (medium == u"io"_s || (medium == u"eintr"_s && calls == 1)) {
            errno = medium == u"io"_s ? EIO : EINTR;
            return -1;
        }
        if ((medium == u"full"_s || medium == u"stuck"_s) && out.size() >= 7) {
            errno = ENOSPC;
            return medium == u"full"_s ? -1 : 0;
        }
        const qint64 n = std::min<qint64>(size, 7);
        out.append(data, n);
        return n;
    };
    const QByteArray bytes = "CONTRI\r\nRUBROII\r\nANE";
    QCOMPARE(writeAll(-1, bytes, write), result);
    QCOMPARE(out, bytes.left(written));
}

// beginsAs accepts a file as far as it goes: "CON" agrees with CONTRI and an empty file
// contradicts nothing, while "CONX" differs at its fourth byte. startsWith, checked beside it,
// wants all six bytes.
void TestOwnFiles::beginsAsTakesAFileCutShort_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("begins");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("part of the start") << QByteArray("CON") << true;
    QTest::newRow("the start") << QByteArray("CONTRI") << true;
    QTest::newRow("the start and more") << QByteArray("CONTRI\r\n011116") << true;
    QTest::newRow("another start") << QByteArray("RUBROII\r\n") << false;
    QTest::newRow("short, and another") << QByteArray("CONX") << false;
}

void TestOwnFiles::beginsAsTakesAFileCutShort() {
    QFETCH(QByteArray, content);
    QFETCH(bool, begins);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"TMabc123"_s);
    writeFile(path, content);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    QCOMPARE(beginsAs(fd, "CONTRI"), begins);
    // Uses the same descriptor without rewinding, so startsWith must not depend on where beginsAs
    // left the file position.
    QCOMPARE(startsWith(fd, "CONTRI"), content.startsWith("CONTRI"));
    ::close(fd);
}

// A rename the caller makes (a test's that fails as a medium does): on
// failure the temporary is still there, and goes; on success it is the file.
void TestOwnFiles::moveThroughTheCallersRename() {
    QTemporaryDir dir;
    const QString target = dir.filePath(u"ddjj.pdf"_s);
    // The failing pass has to come first: it expects no target afterwards, and the passing one
    // leaves a target in the same directory.
    for (const bool fails : {true, false}) {
        TemporaryFile temp = TemporaryFile::create(dir.path(), u".ddjjpdf-XXXXXX"_s, 0600);
        const QString tempPath = temp.path();
        // A rename of this kind reports failure by returning false with errno set; moveTo turns
        // that into a FileError that carries both EACCES and the matching DriveError number.
        const TemporaryFile::RenameCall rename = [fails](const QByteArray &from,
                                                         const QByteArray &to) {
            if (fails) {
                errno = EACCES;
                return false;
            }
            return ::rename(from.constData(), to.constData()) == 0;
        };
        try {
            temp.moveTo(target, rename);
            // Reached just when moveTo did not throw, so a failure swallowed by moveTo is caught
            // here.
            QVERIFY(!fails);
        } catch (const FileError &e) {
            QVERIFY(fails);
            QCOMPARE(e.systemError(), EACCES);
            QCOMPARE(e.number(), int(DriveError::PermissionDenied));
            QVERIFY(QFileInfo::exists(tempPath));
        }
        temp.discard();
        QVERIFY(!QFileInfo::exists(tempPath));
        QCOMPARE(QFileInfo::exists(target), !fails);
    }
}

// A temporary given a new name (the stage of its work shown by the name)
// is still removed when its object goes; kept, it stays.
void TestOwnFiles::renamedTemporaryStaysTemporaryUnlessKept() {
    QTemporaryDir dir;
    QString renamed;
    {
        TemporaryFile temp = TemporaryFile::create(dir.path(), u"RETEN.MDB.parcial-XXXXXX"_s, 0640);
        const QString first = temp.path();
        // Takes a pattern, not a finished name: the XXXXXX is filled in again, so the result must
        // be read back from path(). The mode given at creation has to survive the change.
        temp.rename(u"RETEN.MDB.lista-XXXXXX"_s);
        renamed = temp.path();
        QVERIFY(!QFileInfo::exists(first));
        QVERIFY(temporaryNamePattern(u"RETEN.MDB.lista-XXXXXX"_s)
                    .match(QFileInfo(renamed).fileName())
                    .hasMatch());
        QCOMPARE(modeOf(renamed), std::optional<mode_t>(0640));
    }
    QVERIFY(!QFileInfo::exists(renamed));
    {
        TemporaryFile temp = TemporaryFile::create(dir.path(), u"RETEN.MDB.lista-XXXXXX"_s, 0600);
        renamed = temp.path();
        // Keeps the file under its temporary name; no move is needed for it to outlive the object.
        temp.keep();
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(renamed).fileName()});
}

// Of the program's own abandoned temporaries, the newest takes the target's
// name and the others go; held or foreign ones stay.
void TestOwnFiles::newestAbandonedOwnTemporaryIsAdopted() {
    QTemporaryDir dir;
    const QDir d(dir.path());
    const auto pattern = temporaryNamePattern(u"RETEN.MDB.lista-XXXXXX"_s);
    const auto isOwn = [](int fd, const QString &) { return startsWith(fd, "RETEN"); };
    // Plants a file and sets its modification time back. The time goes last, since writing
    // afterwards would make the file new again, and setFileTime needs the file open.
    const auto aged = [&](const QString &name, const QByteArray &bytes, int secondsAgo) {
        writeFile(d.filePath(name), bytes);
        QFile f(d.filePath(name));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                              QFileDevice::FileModificationTime));
    };
    // New001 is neither the first nor the last of these by creation or by name, so picking it
    // shows that the modification time decides.
    aged(u"RETEN.MDB.lista-Old001"_s, "RETEN old", 120);
    aged(u"RETEN.MDB.lista-New001"_s, "RETEN new", 10);
    aged(u"RETEN.MDB.lista-Mid001"_s, "RETEN mid", 60);
    // The most recent of the planted ones, but its content is not the program's own, so it must be
    // neither adopted nor removed.
    aged(u"RETEN.MDB.lista-Alien1"_s, "something else", 0);
    writeFile(d.filePath(u"RETEN.MDB.anterior"_s), "RETEN before");
    TemporaryFile live = TemporaryFile::create(dir.path(), u"RETEN.MDB.lista-XXXXXX"_s, 0600);
    QCOMPARE(::write(live.fd(), "RETEN live", 10), ssize_t(10));

    // The answer is the bare name the adopted file had before, without its folder. The target
    // existed already and is replaced, as its content shows below.
    QCOMPARE(adoptAbandoned(dir.path(), pattern, isOwn, d.filePath(u"RETEN.MDB.anterior"_s)),
             u"RETEN.MDB.lista-New001"_s);
    QStringList left = d.entryList(QDir::Files);
    QStringList expected{u"RETEN.MDB.anterior"_s, u"RETEN.MDB.lista-Alien1"_s,
                         QFileInfo(live.path()).fileName()};
    left.sort();
    expected.sort();
    QCOMPARE(left, expected);
    QFile adopted(d.filePath(u"RETEN.MDB.anterior"_s));
    QVERIFY(adopted.open(QIODevice::ReadOnly));
    QCOMPARE(adopted.readAll(), QByteArray("RETEN new"));
    // What still fits the pattern is foreign or held by live, so there is nothing to adopt and the
    // answer is empty.
    QVERIFY(adoptAbandoned(dir.path(), pattern, isOwn, d.filePath(u"x"_s)).isEmpty());
}

void TestOwnFiles::contentsAreCopiedWhole_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("firstPart");
    QTest::addColumn<bool>("otherDisk"); // the source on another file system, where there is one
    QTest::newRow("empty") << 0 << 4096 << false;
    QTest::newRow("less than the first part") << 100 << 4096 << false;
    // 5242881 bytes, one more than five whole megabytes, so a copy that dropped the remainder
    // after its last full block would come out short.
    QTest::newRow("several megabytes") << (5 << 20) + 1 << 4096 << false;
    QTest::newRow("from another file system") << (3 << 20) + 7 << 1024 << true;
}

void TestOwnFiles::contentsAreCopiedWhole() {
    QFETCH(int, size);
    QFETCH(int, firstPart);
    QFETCH(bool, otherDisk);
    QTemporaryDir dir;
    std::unique_ptr<QTemporaryDir> elsewhere;
    // /dev/shm is usually a file system of its own in memory. Where it cannot be written, the
    // source stays beside the target and the row still checks an ordinary copy.
    if (otherDisk && QFileInfo(u"/dev/shm"_s).isWritable())
        elsewhere = std::make_unique<QTemporaryDir>(u"/dev/shm/ownfiles-XXXXXX"_s);
    const QString sourcePath = (elsewhere ? elsewhere->path() : dir.path()) + u"/source"_s;
    QByteArray bytes(size, '\0');
    // i * 7 alone repeats every 256 bytes, which would hide blocks copied to the wrong place. i /
    // 4096 shifts the values by one from block to block: byte 0 is 0, byte 4096 is 1.
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 4096);
    writeFile(sourcePath, bytes);
    const int source = ::open(QFile::encodeName(sourcePath).constData(), O_RDONLY);
    QVERIFY(source >= 0);
    TemporaryFile target = TemporaryFile::create(dir.path(), u"copyXXXXXX"_s, 0600);
    copyContents(source, target.fd(), firstPart);
    ::close(source);
    // Read by name while target still lives, since the temporary goes with its object.
    QFile copied(target.path());
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), bytes);
}

void TestOwnFiles::sameFileMeansSameInode() {
    QTemporaryDir dir;
    const QDir d(dir.path());
    writeFile(d.filePath(u"RETEN.MDB"_s), "base");
    // The same bytes under another inode: equal content must not pass for the same file.
    writeFile(d.filePath(u"copy.MDB"_s), "base");
    QCOMPARE(::link(QFile::encodeName(d.filePath(u"RETEN.MDB"_s)).constData(),
                    QFile::encodeName(d.filePath(u"hard.MDB"_s)).constData()),
             0);
    QVERIFY(QFile::link(d.filePath(u"RETEN.MDB"_s), d.filePath(u"soft.MDB"_s)));
    QVERIFY(sameFile(d.filePath(u"RETEN.MDB"_s), d.filePath(u"hard.MDB"_s)));
    QVERIFY(sameFile(d.filePath(u"soft.MDB"_s), d.filePath(u"RETEN.MDB"_s)));
    QVERIFY(sameFile(d.filePath(u"RETEN.MDB"_s), dir.path() + u"/./RETEN.MDB"_s));
    QVERIFY(!sameFile(d.filePath(u"RETEN.MDB"_s), d.filePath(u"copy.MDB"_s)));
    // Even one and the same name is not the same file when nothing is there to compare.
    QVERIFY(!sameFile(d.filePath(u"missing"_s), d.filePath(u"missing"_s)));
}

// A name from the system gives back its very bytes, UTF-8 or not, and shows
// each byte that is not UTF-8 as "?"; a UTF-8 name is the usual text.
void TestOwnFiles::namesKeepTheirBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII") << QByteArray("/tmp/DDJJ.TXT") << u"/tmp/DDJJ.TXT"_s;
    QTest::newRow("UTF-8") << QByteArray("a\xc3\xb1o \xe2\x82\xac \xf0\x9f\x98\x80")
                           << u"año € \U0001F600"_s;
    QTest::newRow("Latin-1") << QByteArray("agente\xf1.txt") << u"agente?.txt"_s;
    QTest::newRow("sequence cut short") << QByteArray("x\xe2\x82") << u"x??"_s;
    // The \xc3 announces a second byte that "(" cannot be; the broken byte becomes "?" and the "("
    // must survive.
    QTest::newRow("sequence cut by ASCII") << QByteArray("\xc3(") << u"?("_s;
    QTest::newRow("stray continuation") << QByteArray("\x80\xbf") << u"??"_s;
    // A lax decoder would make U+002F, a slash, out of these two bytes and so change the path. The
    // next two rows would likewise give U+D800 and U+110000, which UTF-8 does not allow.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << u"??"_s;
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << u"???"_s;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << u"????"_s;
}

void TestOwnFiles::namesKeepTheirBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const QString name = nameFromNative(bytes);
    QCOMPARE(nativeName(name), bytes);
    QCOMPARE(QString::fromUtf8(name.toUtf8()), shown);
    // fromUtf8 puts U+FFFD where shown has "?", so the two texts differ exactly in the rows with
    // bytes that are not UTF-8.
    QCOMPARE(holdsForeignBytes(name), shown != QString::fromUtf8(bytes));
    // An ordinary name must equal what Qt itself decodes, so that it can be compared with paths
    // that come from Qt.
    if (!holdsForeignBytes(name))
        QCOMPARE(name, QFile::decodeName(bytes));
}

// Runs without a GUI application, so no display is needed. The .moc is included below because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestOwnFiles)
#include "tst_ownfiles.moc"
