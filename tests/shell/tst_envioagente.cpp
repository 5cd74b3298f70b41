/*
 * Agents travel between two test databases here: one agent is written from the source base into a
 * file, and that file is incorporated into the target base. Before each test, both bases are
 * rebuilt in emptied folders and the file is sent again, so a test starts with the file ready.
 * Success is judged by comparing the DDJJ.TXT bytes produced from each base, and refusal by
 * comparing the raw bytes of the target file before and after. The replacement question is
 * answered by a small recorder, which also shows whether the question was reached at all.
 */
#include "export/DdjjLayout.h"
#include "shell/RestoreCheck.h"
#include "store/Backup.h"
#include "store/Declaration.h"
#include "support/Fixtures.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {

// The date is fixed because it becomes part of the file name: agent 011116 on this day gives the
// name in Enviado. Change the two together.
const QDate day(2026, 12, 15);
const QString Enviado = u"AGENTE-011116-2026-12-15.MDB"_s;

// The agent's DDJJ.TXT, as the export writes it.
QByteArray ddjjDe(Database &db, const QString &agent) {
    // The loaded declaration is dereferenced unchecked, so the agent must exist in the base it is
    // read from.
    return ddjj::fileBytes(*loadDeclaration(db, agent));
}

// Returns only the permission bits. A file that cannot be read by stat gives 0, which never equals
// the 0640 expected below, so a missing file fails the comparison too.
mode_t mode(const QString &path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Hidden files are listed too, so a leftover under either kind of name is noticed. QDir sorts by
// name unless told otherwise, and the order checked in names() relies on that.
QStringList archivosDeAgente(const QString &folder) {
    return QDir(folder).entryList({u"AGENTE-*"_s}, QDir::Files | QDir::Hidden);
}

// Agent 011116 complete, with more rows in every section, and agent 022225
// beside it: only 011116 travels.
void agenteDeOrigen(Database &db) {
    test::insertCompleteAgent(db, u"011116"_s);
    // The loop adds activities 011112 and 011113, and annex rows 02 and 03 with amounts 2000 and
    // 3000, so the transfer is tested with several different rows per table.
    for (int i = 2; i <= 3; ++i) {
        test::insertRubroII(
            db, u"011116"_s,
            {u"01111"_s + QString::number(i), u"Otra actividad"_s, u"01/03/1996"_s});
        test::insertAnexo1(db, u"011116"_s,
                           {u"0"_s + QString::number(i), u"2001"_s, qlonglong(1000 * i),
                            u"15/06/2001"_s, u"O"_s, qlonglong(1000 * i), u"20/06/2001"_s,
                            u"Percepción"_s});
    }
    test::insertCompleteAgent(db, u"022225"_s);
}

// Answers the replacement question and remembers who it was asked about.
struct Question {
    bool answer = true;
    QStringList preguntados;
    // The returned callback holds a pointer to this object, so the Question must outlive the call
    // it is passed to. Every test keeps it as a local variable for that reason.
    ReplaceQuestion operator()() {
        return [this](const QString &agent) {
            preguntados << agent;
            return answer;
        };
    }
};

} // namespace

// An agent sent from one base into a file and incorporated into another.
class TestEnvioAgente : public QObject {
    Q_OBJECT

    QTemporaryDir origenDir, destinoDir, envios;
    std::unique_ptr<Database> source;
    std::unique_ptr<Database> target;
    QString sent;

  private slots:
    void init() {
        // The folders live as long as the test object, so files of the previous test are still
        // there. Without this cleaning the sent file would find its name taken and get the suffix
        // -2, as names() shows.
        for (QTemporaryDir *d : {&origenDir, &destinoDir, &envios})
            for (const QString &f : QDir(d->path()).entryList(QDir::Files | QDir::Hidden))
                QFile::remove(d->filePath(f));
        source = test::openTestDatabase(origenDir);
        agenteDeOrigen(*source);
        target = test::openTestDatabase(destinoDir);
        // The target starts with an unrelated agent, so the tests can see that incorporating
        // 011116 leaves the other one in place.
        test::insertAgent(*target, u"033334"_s, {{u"razon_social"_s, u"OTRO AGENTE"_s}});
        sent = sendAgent(*source, u"011116"_s, envios.filePath(Enviado), test::testKey);
    }
    // Both bases are closed after each test, before the next init() removes their files.
    void cleanup() {
        source.reset();
        target.reset();
    }

    // The file holds the agent alone; incorporated, as a new number or in
    // place of the one there, it gives the same DDJJ.TXT as where it came
    // from. The replaced agent stays in a file of its own beside the base,
    // with the base's mode.
    void sentAndIncorporated_data() {
        QTest::addColumn<bool>("existe");
        QTest::newRow("new number") << false;
        QTest::newRow("replacing the one there") << true;
    }
    void sentAndIncorporated() {
        QFETCH(bool, existe);
        QCOMPARE(sent, envios.filePath(Enviado));
        QCOMPARE(test::agentNumbersIn(sent), QStringList{u"011116"_s});
        QByteArray previous;
        if (existe) {
            // The agent already in the target gets another name and one more member, so its
            // DDJJ.TXT differs from that of the incoming agent. Equal contents could not show
            // which of the two was kept and which was written.
            test::insertCompleteAgent(*target, u"011116"_s);
            target->execute(u"UPDATE contri SET razon_social = 'EL NOMBRE VIEJO'"_s);
            test::insertRubroIV(*target, u"011116"_s, {u"GOMEZ ANA"_s});
            previous = ddjjDe(*target, u"011116"_s);
        }
        const QString base = target->path();
        // A known mode is set on the base first, so the kept file can be checked against it
        // further down.
        QVERIFY(::chmod(QFile::encodeName(base).constData(), 0640) == 0);

        Question question;
        const IncorporationReport report =
            incorporateAgentFile(*target, sent, test::testKey, question(), day);
        QCOMPARE(report.agent, u"011116"_s);
        QCOMPARE(report.replaced, existe);
        QVERIFY(!report.declined);
        // The question is asked once, about the agent in the file, and only when the target
        // already has that number.
        QCOMPARE(question.preguntados, existe ? QStringList{u"011116"_s} : QStringList{});
        QCOMPARE(ddjjDe(*target, u"011116"_s), ddjjDe(*source, u"011116"_s));
        QCOMPARE(test::agentNumbersIn(base), (QStringList{u"011116"_s, u"033334"_s}));
        // With a new number nothing is replaced, so there is no kept file to look at and the test
        // ends here.
        if (!existe) {
            QVERIFY(report.kept.isEmpty());
            QVERIFY(archivosDeAgente(destinoDir.path()).isEmpty());
            return;
        }
        // The kept file has the same name as the sent one, since agent and day are the same, but
        // it lies in the target's folder.
        QCOMPARE(report.kept, destinoDir.filePath(Enviado));
        QCOMPARE(mode(report.kept), mode_t(0640));
        const auto saved = Database::open(report.kept, test::testKey);
        QCOMPARE(ddjjDe(*saved, u"011116"_s), previous);
    }

    // Declining the replacement changes nothing and keeps nothing.
    void replacementDeclined() {
        test::insertCompleteAgent(*target, u"011116"_s);
        // The whole file is compared byte for byte, which also catches a change that a query on
        // the agent's rows would not show.
        const QByteArray before = test::readBytes(target->path());
        Question question;
        question.answer = false;
        const IncorporationReport report =
            incorporateAgentFile(*target, sent, test::testKey, question(), day);
        QVERIFY(report.declined);
        QCOMPARE(question.preguntados, QStringList{u"011116"_s});
        QCOMPARE(test::readBytes(target->path()), before);
        QVERIFY(archivosDeAgente(destinoDir.path()).isEmpty());
    }

    // A second file of the agent the same day gets a name of its own; an
    // agent that is not there is no file.
    void names() {
        // The number is given with five digits and comes out padded: 11116 becomes 011116 in the
        // name.
        QCOMPARE(sentAgentFileName(u"11116"_s, day), Enviado);
        // init() has already sent this agent on this day, so the plain name is taken and the
        // returned path carries -2. The caller must use the returned path, not the one it asked
        // for.
        QCOMPARE(sendAgent(*source, u"011116"_s, envios.filePath(Enviado), test::testKey),
                 envios.filePath(u"AGENTE-011116-2026-12-15-2.MDB"_s));
        QVERIFY_THROWS_EXCEPTION(
            Error, sendAgent(*source, u"099999"_s,
                             envios.filePath(sentAgentFileName(u"099999"_s, day)), test::testKey));
        // The -2 file sorts first because a hyphen comes before a full stop. The list also shows
        // that the failed send of 099999 left no file behind.
        QCOMPARE(archivosDeAgente(envios.path()),
                 (QStringList{u"AGENTE-011116-2026-12-15-2.MDB"_s, Enviado}));
    }

    // A file that is not exactly one agent as the program writes it is
    // refused, with why, and nothing is written.
    void craftedFile_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("reason");
        QTest::newRow("extra table") << u"CREATE TABLE notas (x TEXT)"_s
                                     << u"tiene 1 tabla de más, que el programa no graba"_s;
        QTest::newRow("trigger")
            << u"CREATE TRIGGER t AFTER INSERT ON contri BEGIN DELETE FROM contri; END"_s
            << u"tiene 1 disparador, que el programa no graba"_s;
        // Amounts are stored as whole cents, so a stored 0.01 has decimals and is refused, with
        // the table, agent and field named in the reason.
        QTest::newRow("row failing the checks")
            << u"UPDATE anexo1 SET [Imp Depositado] = 0.01"_s
            << u"en la tabla anexo1, agente 01111-6, el campo Imp Depositado no es un importe "
               "en centavos (tiene decimales)"_s;
        QTest::newRow("two agents") << u"INSERT INTO contri (nro_agente) VALUES ('022225')"_s
                                    << u"tiene 2 agentes; un archivo lleva uno solo"_s;
        QTest::newRow("rows of another agent")
            << u"UPDATE rubroII SET [Nro Agente] = '022225'"_s
            << u"la tabla rubroII tiene filas del agente 02222-5, que no es el del archivo"_s;
        // The empty statement is a signal to craftedFile(): the file is not altered but sent again
        // under another key.
        QTest::newRow("wrong key") << QString() << QString();
    }
    void craftedFile() {
        QFETCH(QString, sql);
        QFETCH(QString, reason);
        QString file = sent;
        if (sql.isEmpty()) {
            file = sendAgent(*source, u"011116"_s, envios.filePath(u"otra-clave.MDB"_s),
                             u"OTRA CLAVE"_s);
        } else {
            // The handle is a temporary that ends with the statement, so this handle is gone
            // before the altered file is opened for incorporation.
            Database::open(sent, test::testKey)->execScript(sql);
        }
        // The target already holds 011116, so a file that passed the checks would lead to the
        // replacement question. That the question is never asked proves the refusal comes before
        // it.
        test::insertCompleteAgent(*target, u"011116"_s);
        const QByteArray before = test::readBytes(target->path());
        Question question;
        try {
            incorporateAgentFile(*target, file, test::testKey, question(), day);
            QFAIL("incorporated");
        } catch (const Error &e) {
            // A wrong key is reported under its own error number. The other cases share
            // DamagedFile and differ only in the reason, which is compared as part of the full
            // sentence.
            if (reason.isEmpty()) {
                QCOMPARE(e.number(), ErrorNumber::WrongPassword);
            } else {
                QCOMPARE(e.number(), ErrorNumber::DamagedFile);
                QCOMPARE(e.description(), u"El archivo "_s + Enviado +
                                              u" no se incorporó (la base no cambió): "_s + reason +
                                              u'.');
            }
        }
        QVERIFY(question.preguntados.isEmpty());
        QCOMPARE(test::readBytes(target->path()), before);
        QVERIFY(archivosDeAgente(destinoDir.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEnvioAgente)
#include "tst_envioagente.moc"
