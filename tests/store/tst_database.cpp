/*
 * Exercises Database on real files in temporary folders: opening them, updating the previous
 * encryption format, refusing keys and contents that do not fit, and turning engine failures into
 * Error. The helpers at the top build a previous-format file through the engine's C interface and
 * reduce a whole database to text lines, so contents can be compared before and after an update.
 * Later tests cover the schema, the reference tables, transactions and the declaration read from
 * the stored rows. Each test builds its own files, so none depends on another having run.
 */
#include "store/Database.h"
#include "store/Declaration.h"
#include "store/ReferenceData.h"
#include "store/Schema.h"
#include "support/Fixtures.h"
#include "support/TestFiles.h"

#include <sqlite3.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {

// Every row of every table, in a form two files can be compared by.
QStringList dump(Database &db) {
    QStringList lines;
    // Tables go by name and rows by rowid, so the lines do not depend on the order in which the
    // tables were created.
    for (const Row &table :
         db.query(u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"_s)) {
        const QString name = table.at(0).toString();
        for (const Row &row : db.query(u"SELECT * FROM ["_s + name + u"] ORDER BY rowid"_s)) {
            QStringList values;
            // NULL is spelled out so that a null field and an empty text give different lines.
            for (const QVariant &v : row)
                values << (v.isNull() ? u"NULL"_s : v.toString());
            lines << name + u": "_s + values.join(u'|');
        }
    }
    return lines;
}

// Writes `target` as the previous engine version wrote its files, with the
// contents of the current-format file `source`.
void writePreviousFormatCopy(const QString &source, const QString &target) {
    // Goes to the engine directly, since the test needs a file in the previous format and Database
    // brings such files up to date when it opens them.
    sqlite3 *raw = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(target).constData(), &raw), SQLITE_OK);
    const QByteArray key = test::testKey.toUtf8();
    // The key has to be set before the first statement that touches the file.
    QCOMPARE(sqlite3_key(raw, key.constData(), int(key.size())), SQLITE_OK);
    // The compatibility setting applies to main only, so the attached source is still read with
    // the current defaults while sqlcipher_export writes its contents to main in the older format.
    // Path and key are pasted between single quotes and must contain none.
    const QByteArray sql = "PRAGMA cipher_compatibility = 3; ATTACH DATABASE '" +
                           QFile::encodeName(source) + "' AS fuente KEY '" + key +
                           "'; SELECT sqlcipher_export('main', 'fuente'); DETACH DATABASE fuente;";
    const int rc = sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr);
    // The message belongs to the connection, so it is copied before the close. The check comes
    // last because a failing QVERIFY2 returns at once and would skip the close.
    const QString message = QString::fromUtf8(sqlite3_errmsg(raw));
    sqlite3_close_v2(raw);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

// Gives the permission bits without the file type, and 0 for a missing file, which matches none of
// the modes tested. lstat looks at a link itself, not at its target.
mode_t modeOf(const QString &path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// dir/RETEN.MDB in the previous format with one agent (in the subfolder
// `sub` when given); its path.
QString previousFormatBase(const QTemporaryDir &dir, const QString &sub = {}) {
    // The current-format original is built in a folder of its own, so that only the
    // previous-format file appears in dir.
    QTemporaryDir work;
    {
        // The inner block closes this connection before the file is attached as the source of the
        // export.
        auto db = test::openTestDatabase(work);
        test::insertCompleteAgent(*db);
    }
    QDir(dir.path()).mkpath(sub.isEmpty() ? u"."_s : sub);
    const QString path = QDir(dir.filePath(sub)).filePath(u"RETEN.MDB"_s);
    writePreviousFormatCopy(work.filePath(u"RETEN.MDB"_s), path);
    return path;
}

} // namespace

// Qt Test runs each private slot as a test; one ending in _data supplies the rows for the slot of
// the same name. Where a call must throw, QFAIL follows it directly, so getting past the call
// fails the test.
class TestDatabase : public QObject {
    Q_OBJECT
  private slots:
    // Files written before the move to the current engine open, are brought
    // up to date in place with every row, and a copy of the old file stays.
    void previousFormatFileIsUpdatedKeepingACopy() {
        QTemporaryDir dir;
        QStringList before;
        const QString current = dir.filePath(u"actual.mdb"_s);
        {
            auto db = test::openTestDatabase(dir);
            test::insertCompleteAgent(*db);
            test::insertAnexo1(*db, u"011116"_s, {u"01"_s, u"1999"_s, qlonglong(50)});
            before = dump(*db);
        }
        // Moves the current file aside to free the name RETEN.MDB for its previous-format twin.
        QVERIFY(QFile::rename(dir.filePath(u"RETEN.MDB"_s), current));
        const QString path = dir.filePath(u"RETEN.MDB"_s);
        writePreviousFormatCopy(current, path);
        // The check accepts the old format and leaves it alone: the open further down still finds
        // something to update.
        QVERIFY(isProgramDatabase(path, test::testKey));

        try {
            Database::open(path, u"OTRA"_s);
            QFAIL("a wrong key opened the database");
        } catch (const Error &e) {
            QCOMPARE(e.number(), ErrorNumber::WrongPassword);
        }
        // The refused key must not have started the update, so no copy exists yet.
        QVERIFY(!QFile::exists(path + u".v3"_s));

        {
            auto db = Database::open(path, test::testKey);
            QCOMPARE(db->previousFormatCopy(), path + u".v3"_s);
            QCOMPARE(db->formatUpdateNotice(),
                     u"El archivo RETEN.MDB se actualizó al formato de cifrado actual. El archivo "
                     "anterior se conserva como RETEN.MDB.v3."_s);
            QCOMPARE(dump(*db), before);
        }
        // The first connection is closed by now. An empty previousFormatCopy() shows that this
        // open found a current file and updated nothing.
        auto again = Database::open(path, test::testKey);
        QVERIFY(again->previousFormatCopy().isEmpty());
        QCOMPARE(dump(*again), before);
        QVERIFY(isProgramDatabase(path + u".v3"_s, test::testKey));
    }

    // Where the format may not be updated (a network folder), a file in the
    // previous format is refused with the reason and left as it was.
    void formatUpdateRefused() {
        QTemporaryDir dir;
        const QString path = previousFormatBase(dir);
        const QByteArray before = test::readBytes(path);
        try {
            Database::open(path, test::testKey, false, Database::FormatUpdate::Refused);
            QFAIL("opened");
        } catch (const Error &e) {
            // The number is the same as for a damaged file, so only the description tells the user
            // that the format is the reason.
            QCOMPARE(e.number(), ErrorNumber::DamagedFile);
            QCOMPARE(e.description(),
                     u"El archivo RETEN.MDB está en el formato de cifrado anterior y no se "
                     "actualiza donde está; ábralo una vez con el programa desde un disco de "
                     "este equipo."_s);
        }
        QCOMPARE(test::readBytes(path), before);
        // No copy and no temporary file may appear either.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"RETEN.MDB"_s});
        // A current file opens as always.
        QTemporaryDir other;
        // The returned connection is dropped at once, which closes it; only the file is wanted.
        test::openTestDatabase(other);
        QVERIFY(Database::open(other.filePath(u"RETEN.MDB"_s), test::testKey, false,
                               Database::FormatUpdate::Refused));
    }

    // The updated file, and the copy kept of the old one, keep the file's
    // permissions whatever the umask.
    void formatUpdateKeepsTheMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("mask");
        // In each row the mask alone would give another mode. A file created with 0666 ends as
        // 0644 under 022, 0600 under 077 and 0664 under 002, so the right mode can only come from
        // the old file.
        QTest::newRow("0600 under 022") << 0600 << 022;
        QTest::newRow("0640 under 077") << 0640 << 077;
        QTest::newRow("0644 under 002") << 0644 << 002;
    }
    void formatUpdateKeepsTheMode() {
        QFETCH(int, mode);
        QFETCH(int, mask);
        QTemporaryDir dir;
        const QString path = previousFormatBase(dir);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        // The umask belongs to the whole process, so it is changed just for the open and put back
        // before the checks, which may return early.
        const mode_t old = ::umask(mode_t(mask));
        const auto db = Database::open(path, test::testKey);
        ::umask(old);
        // Proves that an update took place; without one the file would trivially keep its mode.
        QCOMPARE(db->previousFormatCopy(), path + u".v3"_s);
        QCOMPARE(modeOf(path), mode_t(mode));
        QCOMPARE(modeOf(path + u".v3"_s), mode_t(mode));
    }

    // An update interrupted (the process killed) leaves the engine's half
    // written file and the copy of the old one: the next open updates the
    // file all the same, without a second copy, and leaves nothing behind.
    void interruptedFormatUpdateIsDoneAgain() {
        QTemporaryDir dir;
        const QString path = previousFormatBase(dir);
        // An exact copy of the old file, as a run stopped after keeping it would leave. The update
        // has to recognise it by its contents and use it again.
        QVERIFY(QFile::copy(path, path + u".v3"_s));
        // Filler that is no database, so the test fails if the update tries to continue from this
        // file.
        QVERIFY(test::writeBytes(path + u"-migrated"_s, QByteArray(8192, 'x')));
        QVERIFY(test::writeBytes(path + u".v3.parcial-Ab12Cd"_s, test::readBytes(path).left(1024)));
        const QByteArray old = test::readBytes(path);
        try {
            const auto db = Database::open(path, test::testKey);
            QCOMPARE(db->previousFormatCopy(), path + u".v3"_s);
            QCOMPARE(db->queryOne(u"SELECT count(*) FROM contri"_s)->value(0).toInt(), 1);
        } catch (const Error &e) {
            // Reports the description of the Error, which would otherwise be lost if the exception
            // left the test.
            QFAIL(qPrintable(e.description()));
        }
        // Both leftovers are gone, and there is no RETEN.MDB.v3-2 beside the first copy.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 (QStringList{u"RETEN.MDB"_s, u"RETEN.MDB.v3"_s}));
        QCOMPARE(test::readBytes(path + u".v3"_s), old);

        // A copy kept earlier of other contents is no copy of this file.
        const QString other = previousFormatBase(dir, u"otra"_s);
        QVERIFY(QFile::remove(path + u".v3"_s));
        QVERIFY(QFile::rename(other, path + u".v3"_s));
        // The updated file has to go first: the export needs an empty target, and this one already
        // has tables in the current format.
        QVERIFY(QFile::remove(path));
        previousFormatBase(dir);
        const auto db = Database::open(path, test::testKey);
        // The name .v3 is taken by other contents, so the new copy gets the next free name and the
        // earlier file is not overwritten.
        QCOMPARE(db->previousFormatCopy(), path + u".v3-2"_s);
    }

    // The engine's own shell, from the same packages, reads the files the
    // program writes (support staff use it on a user's file).
    void engineShellOpensTheFileWithTheKey() {
        QTemporaryDir dir;
        const QString path = test::createTestDatabaseFile(dir);
        const QString shell = QStandardPaths::findExecutable(u"sqlcipher"_s);
        QVERIFY2(!shell.isEmpty(), "the sqlcipher shell is not installed");
        QProcess process;
        process.start(shell, {path});
        // The key must come before the query, or the shell could not read the table.
        process.write("PRAGMA key = '" + test::testKey.toUtf8() +
                      "';\nSELECT count(*) FROM Normas;\n");
        // End of input makes the shell finish; without it the wait below would run to its limit of
        // 30 seconds.
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        // Looks for a whole line "9", the number of rows in Normas, so other lines the shell
        // prints do not matter.
        QVERIFY2(process.readAllStandardOutput().split('\n').contains("9"),
                 process.readAllStandardError().constData());
    }

    void tablesKeepTheirFieldsInOrder() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        const struct {
            QString table;
            QStringList fields;
        } tables[] = {
            {u"contri"_s, schema::contriFields()},     {u"rubroII"_s, schema::rubroIIFields()},
            {u"rubroIII"_s, schema::rubroIIIFields()}, {u"rubroIV"_s, schema::rubroIVFields()},
            {u"anexo1"_s, schema::anexo1Fields()},
        };
        for (const auto &t : tables) {
            // Preparing is enough to learn the column names; the statement is never stepped, so
            // empty tables serve as well.
            Statement st = db->prepare(u"SELECT * FROM "_s + t.table);
            QStringList names;
            for (int i = 0; i < st.columnCount(); ++i)
                names << st.columnName(i);
            QCOMPARE(names, t.fields);
        }
        QCOMPARE(schema::contriFields().size(), 51);
        // The schema constants are positions in these lists, and rows are read by them. A field
        // moved in the table but not in the constants would make the code read its neighbour.
        QCOMPARE(schema::contriFields().at(schema::contri::cuit), u"cuit"_s);
        QCOMPARE(schema::anexo1Fields().at(schema::anexo1::Anio), u"Año"_s);
    }

    void namesMatchWithoutRegardToCase() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertCompleteAgent(*db);
        // SQLite ignores case for ASCII letters only. [año] finds the field Año because just the A
        // differs; [AÑO] would not match it.
        const auto row = db->queryOne(
            u"SELECT [NRO AGENTE], [año] FROM ANEXO1 WHERE [Nro agente] = ?1"_s, {u"011116"_s});
        QVERIFY(row);
        QCOMPARE(row->at(1).toString(), u"2000"_s);
    }

    void referenceTablesComeFilled() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        const struct {
            QString table;
            int rows;
        } expected[] = {{u"Sociedades"_s, 21},
                        {u"Normas"_s, 9},
                        {u"Actividades"_s, 958},
                        {u"facultades"_s, 10},
                        {u"NOMCAL"_s, 3608}};
        for (const auto &e : expected)
            QCOMPARE(db->queryOne(u"SELECT count(*) FROM "_s + e.table)->at(0).toInt(), e.rows);
        // The code is bound as text, which keeps its leading zero; as a number it would be 11111.
        QCOMPARE(db->queryOne(u"SELECT [Descripcion] FROM Actividades WHERE [Codigo] = ?1"_s,
                              {u"011111"_s})
                     ->at(0)
                     .toString(),
                 u"Cultivo de arroz"_s);
    }

    void refreshingReferenceTablesKeepsTheAgents() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertCompleteAgent(*db);
        // Leaves at most ten rows here and adds one unknown row to Sociedades below, so the
        // refresh has to restore what is missing and also remove what does not belong.
        db->execute(u"DELETE FROM NOMCAL WHERE rowid > 10"_s);
        db->execute(u"INSERT INTO Sociedades VALUES ('ZZ', 'VIEJA')"_s);
        replaceReferenceData(*db, QStringLiteral(RETEN_DATA_DIR));
        QCOMPARE(db->queryOne(u"SELECT count(*) FROM NOMCAL"_s)->at(0).toInt(), 3608);
        // 21 and not 22: the added ZZ row is gone, so the table was replaced and not merely topped
        // up.
        QCOMPARE(db->queryOne(u"SELECT count(*) FROM Sociedades"_s)->at(0).toInt(), 21);
        const auto d = loadDeclaration(*db, u"011116"_s);
        QVERIFY(d);
        QCOMPARE(d->anexo1.size(), 1);
        QCOMPARE(d->rubroIV.size(), 1);
    }

    void wrongKeyIsReportedAsWrongPassword() {
        QTemporaryDir dir;
        const QString path = test::createTestDatabaseFile(dir);
        try {
            // The error has to come from open() itself, before any query is run.
            Database::open(path, u"OTRA"_s);
            QFAIL("a wrong key opened the database");
        } catch (const Error &e) {
            QCOMPARE(e.number(), ErrorNumber::WrongPassword);
        }
    }

    // Files that are no database of the program are told apart from a wrong
    // key; engine failures reach the user in Spanish with the engine's words
    // in the detail.
    void damagedFilesAreNotAWrongKey_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("text") << QByteArray("Esto es un archivo de texto\n");
        // The text has 15 bytes and the appended zero makes the 16-byte header of an unencrypted
        // SQLite file; 1008 more zeros bring it to 1024. The zero is appended separately because a
        // C string would end at it.
        QTest::newRow("plain database header")
            << QByteArray("SQLite format 3").append('\0').append(QByteArray(1024 - 16, '\0'));
    }

    void damagedFilesAreNotAWrongKey() {
        QFETCH(QByteArray, contents);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"RETEN.MDB"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        // Closing writes out the buffered bytes, so that open() finds the whole contents on disk.
        file.close();
        try {
            Database::open(path, test::testKey);
            QFAIL("a damaged file opened");
        } catch (const Error &e) {
            QCOMPARE(e.number(), ErrorNumber::DamagedFile);
            QCOMPARE(e.description(),
                     u"El archivo RETEN.MDB está dañado o no es una base del programa"_s);
        }
    }

    void engineFailuresAreInSpanish() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        try {
            db->execute(u"SELECT * FROM tabla_que_no_existe"_s);
            QFAIL("the statement ran");
        } catch (const Error &e) {
            QCOMPARE(e.description(),
                     u"La base de datos no tiene la forma que el programa espera"_s);
            // The engine's own text names the missing table, which the message for the user leaves
            // out.
            QVERIFY(e.detail().contains(u"no such table: tabla_que_no_existe"_s));
        }
    }

    void fileShowsNoAgentDataWithoutTheKey() {
        QTemporaryDir dir;
        {
            // The block closes the connection before the raw bytes are read.
            auto db = test::openTestDatabase(dir);
            test::insertCompleteAgent(*db);
        }
        QFile file(dir.filePath(u"RETEN.MDB"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.contains("ESTRELLA"));
        // An unencrypted file would begin with these words, so their absence shows that the header
        // is encrypted too and not just the rows.
        QVERIFY(!bytes.contains("SQLite format"));
        QVERIFY(!bytes.contains("ACASSUSO"));
    }

    void duplicateAgentNumberIsADuplicateKey() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertAgent(*db, u"011116"_s);
        try {
            // The first insert must succeed and this one must fail; only the number is checked,
            // since callers can tell a duplicate from other failures by it.
            test::insertAgent(*db, u"011116"_s);
            QFAIL("duplicate accepted");
        } catch (const Error &e) {
            QCOMPARE(e.number(), ErrorNumber::DuplicateKey);
        }
    }

    void transactionRollsBackUnlessCommitted() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        {
            // Leaves the block without commit(), so the destructor has to undo the insert.
            Transaction tx(*db);
            test::insertAgent(*db, u"011116"_s);
        }
        QVERIFY(!db->exists(u"SELECT 1 FROM contri"_s));
        {
            Transaction tx(*db);
            // The same number goes in again without a duplicate key error, a second sign that the
            // first insert left nothing behind.
            test::insertAgent(*db, u"011116"_s);
            tx.commit();
        }
        QVERIFY(db->exists(u"SELECT 1 FROM contri"_s));
    }

    void declarationReadsChildRowsInStoredOrder() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertCompleteAgent(*db);
        // Stored second but with the earlier year, so the two orders differ: anexo1[0] is the line
        // of 2000, while anexo1ByYearAndCuota()[0] is that of 1999.
        test::insertAnexo1(*db, u"011116"_s, {u"01"_s, u"1999"_s, qlonglong(50)});
        const auto d = loadDeclaration(*db, u"011116"_s);
        QVERIFY(d);
        QCOMPARE(d->anexo1.size(), 2);
        QCOMPARE(d->anexo1[0].text(schema::anexo1::Anio), u"2000"_s);
        QCOMPARE(d->anexo1ByYearAndCuota()[0].text(schema::anexo1::Anio), u"1999"_s);
        QCOMPARE(d->anexo1[1].integer(schema::anexo1::ImpRetPerc), qint64(50));
        // The amount was not given on insert and has to read as absent, not as zero.
        QVERIFY(!d->anexo1[1].isPresent(schema::anexo1::ImpDepositado));
        QCOMPARE(d->normaOfRegime.value(0).toString(), u"RES 430/01"_s);
        QCOMPARE(d->legalFormDescription.toString(), u"SOCIEDAD ANONIMA"_s);
        // An agent that is not stored gives an empty result, not an error or a blank declaration.
        QVERIFY(!loadDeclaration(*db, u"999999"_s));
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
