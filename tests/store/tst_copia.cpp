#include "store/Backup.h"
#include "support/Fixtures.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {

QStringList agents(Database &db) {
    QStringList out;
    for (const Row &r : db.query(u"SELECT nro_agente FROM contri ORDER BY nro_agente"_s))
        out << r.value(0).toString();
    return out;
}

QStringList agentsIn(const QString &file) {
    const auto db = Database::open(file, test::testKey);
    return agents(*db);
}

QStringList filesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Every row passes: the rules of stored data are the shell's (RestoreCheck).
const RowCheck all = [](const CopyTable &, qint64, const Row &) {
    return std::optional<QString>();
};

// A limit on the size of the files this process writes, as a full disk
// would set one: writing past it fails with EFBIG instead of a signal.
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &before);
        rlimit limit = before;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &before); }
    rlimit before{};
};

// A base with agent 022225 and a copy (in its own folder) with 011116.
struct DatabaseAndCopy {
    QTemporaryDir dir;
    QTemporaryDir copies;
    std::unique_ptr<Database> db = test::openTestDatabase(dir);
    QString copy;
    DatabaseAndCopy() {
        test::insertCompleteAgent(*db, u"011116"_s);
        copy = copyDatabase(*db, copies.filePath(copyName(QDate(2026, 12, 15))), test::testKey);
        db->execute(u"DELETE FROM contri"_s);
        test::insertAgent(*db, u"022225"_s);
    }
    QString previous() const { return previousFile(db->path()); }
};

} // namespace

// The backup copy of RETEN.MDB and its restore.
class TestBackup : public QObject {
    Q_OBJECT
  private slots:
    void nameWithTheDate() { QCOMPARE(copyName(QDate(2026, 12, 15)), u"RETEN-2026-12-15.MDB"_s); }

    // Another connection is in the middle of a write: the copy holds the
    // state before it, opens with the same key, and a wrong key is refused.
    void copyConsistentDuringAWrite() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertCompleteAgent(*db, u"011116"_s);
        auto other = Database::open(db->path(), test::testKey);
        Transaction writing(*other);
        test::insertAgent(*other, u"022225"_s, {{u"razon_social"_s, u"GOMEZ HNOS"_s}});
        other->execute(
            u"UPDATE contri SET razon_social = 'CAMBIADA' WHERE nro_agente = '011116'"_s);

        const QString copy = dir.filePath(copyName(QDate(2026, 12, 15)));
        QCOMPARE(copyDatabase(*db, copy, test::testKey), copy);
        QCOMPARE(agentsIn(copy), QStringList{u"011116"_s});
        {
            const auto c = Database::open(copy, test::testKey);
            QCOMPARE(c->queryOne(u"SELECT razon_social FROM contri"_s)->value(0).toString(),
                     u"LA ESTRELLA DEL SUR SA"_s);
            QCOMPARE(c->queryOne(u"PRAGMA integrity_check"_s)->value(0).toString(), u"ok"_s);
        }
        try {
            Database::open(copy, u"OTRA"_s)->query(u"SELECT 1 FROM contri"_s);
            QFAIL("the copy opened with another key");
        } catch (const Error &e) {
            QCOMPARE(e.number(), 3029);
        }
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList({u"RETEN-*"_s}, QDir::Files),
                 QStringList{u"RETEN-2026-12-15.MDB"_s});

        // Once written, a new copy (beside the first one) holds the change.
        writing.commit();
        const QString second = copyDatabase(*db, copy, test::testKey);
        QCOMPARE(second, dir.filePath(u"RETEN-2026-12-15-2.MDB"_s));
        QCOMPARE(agentsIn(second), (QStringList{u"011116"_s, u"022225"_s}));
        QCOMPARE(agentsIn(copy), QStringList{u"011116"_s});
    }

    // Restoring through the open connection brings the copy's agents back
    // and keeps the replaced contents; the connection goes on working.
    void restoreKeepsThePrevious() {
        DatabaseAndCopy b;
        Database &db = *b.db;
        // A statement prepared before, reset, stays usable.
        Statement reading = db.prepare(u"SELECT count(*) FROM contri"_s);

        const RestoreReport report = restoreDatabase(db, b.copy, test::testKey, all);
        QCOMPARE(report.agents, 1);
        QVERIFY(report.referencesFromCopy);
        QCOMPARE(agents(db), QStringList{u"011116"_s});
        QCOMPARE(agentsIn(db.path()), QStringList{u"011116"_s});
        QCOMPARE(agentsIn(b.previous()), QStringList{u"022225"_s});
        QVERIFY(reading.step());
        QCOMPARE(reading.value(0).toInt(), 1);
        reading.reset();
        test::insertAgent(db, u"033334"_s);
        QCOMPARE(agentsIn(db.path()), (QStringList{u"011116"_s, u"033334"_s}));
        QVERIFY(QFile::exists(b.copy)); // the copy stays a copy
        QCOMPARE(filesIn(b.dir.path()), (QStringList{u"RETEN.MDB"_s, u"RETEN.MDB.anterior"_s}));
    }

    // Restoring what the last restore kept undoes it; what it replaces is
    // kept in turn.
    void restoringThePreviousUndoesTheRestore() {
        DatabaseAndCopy b;
        restoreDatabase(*b.db, b.copy, test::testKey, all);
        QCOMPARE(agents(*b.db), QStringList{u"011116"_s});
        restoreDatabase(*b.db, b.previous(), test::testKey, all);
        QCOMPARE(agents(*b.db), QStringList{u"022225"_s});
        QCOMPARE(agentsIn(b.previous()), QStringList{u"011116"_s});
        QCOMPARE(filesIn(b.dir.path()), (QStringList{u"RETEN.MDB"_s, u"RETEN.MDB.anterior"_s}));
    }

    // A file that is not a database of the program changes nothing.
    void restoreRejectsOtherFiles_data() {
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<int>("error");
        QTest::newRow("text file") << QByteArray("texto") << 3049;
        QTest::newRow("database with another key") << QByteArray("otraClave") << 3029;
        QTest::newRow("database without the program's tables") << QByteArray("vacia") << 3049;
        QTest::newRow("missing file") << QByteArray("falta") << 3049;
    }
    void restoreRejectsOtherFiles() {
        QFETCH(QByteArray, tipo);
        QFETCH(int, error);
        QTemporaryDir dir;
        QTemporaryDir others;
        const QString base = test::createTestDatabaseFile(dir);
        const QString file = others.filePath(u"RETEN-2026-12-15.MDB"_s);
        if (tipo == "texto") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Agentes de retención\n");
        } else if (tipo == "otraClave") {
            test::createTestDatabaseFile(others, u"OTRA"_s);
            QVERIFY(QFile::rename(others.filePath(u"RETEN.MDB"_s), file));
        } else if (tipo == "vacia") {
            Database::open(file, test::testKey, true)->execute(u"CREATE TABLE t (x)"_s);
        }
        const QByteArray before = test::readBytes(base);
        try {
            restoreDatabase(*Database::open(base, test::testKey), file, test::testKey, all);
            QFAIL("restored");
        } catch (const Error &e) {
            QCOMPARE(e.number(), error);
        }
        QCOMPARE(test::readBytes(base), before);
        QVERIFY(!QFile::exists(previousFile(base)));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"RETEN.MDB"_s});
    }

    // From the moment the replaced contents are kept until the restore
    // commits, nothing else writes the base: neither another program's
    // change nor a second restore can fall between the two. What was in the
    // base before is in .anterior, whole.
    void restoreHoldsTheDatabase() {
        DatabaseAndCopy b;
        QTemporaryDir others;
        const QString otherCopy = others.filePath(u"RETEN-2026-12-16.MDB"_s);
        {
            QTemporaryDir t;
            auto other = test::openTestDatabase(t);
            test::insertAgent(*other, u"044443"_s);
            QVERIFY(QFile::copy(other->path(), otherCopy));
        }
        auto otherProgram = Database::open(b.db->path(), test::testKey);
        otherProgram->setBusyTimeout(100);
        QStringList attempts;
        const auto write = [&](BackupStage stage, const QString &) {
            const QString which = stage == BackupStage::PreviousWritten ? u"kept"_s : u"rows"_s;
            try {
                test::insertAgent(*otherProgram, u"055552"_s);
                attempts << which + u": written"_s;
            } catch (const Error &e) {
                attempts << which + u": "_s + QString::number(e.number());
            }
            try {
                restoreDatabase(*otherProgram, otherCopy, test::testKey, all);
                attempts << which + u": restored"_s;
            } catch (const Error &e) {
                attempts << which + u": "_s + QString::number(e.number());
            }
        };
        restoreDatabase(*b.db, b.copy, test::testKey, all, write);
        QCOMPARE(attempts,
                 (QStringList{u"kept: 3260"_s, u"kept: 3260"_s, u"rows: 3260"_s, u"rows: 3260"_s}));
        QCOMPARE(agentsIn(b.db->path()), QStringList{u"011116"_s});
        QCOMPARE(agentsIn(b.previous()), QStringList{u"022225"_s});
        QCOMPARE(filesIn(b.dir.path()), (QStringList{u"RETEN.MDB"_s, u"RETEN.MDB.anterior"_s}));
    }

    // A restore that fails part way (a disk that fills up, any error) leaves
    // the base and the .anterior kept before as they were, and no temporary.
    void failedRestoreTouchesNothing_data() {
        QTest::addColumn<int>("stage");
        QTest::newRow("the kept contents written") << int(BackupStage::PreviousWritten);
        QTest::newRow("the rows written") << int(BackupStage::RowsWritten);
        QTest::newRow("no room for the kept contents") << -1;
    }
    void failedRestoreTouchesNothing() {
        QFETCH(int, stage);
        DatabaseAndCopy b;
        QVERIFY(test::writeBytes(b.previous(), "la anterior de antes"));
        const QByteArray before = test::readBytes(b.db->path());
        const auto failure = [stage](BackupStage in, const QString &) {
            if (int(in) == stage)
                throw Error(DriveError::DiskFull, u"No queda espacio en el disco"_s);
        };
        try {
            if (stage < 0) {
                const FileSizeLimit limit(64 * 1024);
                restoreDatabase(*b.db, b.copy, test::testKey, all);
            } else {
                restoreDatabase(*b.db, b.copy, test::testKey, all, failure);
            }
            QFAIL("restored");
        } catch (const Error &e) {
            QCOMPARE(e.number(), int(DriveError::DiskFull));
            if (stage < 0)
                QCOMPARE(e.description(),
                         u"No se pudo grabar el contenido actual de la base en "_s + b.dir.path() +
                             u": El archivo es demasiado grande para el disco de destino"_s);
        }
        QCOMPARE(agents(*b.db), QStringList{u"022225"_s});
        QCOMPARE(test::readBytes(b.db->path()), before);
        QCOMPARE(test::readBytes(b.previous()), QByteArray("la anterior de antes"));
        QCOMPARE(filesIn(b.dir.path()), (QStringList{u"RETEN.MDB"_s, u"RETEN.MDB.anterior"_s}));
    }

    // A restore interrupted once the replaced contents were kept whole left
    // them under a temporary name: they take their name at the next start or
    // restore. Half-written ones, and what is not the program's, are dealt
    // with as temporaries.
    void recoverThePreviousOfAnInterruptedRestore() {
        QTemporaryDir dir;
        const QString base = test::createTestDatabaseFile(dir);
        QTemporaryDir other;
        auto oldDatabase = test::openTestDatabase(other);
        test::insertAgent(*oldDatabase, u"011116"_s);
        const QByteArray withOneAgent = test::readBytes(oldDatabase->path());
        test::insertAgent(*oldDatabase, u"022225"_s);
        const QByteArray withTwo = test::readBytes(oldDatabase->path());
        QVERIFY(test::writeBytes(previousFile(base), "la de antes"));
        QVERIFY(test::writeBytes(base + u".anterior.lista-Viejo1"_s, withOneAgent));
        {
            QFile oldFile(base + u".anterior.lista-Viejo1"_s);
            QVERIFY(oldFile.open(QIODevice::ReadWrite));
            QVERIFY(oldFile.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                        QFileDevice::FileModificationTime));
        }
        QVERIFY(test::writeBytes(base + u".anterior.lista-Nuevo1"_s, withTwo));
        QVERIFY(test::writeBytes(base + u".anterior.lista-Ajeno1"_s, "otra cosa"));
        QVERIFY(test::writeBytes(base + u".anterior.parcial-Medio1"_s, withTwo.left(4096)));

        recoverPrevious(base, test::testKey);
        QCOMPARE(filesIn(dir.path()), (QStringList{u"RETEN.MDB"_s, u"RETEN.MDB.anterior"_s,
                                                   u"RETEN.MDB.anterior.lista-Ajeno1"_s}));
        QCOMPARE(agentsIn(previousFile(base)), (QStringList{u"011116"_s, u"022225"_s}));
    }

    // The copy is checked by its name once it has it: a disk taken out (or
    // the name taken away) is told, and so is a copy that does not read back.
    void copyThatIsNotKept_data() {
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("the disk taken out after naming")
            << int(BackupStage::CopyNamed)
            << u"La copia no quedó en %1: El disco o el dispositivo ya no está disponible"_s
            << QStringList();
        QTest::newRow("a bad write")
            << int(BackupStage::CopyWritten)
            << u"La copia grabada en %1 no se pudo leer de vuelta: "_s << QStringList();
    }
    void copyThatIsNotKept() {
        QFETCH(int, stage);
        QFETCH(QString, message);
        QFETCH(QStringList, left);
        QTemporaryDir dir;
        QTemporaryDir disk;
        auto db = test::openTestDatabase(dir);
        const auto withdraw = [&](BackupStage in, const QString &path) {
            if (int(in) != stage)
                return;
            if (in == BackupStage::CopyNamed) {
                // What a lazily unmounted disk leaves: the name no longer
                // holds the file written (the process still reads it).
                QVERIFY(QFile::remove(path));
            } else {
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadWrite));
                f.seek(8192);
                f.write(QByteArray(4096, 'x'));
            }
        };
        try {
            copyDatabase(*db, disk.filePath(copyName(QDate(2026, 12, 15))), test::testKey,
                         withdraw);
            QFAIL("copied");
        } catch (const Error &e) {
            // What the engine finds wrong in a bad write depends on the page.
            QVERIFY2(e.description().startsWith(message.arg(disk.path())),
                     qPrintable(e.description()));
        }
        QCOMPARE(filesIn(disk.path()), left);
    }

    // A destination without room: told as the destination's, nothing left.
    void copyWithoutRoom() {
        QTemporaryDir dir;
        QTemporaryDir disk;
        auto db = test::openTestDatabase(dir);
        try {
            const FileSizeLimit limit(64 * 1024);
            copyDatabase(*db, disk.filePath(copyName(QDate(2026, 12, 15))), test::testKey);
            QFAIL("copied");
        } catch (const Error &e) {
            QCOMPARE(e.number(), int(DriveError::DiskFull));
            QCOMPARE(e.description(),
                     u"No se pudo grabar la copia en "_s + disk.path() +
                         u": El archivo es demasiado grande para el disco de destino"_s);
        }
        QCOMPARE(filesIn(disk.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_copia.moc"
