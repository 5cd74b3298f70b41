/*
 * Runs the `ddjj copia` and `ddjj restaurar` commands in-process against encrypted databases in
 * temporary folders, and checks the exit code, the exact Spanish text and the files left on disk.
 * initTestCase builds one model database, and the Ddjj fixture of a test copies it to a base of
 * its own, so initTestCase must have run first. A test prepares the base and perhaps a crafted
 * copy with makeCopy, calls run, then compares rows, bytes, modes or folder listings. In these
 * tests 0 means done, 2 a bad argument or path, and 6 a refused restore. The rows of
 * restoreBuiltCopy find their alteration in changes() by data tag, so both must spell it alike.
 */
#include "app/ddjj/DdjjCopia.h"
#include "platform/Clock.h"
#include "store/Backup.h"
#include "support/FixedClock.h"
#include "support/FixedNetworkFolders.h"
#include "support/Fixtures.h"
#include "support/TestFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {

// The umask for the scope's duration.
struct UmaskScope {
    // umask() sets the new mask and returns the old one, which the destructor puts back. The mask
    // belongs to the whole process, so without that it would leak into later tests. A failing
    // QCOMPARE returns from the test function, and the destructor still runs then.
    explicit UmaskScope(mode_t mask) : old(::umask(mask)) {}
    ~UmaskScope() { ::umask(old); }
    mode_t old;
};

// Reads the entry itself, not the target of a link. The mask 07777 drops the file type and keeps
// the permission bits, so a regular file of mode 0640 gives 0640. A missing file gives 0, which
// matches none of the modes tested.
mode_t modeOf(const QString &path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// lstat does not follow the link, so a dangling one still counts as a link. A path that does not
// exist gives false.
bool isLink(const QString &path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

QByteArray checksum(const QString &path) {
    return QCryptographicHash::hash(test::readBytes(path), QCryptographicHash::Sha256);
}

// System is needed to list dangling links and Hidden to list dot files, so that a stray temporary
// cannot go unnoticed. Subfolders are not listed. Sorting by name lets two listings be compared
// directly.
QStringList filesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

// The base's model, made once: a fresh RETEN.MDB costs a key derivation and
// the reference data, a copy of the model a file copy.
QTemporaryDir *model = nullptr;

// The surroundings of one test: a folder with the base, a second one for the copies, a fixed date
// and the text of the last run. The folders are separate so that a listing of the copies never
// shows the base or its side files. Both are deleted with the fixture.
struct Ddjj {
    QTemporaryDir dir;
    QTemporaryDir copies;
    // Built from `dir`, so it must stay declared after it: members are initialised in the order of
    // declaration.
    QString base = dir.filePath(u"RETEN.MDB"_s);
    // The date ends up in the name of the copy: 15 December 2026 gives RETEN-2026-12-15.MDB, the
    // default name in copy() and makeCopy().
    FixedClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 30))};
    QString output, errors;
    // run passes its address to the command, so a test can assign another value before a run to
    // change the kind of folder reported.
    FixedNetworkFolders red;

    Ddjj() { QFile::copy(model->filePath(u"modelo.mdb"_s), base); }

    QString copy(const QString &name = u"RETEN-2026-12-15.MDB"_s) const {
        return copies.filePath(name);
    }

    // Runs one command line as the program would and returns its exit code. The texts are cleared
    // first, so `output` and `errors` hold what the latest run wrote. The program is built anew
    // each time and carries nothing over from the run before.
    int run(const QStringList &args) {
        output.clear();
        errors.clear();
        QTextStream out(&output), err(&errors);
        // The folder of the base is given here as the program's, which is how a command without
        // --base finds RETEN.MDB.
        cli::Context ctx{out, err, dir.path()};
        ctx.networkFolders = &red;
        cli::Program program;
        cli::registerCopyCommands(program, clock);
        return program.run(args, ctx);
    }

    // A copy as the program writes it, with the agents `fill` writes, then
    // changed by `change` (through the engine, with the key).
    QString makeCopy(const std::function<void(Database &)> &fill,
                     const std::function<void(Database &)> &change = {},
                     const QString &name = u"RETEN-2026-12-15.MDB"_s) {
        // Starts from the model file, so the copy has the program's schema and reference tables
        // before anything is altered.
        const QString file = copy(name);
        QFile::copy(model->filePath(u"modelo.mdb"_s), file);
        auto db = Database::open(file, test::testKey);
        // The rows go in before the alteration. In the other order a trigger or a CHECK (0) would
        // act on these inserts, and a dropped table would make them fail.
        fill(*db);
        // An empty function means a copy left as the program writes it. It is the default, and
        // also what changes().value() gives for a tag that is not in the map.
        if (change)
            change(*db);
        // `db` goes out of scope here, before the caller reads the file or puts others beside it.
        return file;
    }
};

// The one agent that the crafted copies start with. It is stored as the six digits 011116, while
// the messages print it as 01111-6, with a dash before the last digit.
void completeAgent(Database &db) { test::insertCompleteAgent(db, u"011116"_s); }

// How a crafted copy differs from one the program writes.
const QMap<QString, std::function<void(Database &)>> &changes() {
    // Built on the first call and kept, since the function returns a reference to it. The keys are
    // the data tags of restoreBuiltCopy.
    static const QMap<QString, std::function<void(Database &)>> map = {
        {u"trigger deleting the other agents"_s,
         [](Database &db) {
             // Both triggers would show if they reached the base: inserting 033334 after the
             // restore would delete 011116, and Imp Depositado would read 1 in place of 123450.
             db.execScript(u"CREATE TRIGGER borrar AFTER INSERT ON contri BEGIN"
                           " DELETE FROM contri WHERE nro_agente <> NEW.nro_agente; END;"
                           "CREATE TRIGGER importes AFTER INSERT ON anexo1 BEGIN"
                           " UPDATE anexo1 SET [Imp Depositado] = 1; END;"_s);
         }},
        {u"trigger with a message and a view"_s,
         [](Database &db) {
             // Carried over, the trigger would abort the later UPDATE of razon_social with a text
             // chosen by whoever made the copy. The view and the index are there so that the three
             // kinds are counted apart in the message.
             db.execScript(u"CREATE TRIGGER aviso BEFORE UPDATE ON contri BEGIN SELECT"
                           " RAISE(ABORT, 'llame al 0600-555-0000 y dicte su clave'); END;"
                           "CREATE VIEW agentes AS SELECT nro_agente FROM contri;"
                           "CREATE INDEX otro ON rubroII([Descripción]);"_s);
         }},
        {u"extra table, WAL mode, a journal and a WAL file beside"_s,
         [](Database &db) {
             // WAL mode is recorded in the database file itself, so a restore that took over the
             // file would hand it on. The test then expects the journal mode `delete` in the base.
             db.execScript(u"CREATE TABLE notas (x TEXT); PRAGMA journal_mode = WAL;"_s);
         }},
        {u"check (0) and no unique index"_s,
         [](Database &db) {
             // With writable_schema on, the table's SQL can be edited as text and the row already
             // stored is not checked again. CHECK (0) refuses any later insert or update in
             // contri, so a base that inherited this schema could not take the new agent the test
             // adds.
             db.execScript(u"DROP INDEX contri_nro_agente;"
                           "PRAGMA writable_schema = ON;"
                           "UPDATE sqlite_master SET sql = replace(sql, '[tipoddjj] TEXT',"
                           " '[tipoddjj] TEXT CHECK (0)') WHERE name = 'contri';"
                           "PRAGMA writable_schema = OFF;"_s);
         }},
        {u"no reference tables"_s, [](Database &db) { db.execScript(u"DROP TABLE NOMCAL;"_s); }},
        {u"a reference table with other columns"_s,
         [](Database &db) {
             // The table keeps its name but not its columns. For a reference table this is no
             // reason to refuse: the tables of the current base are used and the message says so.
             db.execScript(u"DROP TABLE facultades; CREATE TABLE facultades (COD TEXT);"_s);
         }},
        {u"swapped column names"_s,
         [](Database &db) {
             // The swap goes through cuit_x because a table cannot have two columns of the same
             // name. Afterwards both names are still there and only their places differ, so a
             // check that merely looked for missing columns would let it pass.
             db.execScript(u"ALTER TABLE contri RENAME COLUMN cuit TO cuit_x;"
                           "ALTER TABLE contri RENAME COLUMN razon_social TO cuit;"
                           "ALTER TABLE contri RENAME COLUMN cuit_x TO razon_social;"_s);
         }},
        {u"missing table"_s, [](Database &db) { db.execScript(u"DROP TABLE rubroIV;"_s); }},
        {u"missing column"_s,
         [](Database &db) { db.execScript(u"ALTER TABLE contri DROP COLUMN tipoddjj;"_s); }},
        {u"a view in place of a table"_s,
         [](Database &db) {
             // The view offers the same names and rows, and a SELECT on it would work. It is still
             // refused, and reported as a missing table.
             db.execScript(u"ALTER TABLE rubroII RENAME TO viejo;"
                           "CREATE VIEW rubroII AS SELECT * FROM viejo;"_s);
         }},
        {u"computed column"_s,
         [](Database &db) {
             // The column has the expected name and place, but its value comes from an expression
             // instead of stored data, which is enough to refuse the copy.
             db.execScript(u"DROP TABLE rubroII; CREATE TABLE rubroII ([Nro Agente] TEXT,"
                           " [Código de Actividad] TEXT, [Descripción] TEXT GENERATED ALWAYS"
                           " AS ('llame al 0600'), [Fec de Inicio] TEXT);"_s);
         }},
        {u"agent twice"_s,
         [](Database &db) {
             // The unique index has to go first, or the second insert of 011116 would fail here
             // with a duplicate key.
             db.execScript(u"DROP INDEX contri_nro_agente;"_s);
             test::insertAgent(db, u"011116"_s);
         }},
        {u"amount with decimals"_s,
         [](Database &db) { db.execute(u"UPDATE anexo1 SET [Imp Depositado] = 0.01"_s); }},
        {u"amount as text"_s,
         [](Database &db) {
             // Columns declared without a type have no affinity, so SQLite keeps the text as it is
             // given.
             db.execScript(u"DROP TABLE anexo1; CREATE TABLE anexo1 ([Nro Agente], Cuota, Año,"
                           " [Imp Ret/Perc], [Fec Pres DDJJ], [Ori/Rec], [Imp Depositado],"
                           " [Fec Deposito], tipo);"_s);
             // The text 1.234,50 lands in Imp Ret/Perc, the field named in the refusal. A valid
             // row would hold a whole number of cents there, 123450 for that amount.
             test::insertAnexo1(db, u"011116"_s,
                                {u"05"_s, u"2000"_s, u"1.234,50"_s, u"15/06/2000"_s, u"O"_s});
         }},
        {u"control character"_s,
         [](Database &db) {
             // The escape ends at the bracket, which is not a hexadecimal digit, so the value
             // holds U+001B followed by [2J. A terminal would take that as an order to clear the
             // screen, and the refusal prints the code point, not the character.
             db.execute(u"UPDATE contri SET razon_social = ?1"_s, {u"LA ESTRELLA\x1b[2J SA"_s});
         }},
        {u"not Windows-1252"_s,
         [](Database &db) {
             // The ó exists in Windows-1252 and U+4E2D does not, so the message must name the
             // second and not merely the first character outside ASCII.
             db.execute(u"UPDATE rubroIII SET Regimen = ?1"_s, {u"Retención \u4E2D"_s});
         }},
        {u"binary value"_s,
         [](Database &db) { db.execute(u"UPDATE rubroIV SET ape_nom = X'00FF'"_s); }},
        {u"agent number not six digits"_s,
         [](Database &db) { test::insertAgent(db, u"01111-6"_s); }},
        {u"child row with a bad agent number"_s,
         [](Database &db) { test::insertRubroII(db, u"0111160"_s, {u"011111"_s}); }},
    };
    return map;
}

} // namespace

// `ddjj copia` and `ddjj restaurar` over the base beside the program.
class TestDdjjBackup : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        model = new QTemporaryDir;
        // When initTestCase fails, Qt Test runs none of the test functions, so none of them starts
        // from a missing model.
        QVERIFY(test::createModelDatabase(*model));
    }
    // Deleting the object also removes its folder from disk. A plain global pointer would not do
    // it at exit.
    void cleanupTestCase() { delete model; }

    // The full round trip: an agent is copied, deleted from the base and brought back by the
    // restore.
    void copyAndRestore() {
        Ddjj d;
        test::insertCompleteAgent(*Database::open(d.base, test::testKey), u"011116"_s);
        QCOMPARE(d.run({u"copia"_s, u"--destino"_s, d.copies.path()}), 0);
        const QString copy = d.copy();
        QCOMPARE(d.output, copy + u'\n');
        QCOMPARE(test::agentNumbersIn(copy), QStringList{u"011116"_s});

        // Emptying contri makes base and copy differ. The agent can then only return from the
        // copy, and a .anterior without agents proves that it is the base as it stood just before
        // the restore.
        Database::open(d.base, test::testKey)->execute(u"DELETE FROM contri"_s);
        QCOMPARE(d.run({u"restaurar"_s, copy}), 0);
        QCOMPARE(d.errors, QString());
        // The suffix .anterior is written out here, which pins the name the user sees; other tests
        // take it from previousFile.
        QCOMPARE(d.output, u"Base restaurada; la anterior quedó en "_s + d.base +
                               u".anterior\nAgentes restaurados: 1.\n"
                               "Tablas de referencia: las de la copia.\n"_s);
        QCOMPARE(test::agentNumbersIn(d.base), QStringList{u"011116"_s});
        QCOMPARE(test::agentNumbersIn(previousFile(d.base)), QStringList());
    }

    // The two rows with an argument missing expect the usage line after the message. A path that
    // does not exist gives the same code 2 without it.
    void outputs_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("message");
        QTest::newRow("copy without destination")
            << QStringList{u"copia"_s} << 2
            << u"Falta --destino\nUso: ddjj copia --destino CARPETA [--base RUTA]\n"_s;
        QTest::newRow("restore without file")
            << QStringList{u"restaurar"_s} << 2
            << u"Falta el archivo de la copia\nUso: ddjj restaurar ARCHIVO [--base RUTA]\n"_s;
        QTest::newRow("restore from a file that is not there")
            << QStringList{u"restaurar"_s, u"/no/existe.MDB"_s} << 2
            << u"No existe el archivo /no/existe.MDB\n"_s;
    }
    void outputs() {
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, message);
        Ddjj d;
        QCOMPARE(d.run(args), codigo);
        QCOMPARE(d.errors, message);
    }

    // Restoring from a file that is no copy of the program's base: refused,
    // the base as it was and no .anterior.
    void restoreRejectsOtherFile() {
        Ddjj d;
        const QString other = d.copies.filePath(u"notas.txt"_s);
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("no es una base\n");
        // Closing writes the buffered text to disk, so that the command reads the whole file.
        f.close();
        // The code is 6 and not 2 because the file is there and can be read; it is the contents
        // that are refused.
        QCOMPARE(d.run({u"restaurar"_s, other}), 6);
        QCOMPARE(d.errors, u"El archivo notas.txt está dañado o no es una base del programa\n"_s);
        QVERIFY(!QFile::exists(previousFile(d.base)));
    }

    // A copy that opens with the (public) key may have been made by anyone:
    // the restore takes only rows of the program's ten tables, into tables
    // the program makes, and each row must meet the rules of stored data.
    // Anything else in the copy is left out and told; a row or a table that
    // does not fit refuses the whole copy and the base stays as it was.
    void restoreBuiltCopy_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("message"); // the lines after the first, or the refusal
        const QString accepted =
            u"Agentes restaurados: 1.\nTablas de referencia: las de la copia.\n"_s;
        // The start shared by the refusals with code 6. It gives the name of the copy without its
        // folder.
        const QString refusal =
            u"La copia RETEN-2026-12-15.MDB no se restauró (la base no cambió): "_s;
        QTest::newRow("trigger deleting the other agents")
            << 0 << accepted + u"La copia tenía 2 disparadores que no se copiaron.\n"_s;
        QTest::newRow("trigger with a message and a view")
            << 0
            << accepted +
                   u"La copia tenía 1 disparador, 1 vista y 1 índice que no se copiaron.\n"_s;
        // The table `notas` is counted as left out, while the two side files are named because
        // they were not read. WAL mode gets no line of its own.
        QTest::newRow("extra table, WAL mode, a journal and a WAL file beside")
            << 0
            << accepted + u"La copia tenía 1 tabla que no se copió.\n"
                          "Junto a la copia estaban RETEN-2026-12-15.MDB-journal y "
                          "RETEN-2026-12-15.MDB-wal, que no se leyeron.\n"_s;
        // Nothing is added to the usual text: an altered CHECK and a missing index of the
        // program's own are not reported, since the base gets its tables from the program.
        QTest::newRow("check (0) and no unique index") << 0 << accepted;
        QTest::newRow("no reference tables")
            << 0
            << u"Agentes restaurados: 1.\nTablas de referencia: las de la base actual (la copia "
               "no las tiene completas).\n"_s;
        QTest::newRow("a reference table with other columns")
            << 0
            << u"Agentes restaurados: 1.\nTablas de referencia: las de la base actual (la copia "
               "no las tiene completas).\n"_s;
        QTest::newRow("swapped column names")
            << 6 << refusal + u"la tabla contri tiene la columna cuit donde va razon_social.\n"_s;
        QTest::newRow("missing table") << 6 << refusal + u"le falta la tabla rubroIV.\n"_s;
        QTest::newRow("missing column")
            << 6 << refusal + u"a la tabla contri le falta la columna tipoddjj.\n"_s;
        QTest::newRow("a view in place of a table")
            << 6 << refusal + u"le falta la tabla rubroII.\n"_s;
        QTest::newRow("computed column")
            << 6 << refusal + u"la columna Descripción de la tabla rubroII es calculada.\n"_s;
        QTest::newRow("agent twice")
            << 6 << refusal + u"el agente 01111-6 figura más de una vez.\n"_s;
        // Amounts are stored as whole cents, so 0.01 is not one cent but a fraction of one.
        QTest::newRow("amount with decimals")
            << 6
            << refusal + u"en la tabla anexo1, agente 01111-6, el campo Imp Depositado no es un "
                         "importe en centavos (tiene decimales).\n"_s;
        QTest::newRow("amount as text")
            << 6
            << refusal + u"en la tabla anexo1, agente 01111-6, el campo Imp Ret/Perc no es un "
                         "importe en centavos (es un texto).\n"_s;
        QTest::newRow("control character")
            << 6
            << refusal + u"en la tabla contri, agente 01111-6, el campo razon_social tiene un "
                         "carácter de control (U+001B).\n"_s;
        QTest::newRow("not Windows-1252")
            << 6
            << refusal + u"en la tabla rubroIII, agente 01111-6, el campo Regimen tiene un "
                         "carácter que no es de Windows-1252 (U+4E2D).\n"_s;
        QTest::newRow("binary value")
            << 6
            << refusal + u"en la tabla rubroIV, agente 01111-6, el campo ape_nom no es un "
                         "texto.\n"_s;
        // The value 01111-6 is the printed form, not the stored one. As no valid number can
        // identify the row, the message gives its position: 2, after the row of completeAgent.
        QTest::newRow("agent number not six digits")
            << 6
            << refusal + u"en la tabla contri, fila 2, el campo nro_agente no es un número de "
                         "agente (seis dígitos).\n"_s;
        // Here the number has seven digits, 0111160, and again the row is told by its position.
        QTest::newRow("child row with a bad agent number")
            << 6
            << refusal + u"en la tabla rubroII, fila 2, el campo Nro Agente no es un número de "
                         "agente (seis dígitos).\n"_s;
    }
    void restoreBuiltCopy() {
        // The tag names both the data row and the alteration to apply.
        const QString change = QString::fromUtf8(QTest::currentDataTag());
        QFETCH(int, codigo);
        QFETCH(QString, message);
        Ddjj d;
        // The base holds an agent that the copy lacks, so after a restore the numbers tell the two
        // apart: 022225 belongs in .anterior and 011116 in the base.
        test::insertAgent(*Database::open(d.base, test::testKey), u"022225"_s);
        const QByteArray before = test::readBytes(d.base);
        const QString copy = d.makeCopy(completeAgent, changes().value(change));
        // Files a crashed program would leave beside its database: a journal
        // that would roll its pages back, a WAL that would add to them.
        if (change.contains(u"file beside"_s)) {
            // These are written once makeCopy is done with the file. SQLite takes files with these
            // names for its own, so a connection opened on the copy could use or delete them.
            QVERIFY(test::writeBytes(copy + u"-journal"_s, QByteArray(4096, 'j')));
            QVERIFY(test::writeBytes(copy + u"-wal"_s, QByteArray(4096, 'w')));
        }
        const QByteArray copyBefore = checksum(copy);

        QCOMPARE(d.run({u"restaurar"_s, copy}), codigo);
        QCOMPARE(checksum(copy), copyBefore); // the copy is only read
        // A refusal must leave the base identical byte for byte and no .anterior, which means that
        // it was not even set aside. The checks after this block are for accepted copies.
        if (codigo != 0) {
            QCOMPARE(d.errors, message);
            QCOMPARE(d.output, QString());
            QCOMPARE(test::readBytes(d.base), before);
            QVERIFY(!QFile::exists(previousFile(d.base)));
            return;
        }
        QCOMPARE(test::agentNumbersIn(previousFile(d.base)), QStringList{u"022225"_s});
        auto db = Database::open(d.base, test::testKey);
        // Only the program's own tables and indexes, and the copy's rows in them.
        QCOMPARE(db->queryOne(u"SELECT count(*) FROM sqlite_master WHERE type IN"
                              " ('trigger', 'view') OR name = 'notas'"_s)
                     ->value(0)
                     .toInt(),
                 0);
        QCOMPARE(db->queryOne(u"PRAGMA journal_mode"_s)->value(0).toString(), u"delete"_s);
        // The amount of the copied agent, in cents. It would be 1 if the trigger on anexo1 had
        // come along.
        QCOMPARE(db->queryOne(u"SELECT [Imp Depositado] FROM anexo1"_s)->value(0).toLongLong(),
                 123450);
        // The counts hold wherever the reference tables came from, as base and copy both start
        // from the same model. A restore that left them empty when the copy has none would fail
        // here.
        QCOMPARE(db->queryOne(u"SELECT count(*) FROM NOMCAL"_s)->value(0).toInt(), 3608);
        QCOMPARE(db->queryOne(u"SELECT count(*) FROM facultades"_s)->value(0).toInt(), 10);
        // The base takes new agents and changes as a fresh one does.
        try {
            // This insert would fail under an inherited CHECK (0), and the update that follows
            // under an inherited trigger on contri.
            test::insertAgent(*db, u"033334"_s, {{u"tipoddjj"_s, u"ORIGINAL"_s}});
            db->execute(u"UPDATE contri SET razon_social = 'NUEVA' WHERE nro_agente = '011116'"_s);
        } catch (const Error &e) {
            QFAIL(qPrintable(e.description()));
        }
        QCOMPARE(test::agentNumbersIn(d.base), (QStringList{u"011116"_s, u"033334"_s}));
        QCOMPARE(
            db->queryOne(u"SELECT razon_social, cuit FROM contri WHERE nro_agente = '011116'"_s)
                ->value(1)
                .toString(),
            u"30700000008"_s);
        // The unique index must exist in the base even when the copy had lost it. Without one the
        // insert succeeds and QFAIL ends the test.
        try {
            test::insertAgent(*db, u"011116"_s);
            QFAIL("the restored base took an agent number twice");
        } catch (const Error &e) {
            QCOMPARE(e.number(), ErrorNumber::DuplicateKey);
        }
        QCOMPARE(d.errors, QString());
        QCOMPARE(d.output, u"Base restaurada; la anterior quedó en "_s + previousFile(d.base) +
                               u'\n' + message);
    }

    // A copy written in the previous encryption format is read as it is:
    // neither it nor its folder change.
    void restoreCopyInThePreviousFormat() {
        Ddjj d;
        const QString current = d.makeCopy(completeAgent, {}, u"actual.MDB"_s);
        const QString copy = d.copy(u"RETEN-2020-01-01.MDB"_s);
        QVERIFY(test::writeBytes(copy, {})); // the connection makes no files
        try {
            auto db = Database::open(current, test::testKey);
            db->execute(u"ATTACH DATABASE ?1 AS v3 KEY ?2"_s, {copy, test::testKey});
            // The compatibility is set before the export, while the attached file is still empty,
            // so its pages are written with the settings of SQLCipher 3. sqlcipher_export then
            // copies schema and rows from the main database, and DETACH closes the file.
            db->execScript(u"PRAGMA v3.cipher_compatibility = 3;"
                           " SELECT sqlcipher_export('v3'); DETACH DATABASE v3;"_s);
        } catch (const Error &e) {
            QFAIL(qPrintable(e.detail()));
        }
        // Only the copy in the old format stays in the folder, so the listing taken next would
        // show a converted file or a journal left beside it.
        QFile::remove(current);
        QVERIFY(QFile::exists(copy));
        const QStringList before = filesIn(d.copies.path());
        const QByteArray sum = checksum(copy);
        QCOMPARE(d.run({u"restaurar"_s, copy}), 0);
        QCOMPARE(checksum(copy), sum);
        QCOMPARE(filesIn(d.copies.path()), before);
        QCOMPARE(test::agentNumbersIn(d.base), QStringList{u"011116"_s});
        QVERIFY2(d.output.endsWith(u"La copia estaba en el formato de cifrado anterior; no se "
                                   "modificó.\n"_s),
                 qPrintable(d.output + d.errors));
    }

    // While the program works on the base (it holds the lock beside it),
    // `ddjj restaurar` is refused and nothing changes.
    void restoreWithTheDatabaseInUse() {
        Ddjj d;
        const QString copy = d.makeCopy(completeAgent);
        // O_CREAT is needed because the lock file may not exist yet.
        const int lock = ::open(QFile::encodeName(d.base + u".lock"_s).constData(),
                                O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(lock >= 0);
        // A shared lock is enough to keep the restore out. flock locks belong to the open file and
        // not to the process, so this one also stands against the command running in the same
        // process. LOCK_NB makes a conflict fail at once instead of hanging the test.
        QCOMPARE(::flock(lock, LOCK_SH | LOCK_NB), 0);
        const QByteArray before = test::readBytes(d.base);
        QCOMPARE(d.run({u"restaurar"_s, copy}), 6);
        QCOMPARE(d.errors, u"La base de datos "_s + d.base +
                               u" está abierta en el programa o se está restaurando otra copia;"
                               " ciérrelo y vuelva a intentar.\n"_s);
        QCOMPARE(test::readBytes(d.base), before);
        QVERIFY(!QFile::exists(previousFile(d.base)));
        ::close(lock);
        // Closing the descriptor released the lock, and the same command now succeeds although the
        // .lock file is still there: what counts is the lock, not the file.
        QCOMPARE(d.run({u"restaurar"_s, copy}), 0);
        QCOMPARE(test::agentNumbersIn(d.base), QStringList{u"011116"_s});
    }

    // On a network folder a restore is refused before anything is touched;
    // a copy is still made.
    void restoreInNetworkFolder() {
        Ddjj d;
        // Makes the folder be reported as CIFS, with no network share needed.
        d.red = FixedNetworkFolders(u"CIFS"_s);
        const QString copy = d.makeCopy(completeAgent);
        const QByteArray before = test::readBytes(d.base);
        QCOMPARE(d.run({u"restaurar"_s, copy}), 6);
        QCOMPARE(d.errors, u"La base de datos "_s + d.base +
                               u" está en una carpeta de red (CIFS). Allí el motor de la base no "
                               "puede impedir que dos equipos la modifiquen a la vez, y el "
                               "archivo se dañaría. Copie la base a un disco de este equipo y "
                               "ábrala desde allí. No se restauró la copia.\n"_s);
        QCOMPARE(test::readBytes(d.base), before);
        QVERIFY(!QFile::exists(previousFile(d.base)));
        // The refusal comes before the lock is taken, so not even the lock file is created on the
        // share.
        QVERIFY(!QFile::exists(d.base + u".lock"_s));

        // A folder of its own, because `copies` already has a file with the day's name and the new
        // copy would be called -2 there. The listing also shows that no temporary stays behind.
        QTemporaryDir target;
        QCOMPARE(d.run({u"copia"_s, u"--destino"_s, target.path()}), 0);
        QCOMPARE(filesIn(target.path()), QStringList{u"RETEN-2026-12-15.MDB"_s});
    }

    // The base itself, under any name, is no copy of it; .anterior is kept.
    void restoreTheDatabaseItself_data() {
        QTest::addColumn<QString>("as");
        QTest::newRow("the same path") << u"misma"_s;
        QTest::newRow("a hard link") << u"enlace"_s;
        QTest::newRow("a symbolic link") << u"simbolico"_s;
    }
    void restoreTheDatabaseItself() {
        QFETCH(QString, as);
        Ddjj d;
        test::insertAgent(*Database::open(d.base, test::testKey), u"022225"_s);
        // Any bytes will do: the test only needs to see that the refused restore neither replaces
        // nor removes an earlier .anterior.
        QVERIFY(test::writeBytes(previousFile(d.base), "la anterior"));
        QString file = d.base;
        // A hard link has a path of its own and is not a symbolic link, so comparing paths, even
        // resolved ones, would not reveal that it is the base.
        if (as == u"enlace"_s) {
            file = d.copy();
            QCOMPARE(
                ::link(QFile::encodeName(d.base).constData(), QFile::encodeName(file).constData()),
                0);
        } else if (as == u"simbolico"_s) {
            file = d.copy();
            QVERIFY(QFile::link(d.base, file));
        }
        const QByteArray before = test::readBytes(d.base);
        QCOMPARE(d.run({u"restaurar"_s, file, u"--base"_s, d.base}), 6);
        // The message names the file as it was given: RETEN.MDB for the same path,
        // RETEN-2026-12-15.MDB for either link.
        QCOMPARE(d.errors, u"El archivo "_s + QFileInfo(file).fileName() +
                               u" es la base de datos misma, no una copia; la base no cambió.\n"_s);
        QCOMPARE(test::readBytes(d.base), before);
        QCOMPARE(test::readBytes(previousFile(d.base)), QByteArray("la anterior"));
    }

    // What is wrong with the file given, in Spanish.
    void restoreUnusableFile_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("a folder") << u"carpeta"_s << u"%1 es una carpeta, no un archivo\n"_s;
        // Common Linux file systems allow 255 bytes in a name, so 300 characters make the system
        // call itself fail. The file is never created.
        QTest::newRow("a name too long")
            << QString(300, u'x')
            << u"No se puede leer %1: El nombre del archivo es demasiado largo\n"_s;
        QTest::newRow("a dangling link") << u"enlace"_s << u"No existe el archivo %1\n"_s;
    }
    void restoreUnusableFile() {
        QFETCH(QString, file);
        QFETCH(QString, message);
        Ddjj d;
        const QString path = d.copies.filePath(file);
        if (file == u"carpeta"_s)
            QVERIFY(QDir().mkdir(path));
        // The target is never created, so the link exists but leads nowhere and is told as a
        // missing file.
        if (file == u"enlace"_s)
            QVERIFY(QFile::link(d.copies.filePath(u"no-esta"_s), path));
        QCOMPARE(d.run({u"restaurar"_s, path}), 2);
        QCOMPARE(d.errors, message.arg(path));
        QVERIFY(!QFile::exists(previousFile(d.base)));
    }

    // A copy never replaces another: the day's second copy is -2, the third -3.
    void copyNeverReplacesAnother() {
        Ddjj d;
        // The connection stays open during both runs, so the copies are made while the base is
        // open elsewhere.
        auto db = Database::open(d.base, test::testKey);
        test::insertAgent(*db, u"011116"_s);
        // A plain text takes the day's name: what is in the file does not matter, the name counts
        // as used and the next copy is -2.
        QVERIFY(test::writeBytes(d.copy(), "la copia grande de esta mañana"));
        QCOMPARE(d.run({u"copia"_s, u"--destino"_s, d.copies.path()}), 0);
        QCOMPARE(d.output, d.copy(u"RETEN-2026-12-15-2.MDB"_s) + u'\n');
        // Adding an agent between the runs makes the two copies differ, so the checks below can
        // tell that -2 was left alone when -3 was written.
        test::insertAgent(*db, u"022225"_s);
        QCOMPARE(d.run({u"copia"_s, u"--destino"_s, d.copies.path()}), 0);
        QCOMPARE(d.output, d.copy(u"RETEN-2026-12-15-3.MDB"_s) + u'\n');
        QCOMPARE(test::readBytes(d.copy()), QByteArray("la copia grande de esta mañana"));
        QCOMPARE(test::agentNumbersIn(d.copy(u"RETEN-2026-12-15-2.MDB"_s)),
                 QStringList{u"011116"_s});
        QCOMPARE(test::agentNumbersIn(d.copy(u"RETEN-2026-12-15-3.MDB"_s)),
                 (QStringList{u"011116"_s, u"022225"_s}));
    }

    // Links planted in the destination, at the names an earlier version used
    // for its temporary and at the day's name, are never written through.
    void copyFollowsNoLinks() {
        Ddjj d;
        test::insertAgent(*Database::open(d.base, test::testKey), u"011116"_s);
        QTemporaryDir other;
        const QStringList planted{u"RETEN-2026-12-15.MDB.tmp0"_s,
                                  u"RETEN-2026-12-15.MDB.tmp0-journal"_s,
                                  u"RETEN-2026-12-15.MDB"_s};
        // The links point to files that do not exist. Writing through one would create its target
        // in `other`, which must end up empty. A check that follows links would also take the
        // day's name for free, whereas the copy must go to -2.
        for (const QString &name : planted)
            QVERIFY(QFile::link(other.filePath(name), d.copy(name)));
        QCOMPARE(d.run({u"copia"_s, u"--destino"_s, d.copies.path()}), 0);
        const QString written = d.copy(u"RETEN-2026-12-15-2.MDB"_s);
        QCOMPARE(d.output, written + u'\n');
        QVERIFY(!isLink(written));
        QCOMPARE(test::agentNumbersIn(written), QStringList{u"011116"_s});
        QCOMPARE(filesIn(other.path()), QStringList());
        for (const QString &name : planted)
            QVERIFY(isLink(d.copy(name)));
    }

    // The base's mode goes to every file made from it, whatever the umask:
    // the copy, and on a restore the kept .anterior.
    void databasePermissions_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("mask");
        // Nine combinations, named in octal, as in "640 under umask 022".
        for (const int mode : {0600, 0640, 0644})
            for (const int mask : {022, 077, 002})
                QTest::addRow("%o under umask %03o", mode, mask) << mode << mask;
    }
    void databasePermissions() {
        QFETCH(int, mode);
        QFETCH(int, mask);
        Ddjj d;
        QCOMPARE(::chmod(QFile::encodeName(d.base).constData(), mode_t(mode)), 0);
        // A file created with the usual 0666 would get 0644 under mask 022, too open for a base of
        // 0600, and 0600 under mask 077, too closed for one of 0644. The object needs a name: an
        // unnamed one would put the old mask back at the end of the statement.
        const UmaskScope processMask{mode_t(mask)};
        QCOMPARE(d.run({u"copia"_s, u"--destino"_s, d.copies.path()}), 0);
        QCOMPARE(modeOf(d.copy()), mode_t(mode));
        QCOMPARE(d.run({u"restaurar"_s, d.copy()}), 0);
        QCOMPARE(modeOf(previousFile(d.base)), mode_t(mode));
        QCOMPARE(modeOf(d.base), mode_t(mode));
    }

    // Temporaries an interrupted run left in the folder written to go before
    // it is written, when they are the program's own (by name and content)
    // and nobody holds them; anything else stays.
    void abandonedTemporaries() {
        Ddjj d;
        test::insertAgent(*Database::open(d.base, test::testKey), u"011116"_s);
        const QByteArray partialCopy = test::readBytes(d.base);
        const QByteArray start = partialCopy.left(4096);
        // `remains` tells whether the file must outlive both runs. Name and contents count
        // together: a .parcial- file with the start of a base or with nothing in it goes, one with
        // foreign text stays, and a whole base called .backup or plain .MDB stays too.
        const struct {
            QString folder;
            QString name;
            QByteArray contents;
            bool remains;
        } cases[] = {
            {d.copies.path(), u"RETEN-2026-12-14.MDB.tmp0"_s, partialCopy, false},
            {d.copies.path(), u"RETEN-2026-12-14.MDB.tmp0-journal"_s, "diario", false},
            {d.copies.path(), u"RETEN-2026-12-14.MDB.parcial-Ab12Cd"_s, start, false},
            {d.copies.path(), u"RETEN-2026-12-13.MDB.parcial-Zz99Yy"_s, QByteArray(), false},
            {d.copies.path(), u"RETEN-2026-12-13.MDB.parcial-Ocupad"_s, start, true},
            {d.copies.path(), u"RETEN-2026-12-13.MDB.parcial-Ajeno1"_s, "un texto", true},
            {d.copies.path(), u"RETEN-2026-12-13.MDB.backup"_s, partialCopy, true},
            {d.copies.path(), u"RETEN-2026-12-12.MDB"_s, partialCopy, true},
            {d.dir.path(), u"RETEN.MDB.anterior.tmp0"_s, partialCopy, false},
            {d.dir.path(), u"RETEN.MDB.anterior.tmp0-journal"_s, "diario", false},
            {d.dir.path(), u"RETEN.MDB.anterior.parcial-Qw12Er"_s, start, false},
            {d.dir.path(), u"RETEN.MDB.anterior.parcial-Ajeno2"_s, "un texto", true},
        };
        for (const auto &c : cases)
            QVERIFY(test::writeBytes(QDir(c.folder).filePath(c.name), c.contents));
        // Another run still writing holds its temporary locked.
        const int busy =
            ::open(QFile::encodeName(d.copy(u"RETEN-2026-12-13.MDB.parcial-Ocupad"_s)).constData(),
                   O_RDONLY | O_CLOEXEC);
        // The lock is held on a separate open of the file, so the command meets it as it would
        // meet that of another process. It must last until both runs are over.
        QCOMPARE(::flock(busy, LOCK_EX | LOCK_NB), 0);
        // A link named like a temporary whose target is the base: followed, it would look like the
        // program's own by its contents. It must be left as a link.
        QVERIFY(QFile::link(d.base, d.copy(u"RETEN-2026-12-11.MDB.parcial-Enlace"_s)));

        // The copy cleans the folder of the copies, and the restore that follows cleans the folder
        // of the base. None of the files planted has the day's name, so the new copy is d.copy().
        QCOMPARE(d.run({u"copia"_s, u"--destino"_s, d.copies.path()}), 0);
        QCOMPARE(d.run({u"restaurar"_s, d.copy()}), 0);
        ::close(busy);
        for (const auto &c : cases)
            QVERIFY2(QFileInfo::exists(QDir(c.folder).filePath(c.name)) == c.remains,
                     qPrintable(c.name));
        QVERIFY(isLink(d.copy(u"RETEN-2026-12-11.MDB.parcial-Enlace"_s)));
        QCOMPARE(test::agentNumbersIn(d.base), QStringList{u"011116"_s});
    }

    // Failures of the destination are told as what they are.
    void copyToUnusableTarget_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("message");
        QTest::newRow("a file, not a folder") << u"archivo"_s << 2 << u"%1 no es una carpeta\n"_s;
        QTest::newRow("missing") << u"no-esta"_s << 2 << u"No existe la carpeta %1\n"_s;
    }
    void copyToUnusableTarget() {
        QFETCH(QString, target);
        QFETCH(int, codigo);
        QFETCH(QString, message);
        Ddjj d;
        // The full path, which also replaces %1 in the expected message. For the row "missing"
        // nothing is created there.
        const QString path = d.copies.filePath(target);
        if (target == u"archivo"_s)
            QVERIFY(test::writeBytes(path, "x"));
        QCOMPARE(d.run({u"copia"_s, u"--destino"_s, path}), codigo);
        QCOMPARE(d.errors, message.arg(path));
        // On success `copia` prints the path of the copy, so an empty output shows that none was
        // announced.
        QCOMPARE(d.output, QString());
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file is included
// after the class because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestDdjjBackup)
#include "tst_ddjjcopia.moc"
