// The server connection: the program's statements in the server's dialect,
// and what a lost or refused connection does.

#include "support/Fixtures.h"

#include "store/ServerDatabase.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace reten;

class TestServidor : public QObject {
    Q_OBJECT

  private slots:
    void translatesTheFilesDialect_data();
    void translatesTheFilesDialect();
    void tellsServerAddressesFromFiles_data();
    void tellsServerAddressesFromFiles();
    void anUnreachableServerIsAMessage();
    void aLostConnectionFailsTheStatementAndTheNextOneReconnects();
    void aConnectionLostInsideATransactionWritesNothing();
    void aFailedStatementInsideAUnitRollsBackOnlyThatUnit();
};

// Each row pairs a statement written for the file with the exact text expected for the server, so
// spacing and letter case count too.
void TestServidor::translatesTheFilesDialect_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("server");
    QTest::newRow("bracketed names fold to lower case")
        << u"SELECT [Nro Agente], [Año] FROM anexo1"_s
        << u"SELECT \"nro agente\", \"año\" FROM anexo1"_s;
    QTest::newRow("quoted names too")
        << u"SELECT \"Codigo\" FROM t"_s << u"SELECT \"codigo\" FROM t"_s;
    QTest::newRow("numbered marks")
        << u"WHERE a = ?1 AND b < ?12"_s << u"WHERE a = $1 AND b < $12"_s;
    // An unnumbered mark takes the number after the highest one used: with ?1 and ?2 present, the
    // bare ? becomes $3.
    QTest::newRow("plain marks follow the highest")
        << u"SET a = ?1, b = ?2 WHERE rowid = ?"_s << u"SET a = $1, b = $2 WHERE rowid = $3"_s;
    // Brackets, marks and double quotes inside a single-quoted literal are data and must come
    // through untouched, while the [z] after it is still translated.
    QTest::newRow("text between quotes is left alone")
        << u"SELECT '[x] ?1 \"y\"', [z]"_s << u"SELECT '[x] ?1 \"y\"', \"z\""_s;
    QTest::newRow("a quote inside a name is doubled")
        << u"SELECT [a\"b]"_s << u"SELECT \"a\"\"b\""_s;
    QTest::newRow("case-blind order becomes the Spanish one")
        << u"SELECT a FROM t ORDER BY [n] COLLATE NOCASE, rowid"_s
        << u"SELECT a FROM t ORDER BY \"n\" COLLATE reten_es NULLS FIRST, rowid NULLS FIRST"_s;
    // PostgreSQL by default sorts nulls after other values and SQLite sorts them before, so each
    // order term needs its own clause: NULLS FIRST when ascending, NULLS LAST after DESC. The
    // inner term ends at LIMIT, and the comma inside f(b, c) does not split that term in two.
    QTest::newRow("nulls first as in the file, in every order and subquery")
        << u"SELECT (SELECT n FROM m ORDER BY n.rowid LIMIT 1) FROM t ORDER BY [a] DESC, f(b, c)"_s
        << u"SELECT (SELECT n FROM m ORDER BY n.rowid NULLS FIRST LIMIT 1) FROM t ORDER BY \"a\" "
           "DESC NULLS LAST, f(b, c) NULLS FIRST"_s;
}

void TestServidor::translatesTheFilesDialect() {
    QFETCH(QString, file);
    QFETCH(QString, server);
    QCOMPARE(serverSql(file), server);
}

void TestServidor::tellsServerAddressesFromFiles_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("server");
    QTest::newRow("uri") << u"postgresql://servidor/agentes"_s << true;
    QTest::newRow("short uri") << u"postgres://servidor/agentes"_s << true;
    QTest::newRow("service") << u"service=agentes"_s << true;
    QTest::newRow("file") << u"/home/ana/RETEN.MDB"_s << false;
    // The scheme name alone is not enough: without the two slashes the text is taken as a file
    // name.
    QTest::newRow("relative file that looks odd") << u"postgresql:RETEN.MDB"_s << false;
}

void TestServidor::tellsServerAddressesFromFiles() {
    QFETCH(QString, place);
    QFETCH(bool, server);
    QCOMPARE(isServerAddress(place), server);
}

void TestServidor::anUnreachableServerIsAMessage() {
    QTemporaryDir dir;
    try {
        // A host that is an absolute path makes libpq look there for a Unix socket. The new
        // temporary folder holds none, so the attempt fails without touching the network, and
        // connect_timeout bounds the wait.
        ServerDatabase::connect(u"postgresql:///agentes?host="_s + dir.path() +
                                u"&connect_timeout=2"_s);
        QFAIL("connected to nothing");
    } catch (const Error &e) {
        QCOMPARE(e.number(), ErrorNumber::ServerUnreachable);
        QVERIFY(e.description().startsWith(
            u"No se pudo conectar con el servidor de la base de datos"_s));
    }
}

namespace {

// Ends the connection's session from the server's side, as a restarted or
// failed server would.
void dropSession(Database &db) {
    // The process number has to be asked through db itself, because pg_backend_pid answers for the
    // session that runs it; a second connection then ends that session.
    const qlonglong pid = db.queryOne(u"SELECT pg_backend_pid()"_s)->value(0).toLongLong();
    auto admin = ServerDatabase::connect(test::serverAddress(u"postgres"_s));
    admin->execute(u"SELECT pg_terminate_backend(?1)"_s, {pid});
}

// Gives null when the tests run against files, and callers must then skip. The temporary folder is
// deleted on return, so the database handed back cannot rely on anything in it.
std::unique_ptr<Database> serverDatabase() {
    if (!test::onServer())
        return nullptr;
    QTemporaryDir unused;
    return test::openTestDatabase(unused);
}

} // namespace

void TestServidor::aLostConnectionFailsTheStatementAndTheNextOneReconnects() {
    auto db = serverDatabase();
    if (!db)
        QSKIP("only against the server");
    // This insert runs outside any Transaction, so it is already stored when the session ends; the
    // single row found at the end shows that the new connection sees the same data.
    test::insertAgent(*db, u"011116"_s);
    dropSession(*db);
    try {
        db->query(u"SELECT [nro_agente] FROM contri"_s);
        QFAIL("the statement went through a dropped connection");
    } catch (const Error &e) {
        QCOMPARE(e.number(), ErrorNumber::ServerUnreachable);
        QVERIFY(e.description().contains(u"Se perdió la conexión"_s));
    }
    // The very statement that failed now succeeds on the same object, without an explicit
    // reconnect by the caller.
    QCOMPARE(db->query(u"SELECT [nro_agente] FROM contri"_s).size(), 1);
}

void TestServidor::aConnectionLostInsideATransactionWritesNothing() {
    auto db = serverDatabase();
    if (!db)
        QSKIP("only against the server");
    try {
        Transaction tx(*db);
        test::insertAgent(*db, u"011116"_s);
        dropSession(*db);
        // The error may come from this insert or from the commit, but must come before QFAIL. Had
        // the insert quietly reconnected, 022227 could be stored without 011116, leaving half a
        // unit.
        test::insertAgent(*db, u"022227"_s);
        tx.commit();
        QFAIL("a unit committed through a dropped connection");
    } catch (const Error &e) {
        QCOMPARE(e.number(), ErrorNumber::ServerUnreachable);
    }
    // Unwinding has destroyed tx by now, and the object must no longer count itself inside a
    // transaction, or later statements would be taken as part of a unit that is gone.
    QVERIFY(!db->inTransaction());
    QCOMPARE(db->query(u"SELECT [nro_agente] FROM contri"_s).size(), 0);
}

void TestServidor::aFailedStatementInsideAUnitRollsBackOnlyThatUnit() {
    auto db = serverDatabase();
    if (!db)
        QSKIP("only against the server");
    Transaction outer(*db);
    test::insertAgent(*db, u"011116"_s);
    try {
        Transaction inner(*db);
        test::insertAgent(*db, u"033338"_s);
        // PostgreSQL refuses further statements in a transaction after an error until it is rolled
        // back, at least to a savepoint. The outer unit can go on only if leaving the inner one
        // undoes its part, 033338 included.
        db->execute(u"SELECT * FROM no_such_table"_s);
        inner.commit();
    } catch (const Error &) {
    }
    test::insertAgent(*db, u"022227"_s);
    outer.commit();
    // The agents inserted before and after the failed inner unit are both stored; 033338 is not.
    QCOMPARE(db->query(u"SELECT [nro_agente] FROM contri ORDER BY 1"_s),
             (QVector<Row>{Row{u"011116"_s}, Row{u"022227"_s}}));
}

QTEST_GUILESS_MAIN(TestServidor)
#include "tst_servidor.moc"
