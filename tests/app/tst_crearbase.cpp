/*
 * Runs the crear_base program as a separate process and checks its exit code, its error text and
 * the folder it leaves. One pair of functions gives it targets to refuse or a data folder that
 * does not exist, and expects the target's bytes unchanged; the other expects a usable database,
 * new or refreshed. Each data row works in a temporary folder of its own, while the password read
 * in initTestCase is shared.
 */
#include "platform/Settings.h"
#include "store/ReferenceData.h"
#include "support/Fixtures.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {

// crear_base, built beside the other programs.
QString program() {
    // The path starts from the test executable's own folder, so it does not depend on the
    // directory the test is started from. applicationDirPath needs the application object that
    // QTEST_GUILESS_MAIN creates.
    return QDir(QCoreApplication::applicationDirPath()).filePath(u"../bin/crear_base"_s);
}

struct Run {
    // Stays -1 when the program does not start, takes over 60 seconds or crashes; no test expects
    // -1, so such a run fails the comparison.
    int code = -1;
    QString err;
};

Run createDatabase(const QString &file, const QString &data) {
    QProcess p;
    p.start(program(), {file, data});
    Run r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.code = p.exitCode();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

} // namespace

class TestCreateDatabase : public QObject {
    Q_OBJECT

    QString password;

  private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo(program()).isExecutable(), qPrintable(program()));
        password = databasePassword();
    }

    // A file that is there and is not a database of the program is never
    // replaced, whatever its name; a failed run leaves no file behind.
    void filesThatAreNotReplaced_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("contents"); // "texto", "vacio", "otraClave", "" (none)
        QTest::addColumn<QString>("data");     // "" for the shipped data
        QTest::addColumn<QString>("message");  // after the file's path
        const QString refusal =
            u" no es una base de datos de este programa (o tiene otra clave); no se reemplaza\n"_s;
        QTest::newRow("text file") << u"notas.txt"_s << u"texto"_s << QString() << refusal;
        QTest::newRow("text file named RETEN.MDB")
            << u"RETEN.MDB"_s << u"texto"_s << QString() << refusal;
        QTest::newRow("empty file") << u"RETEN.MDB"_s << u"vacio"_s << QString() << refusal;
        QTest::newRow("database under another key")
            << u"RETEN.MDB"_s << u"otraClave"_s << QString() << refusal;
        QTest::newRow("data folder missing")
            << u"RETEN.MDB"_s << QString() << u"/no/existe"_s << QString();
        // Here the target is a genuine database, so the failure comes from the data folder alone,
        // and the database must still survive byte for byte.
        QTest::newRow("data folder missing, program database there")
            << u"RETEN.MDB"_s << u"programa"_s << u"/no/existe"_s << QString();
    }

    void filesThatAreNotReplaced() {
        QFETCH(QString, name);
        QFETCH(QString, contents);
        QFETCH(QString, data);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        if (contents == u"texto"_s) {
            QVERIFY(test::writeBytes(file, "Lista de agentes\n011116\n"));
        } else if (contents == u"vacio"_s) {
            QVERIFY(test::writeBytes(file, QByteArray()));
        } else if (contents == u"otraClave"_s) {
            createDatabase(file, u"OTRA"_s, QStringLiteral(RETEN_DATA_DIR));
        } else if (contents == u"programa"_s) {
            createDatabase(file, password, QStringLiteral(RETEN_DATA_DIR));
        }
        const QByteArray before = test::readBytes(file);

        const Run r = createDatabase(file, data.isEmpty() ? QStringLiteral(RETEN_DATA_DIR) : data);

        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.startsWith(u"crear_base: "_s), qPrintable(r.err));
        if (!message.isEmpty())
            QCOMPARE(r.err, u"crear_base: El archivo "_s + file + message);
        // With no setup the folder must end up empty; otherwise it holds the original file under
        // its own name and nothing beside it, hidden entries included.
        QCOMPARE(entries(dir.path()), contents.isEmpty() ? QStringList() : QStringList{name});
        QCOMPARE(test::readBytes(file), before);
    }

    // What the build relies on: a new RETEN.MDB, and an existing one of the
    // program (in any letter case) refreshed with its agents kept.
    void programsDatabase_data() {
        QTest::addColumn<QString>("existing"); // "" when there is none
        QTest::newRow("new database") << QString();
        QTest::newRow("existing database") << u"RETEN.MDB"_s;
        QTest::newRow("existing database in lower case") << u"reten.mdb"_s;
    }

    void programsDatabase() {
        QFETCH(QString, existing);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"RETEN.MDB"_s);
        // The setup adds an agent and empties Normas, so that the run has one thing to keep and
        // one to restore. The handle goes out of scope with this block, ahead of the run.
        if (!existing.isEmpty()) {
            const QString path = dir.filePath(existing);
            createDatabase(path, password, QStringLiteral(RETEN_DATA_DIR));
            auto db = Database::open(path, password);
            test::insertCompleteAgent(*db);
            db->execute(u"DELETE FROM Normas"_s);
        }

        const Run r = createDatabase(file, QStringLiteral(RETEN_DATA_DIR));

        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        // With reten.mdb in the folder and RETEN.MDB on the command line, the result is expected
        // under the existing name; a second file beside it would fail the next comparison.
        const QString name = existing.isEmpty() ? u"RETEN.MDB"_s : existing;
        QCOMPARE(entries(dir.path()), QStringList{name});
        QVERIFY(isProgramDatabase(dir.filePath(name), password));
        auto db = Database::open(dir.filePath(name), password);
        // The agent tells a refresh from a rebuild: it must be there when a database existed and
        // absent from a new one. Rows in Normas can come only from the run.
        QCOMPARE(db->exists(u"SELECT 1 FROM contri WHERE nro_agente = '011116'"_s),
                 !existing.isEmpty());
        QVERIFY(db->exists(u"SELECT 1 FROM Normas"_s));
    }
};

QTEST_GUILESS_MAIN(TestCreateDatabase)
#include "tst_crearbase.moc"
