/*
 * Checks that a Transaction saves all or nothing in a database file, whether it ends by commit, by
 * an exception or because another connection holds a lock. One connection does the writing, and
 * savedOn opens a fresh one to read back what reached the file, since the writer would also see
 * its own uncommitted rows. After each ending the tests also require the writer to be back in
 * autocommit and, in the lock and nesting tests, able to save again.
 */
#include "store/Database.h"
#include "support/Fixtures.h"

#include <QTest>

#include <functional>
#include <optional>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {

// Keeps the waits for the other connection's locks short.
constexpr int shortWaitMs = 100;

const QString baseline = u"000001"_s;

bool inAutocommit(const Database &db) { return !db.inTransaction(); }

std::unique_ptr<Database> openConnection(const QString &path) {
    auto db = Database::open(path, test::testKey);
    db->setBusyTimeout(shortWaitMs);
    return db;
}

// A save as the screens make one: a new agent and a change to an existing one.
void save(Database &db, const QString &number) {
    // If either statement throws, unit is destroyed without a commit and both changes must vanish.
    // The update touches the baseline agent, so a partly applied save would show up in its
    // razon_social.
    Transaction unit(db);
    test::insertAgent(db, number);
    db.execute(u"UPDATE contri SET [razon_social] = ?1 WHERE [nro_agente] = ?2"_s,
               {number, baseline});
    unit.commit();
}

// Returns 0 when the work throws no Error, so a save that wrongly succeeds fails the comparison;
// exceptions of other types pass through.
int errorNumberOf(const std::function<void()> &work) {
    try {
        work();
    } catch (const Error &e) {
        return e.number();
    }
    return 0;
}

// What a program that opens the file now finds: "agent:razon_social".
QStringList savedOn(const QString &path) {
    auto db = openConnection(path);
    QStringList saved;
    for (const Row &r : db->query(u"SELECT [nro_agente], [razon_social] FROM contri ORDER BY 1"_s))
        saved << r.at(0).toString() + u':' + r.at(1).toString();
    return saved;
}

// Another program with the same file open, holding a lock on it.
class OtherProgram {
  public:
    OtherProgram(const QString &path, const QString &hold) : db_(openConnection(path)) {
        if (hold == u"reading") {
            // A plain BEGIN takes no lock in SQLite; the SELECT takes the shared one, and the open
            // transaction keeps it after the statement has finished.
            db_->execScript(u"BEGIN; SELECT count(*) FROM contri;"_s);
        } else if (hold == u"browsing") {
            // One step leaves the statement unfinished, which keeps a read lock although no BEGIN
            // was issued.
            browse_.emplace(db_->prepare(u"SELECT [Codigo] FROM Actividades"_s));
            browse_->step();
        } else {
            // Any other hold value lands here. BEGIN IMMEDIATE claims the right to write at once,
            // and the DELETE is never committed, so the baseline agent stays visible to other
            // connections.
            db_->execScript(u"BEGIN IMMEDIATE; DELETE FROM contri;"_s);
        }
    }

    // Lets go of the file and then saves an agent of its own.
    void finishAndSave(const QString &number) {
        // The unfinished statement must go first, as it would keep its lock. ROLLBACK is guarded
        // because SQLite reports an error when no transaction is open, as in the browsing case.
        browse_.reset();
        if (!inAutocommit(*db_))
            db_->execScript(u"ROLLBACK;"_s);
        test::insertAgent(*db_, number);
    }

  private:
    std::unique_ptr<Database> db_;
    // Declared after db_ so that it is destroyed before it: the statement must not outlive its
    // connection.
    std::optional<Statement> browse_;
};

// Thrown to leave a unit early; being no Error, it shows that rollback does not depend on the type
// of exception.
struct Abandoned {};

} // namespace

class TestTransactions : public QObject {
    Q_OBJECT
  private slots:
    void aSaveBlockedByAnotherProgramFailsWhole_data() {
        QTest::addColumn<QString>("hold");
        QTest::newRow("read transaction") << u"reading"_s;
        QTest::newRow("statement mid-way") << u"browsing"_s;
        QTest::newRow("write transaction") << u"writing"_s;
    }

    void aSaveBlockedByAnotherProgramFailsWhole() {
        QFETCH(QString, hold);
        QTemporaryDir dir;
        const QString path = test::createTestDatabaseFile(dir);
        auto a = openConnection(path);
        test::insertAgent(*a, baseline);

        OtherProgram other(path, hold);
        // Every attempt fails while the lock lasts, not only the first one.
        for (const QString &number : {u"000100"_s, u"000101"_s}) {
            QCOMPARE(errorNumberOf([&] { save(*a, number); }), ErrorNumber::RecordLockedBusy);
            QVERIFY(inAutocommit(*a));
        }
        // Neither new agent is there, and nothing follows the colon for 000001, so the update
        // inside each failed save was undone as well.
        QCOMPARE(savedOn(path), QStringList{baseline + u':'});

        // Nothing of the failed saves holds the other program back.
        other.finishAndSave(u"999999"_s);
        save(*a, u"000200"_s);
        QVERIFY(inAutocommit(*a));
        // The successful save added 000200 and wrote that number into the baseline's razon_social,
        // while 999999 comes from the other program.
        QCOMPARE(savedOn(path), (QStringList{baseline + u":000200"_s, u"000200:"_s, u"999999:"_s}));
    }

    void unitsEndAsAWhole_data() {
        QTest::addColumn<QString>("inner"); // empty: no nested unit
        QTest::addColumn<QString>("outer");
        QTest::addColumn<QStringList>("saved");
        QTest::newRow("commit") << QString() << u"commit"_s << QStringList{u"000001:"_s};
        QTest::newRow("exception") << QString() << u"throw"_s << QStringList{};
        QTest::newRow("nested, both commit")
            << u"commit"_s << u"commit"_s << QStringList{u"000001:"_s, u"000002:"_s};
        QTest::newRow("nested exception, handled outside")
            << u"throw"_s << u"commit"_s << QStringList{u"000001:"_s};
        QTest::newRow("nested commits, outer exception")
            << u"commit"_s << u"throw"_s << QStringList{};
    }

    void unitsEndAsAWhole() {
        QFETCH(QString, inner);
        QFETCH(QString, outer);
        QFETCH(QStringList, saved);
        QTemporaryDir dir;
        const QString path = test::createTestDatabaseFile(dir);
        auto a = openConnection(path);

        try {
            Transaction unit(*a);
            test::insertAgent(*a, u"000001"_s);
            if (!inner.isEmpty()) {
                try {
                    Transaction nested(*a);
                    test::insertAgent(*a, u"000002"_s);
                    if (inner == u"throw")
                        throw Abandoned();
                    nested.commit();
                } catch (const Abandoned &) {
                }
                // Saved only with the outermost unit.
                QVERIFY(!inAutocommit(*a));
                // Even after the nested commit, a second connection must see nothing while the
                // outer unit is open.
                QCOMPARE(savedOn(path), QStringList{});
            }
            if (outer == u"throw")
                throw Abandoned();
            unit.commit();
        } catch (const Abandoned &) {
        }
        QVERIFY(inAutocommit(*a));
        QCOMPARE(savedOn(path), saved);

        // The next unit is outermost again: its commit reaches the file.
        Transaction next(*a);
        test::insertAgent(*a, u"000003"_s);
        next.commit();
        QVERIFY(inAutocommit(*a));
        // The list grows by the new agent: after a nested exception, for example, 000001 is
        // followed by 000003 and 000002 stays absent.
        QCOMPARE(savedOn(path), saved << u"000003:"_s);
    }

    void aUnitDoesNotBuildOnALeftoverTransaction() {
        QTemporaryDir dir;
        const QString path = test::createTestDatabaseFile(dir);
        auto a = openConnection(path);
        // This BEGIN bypasses Transaction and leaves a transaction open with an uncommitted row in
        // it.
        a->execScript(u"BEGIN; INSERT INTO contri ([nro_agente]) VALUES ('000009');"_s);

        // The save must fail rather than join the open transaction, as its commit would then store
        // 000009 too. The leftover has to be rolled back as well, which the next two checks
        // confirm.
        QVERIFY(errorNumberOf([&] { save(*a, u"000001"_s); }) != 0);
        QVERIFY(inAutocommit(*a));
        QCOMPARE(savedOn(path), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestTransactions)
#include "tst_transactions.moc"
