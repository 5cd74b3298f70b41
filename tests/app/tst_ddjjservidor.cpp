// `ddjj` with the agents on a server: a file's agents moved there give the
// same listing, the same DDJJ.TXT and the same PDF as from the file.

#include "support/Fixtures.h"

#include "store/Database.h"
#include "validation/CheckDigits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {

// The code stays -1 when the program does not start, crashes or runs past the time limit, so no
// test that expects 0, 2 or 6 can pass by accident. The output is kept as raw bytes to compare
// listings exactly, while the errors are decoded to search for text in them.
struct Run {
    int code = -1;
    QByteArray out;
    QString err;
};

// Qt lays out a PDF's fonts in an order of its hash tables, seeded anew on
// every run unless told: with a fixed seed, two runs write the same bytes.
Run runDdjj(const QStringList &args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_HASH_SEED"_s, u"0"_s);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(DDJJ_PROGRAM), args);
    Run r;
    // Also false when the program could not be started. The defaults go back to the caller, and
    // QProcess kills a child still running when it is destroyed here.
    if (!p.waitForFinished(120000))
        return r;
    // exitCode() means something only after a normal exit.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The file's bytes; a PDF's time of writing left out.
QByteArray contentsOf(const QString &path) {
    // A file that cannot be opened gives empty bytes. The comparison for an agent without files
    // relies on this, as does the check that a complete agent has both files.
    QFile f(path);
    QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    const qsizetype date = bytes.indexOf("/CreationDate (");
    if (date >= 0)
        bytes.remove(date, bytes.indexOf(')', date) - date);
    return bytes;
}

} // namespace

// The slots share one database file, filled once in initTestCase and afterwards only passed as a
// source to the program. Each test that needs a server asks for a database under its own name.
class TestDdjjServidor : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString file;
    // Each number is five digits followed by its check digit. DigitoAgente receives six
    // characters, the last a 0 holding the place that its result then takes.
    const QStringList agents = [] {
        QStringList numbers;
        for (const QString &digits : {u"01111"_s, u"02222"_s, u"03333"_s, u"04444"_s})
            numbers << digits + QString::number(DigitoAgente(digits + u'0').value_or(0));
        return numbers;
    }();

  private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        auto db = test::openTestDatabase(dir);
        // The tests hand this path to another process as --base, so the path is kept and not the
        // open database.
        file = db->path();
        // Names in capitals with Ñ and accents, one in small letters, and an
        // agent that is not complete.
        test::insertCompleteAgent(*db, agents[0]);
        test::insertCompleteAgent(*db, agents[1]);
        test::insertCompleteAgent(*db, agents[2]);
        db->execute(u"UPDATE contri SET razon_social = ?1 WHERE nro_agente = ?2"_s,
                    {u"ÑANDÚ CONSTRUCCIONES SA"_s, agents[1]});
        db->execute(u"UPDATE contri SET razon_social = ?1 WHERE nro_agente = ?2"_s,
                    {u"árbol y compañía srl"_s, agents[2]});
        // Only the name is given here, so this agent is left out of the check below that both
        // files were written.
        test::insertAgent(*db, agents[3], {{u"razon_social"_s, u"ÓPTICA PEÑA"_s}});
    }

    void migratedAgentsGiveTheSameListingFilesAndPdfs() {
        const QString server = test::emptyServerDatabase(u"migrar"_s);
        const Run moved = runDdjj({u"migrar"_s, u"--a"_s, server, u"--base"_s, file});
        QCOMPARE(moved.code, 0);
        QVERIFY2(moved.out.contains("contri\t4"), moved.out.constData());
        QVERIFY(moved.out.contains("Se pasaron 4 agentes"));

        // Both exit codes are checked before the outputs, since two failed runs with nothing
        // printed would also compare equal.
        const Run fromFile = runDdjj({u"listar"_s, u"--base"_s, file});
        const Run fromServer = runDdjj({u"listar"_s, u"--base"_s, server});
        QCOMPARE(fromFile.code, 0);
        QCOMPARE(fromServer.code, 0);
        QCOMPARE(fromServer.out, fromFile.out);
        QVERIFY(fromFile.out.contains("ÑANDÚ"));

        // Each base adds three entries: the two exit codes, DDJJ.TXT and the PDF. Entries 0 to 2
        // come from the file and 3 to 5 from the server, and both halves must match. The
        // incomplete agent may fail, but must fail alike on both.
        for (const QString &agent : agents) {
            QStringList products;
            for (const QString &base : {file, server}) {
                // A base can be a path or a server address, with slashes in it, so its hash names
                // the folder and keeps the two results apart.
                const QString folder = dir.filePath(agent + u'-' + QString::number(qHash(base)));
                QDir().mkpath(folder);
                const Run exported = runDdjj({u"exportar"_s, u"--agente"_s, agent, u"--destino"_s,
                                              folder, u"--base"_s, base});
                const Run printed = runDdjj({u"imprimir"_s, u"--agente"_s, agent, u"--pdf"_s,
                                             folder + u"/ddjj.pdf"_s, u"--base"_s, base});
                products << QString::number(exported.code) + u' ' + QString::number(printed.code);
                // In hex, a mismatch between binary files can be printed by the test.
                products << QString::fromLatin1(contentsOf(folder + u"/DDJJ.TXT"_s).toHex());
                products << QString::fromLatin1(contentsOf(folder + u"/ddjj.pdf"_s).toHex());
            }
            QCOMPARE(products.mid(3), products.mid(0, 3));
            if (agent != agents[3])
                QVERIFY2(!products[1].isEmpty() && !products[2].isEmpty(),
                         qPrintable(agent + u": "_s + products[0]));
        }
    }

    // An office keeps an offline copy of the server as an ordinary file; a
    // copy is not restored into a server.
    void aCopyOfTheServerIsAFileWithItsAgents() {
        const QString server = test::emptyServerDatabase(u"copia"_s);
        QCOMPARE(runDdjj({u"migrar"_s, u"--a"_s, server, u"--base"_s, file}).code, 0);
        const QString folder = dir.filePath(u"copias"_s);
        QDir().mkpath(folder);
        const Run copied = runDdjj({u"copia"_s, u"--destino"_s, folder, u"--base"_s, server});
        QCOMPARE(copied.code, 0);
        // The program prints the path of the copy it made; trimming removes the line end.
        const QString copy = QString::fromUtf8(copied.out).trimmed();
        QVERIFY2(QFileInfo(copy).fileName().startsWith(u"RETEN-"_s), qPrintable(copy));
        QCOMPARE(runDdjj({u"listar"_s, u"--base"_s, copy}).out,
                 runDdjj({u"listar"_s, u"--base"_s, file}).out);

        // Asking a server for the copy of a single agent is refused, and the message points to the
        // plain command.
        const Run sent = runDdjj(
            {u"copia"_s, u"--agente"_s, agents[0], u"--destino"_s, folder, u"--base"_s, server});
        QCOMPARE(sent.code, 6);
        QVERIFY2(sent.err.contains(u"use ddjj copia"_s), qPrintable(sent.err));

        const Run restored = runDdjj({u"restaurar"_s, copy, u"--base"_s, server});
        QCOMPARE(restored.code, 6);
        QVERIFY2(restored.err.contains(u"administrador"_s), qPrintable(restored.err));
    }

    void aServerThatHasAgentsIsNotMigratedInto() {
        const QString server = test::emptyServerDatabase(u"ocupada"_s);
        QCOMPARE(runDdjj({u"migrar"_s, u"--a"_s, server, u"--base"_s, file}).code, 0);
        const Run again = runDdjj({u"migrar"_s, u"--a"_s, server, u"--base"_s, file});
        QCOMPARE(again.code, 6);
        QVERIFY2(again.err.contains(u"ya tiene agentes"_s), qPrintable(again.err));
        // One line per agent: 4 and not 8 shows that the refused second run added nothing.
        QCOMPARE(runDdjj({u"listar"_s, u"--base"_s, server}).out.count('\n'), 4);
    }

    // Wrong arguments end with code 2, unlike the 6 of an operation that was refused or failed.
    void migrationArgumentsAreChecked_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no destination") << QStringList{u"migrar"_s};
        QTest::newRow("destination is a file")
            << QStringList{u"migrar"_s, u"--a"_s, u"/tmp/OTRA.MDB"_s};
        QTest::newRow("source is a server") << QStringList{
            u"migrar"_s, u"--a"_s, u"postgresql:///a"_s, u"--base"_s, u"postgresql:///b"_s};
    }

    void migrationArgumentsAreChecked() {
        QFETCH(QStringList, args);
        QCOMPARE(runDdjj(args).code, 2);
    }

    // The PostgreSQL client takes a host that begins with a slash as the folder of a local socket.
    // The temporary folder has none, so the connection fails without any network, and the timeout
    // limits the wait.
    void anUnreachableServerIsAFailureWithAMessage() {
        const Run r =
            runDdjj({u"listar"_s, u"--base"_s,
                     u"postgresql:///agentes?host="_s + dir.path() + u"&connect_timeout=2"_s});
        QCOMPARE(r.code, 6);
        QVERIFY2(r.err.startsWith(u"No se pudo conectar con el servidor"_s), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestDdjjServidor)
#include "tst_ddjjservidor.moc"
