/*
 * Runs the backup, restore and declaration check through their menu actions, then looks at the
 * messages shown and the files left on disk. init() builds a window over a base holding agent
 * 011116, and cleanup() closes it and empties both folders. A test first queues the path the file
 * dialog will return and, where a restore will ask for confirmation, the reply; only then does it
 * trigger the action. Expected messages are taken off the record as they are matched, so a closing
 * check for no message proves that nothing else was shown.
 */
#include "export/DdjjLayout.h"
#include "platform/FileDialogs.h"
#include "shell/widgets/Contribuy.h"
#include "shell/widgets/MDIForm1.h"
#include "store/Backup.h"
#include "support/AnsweringFileDialogs.h"
#include "support/Fixtures.h"
#include "support/MainWindowHost.h"
#include "support/RecordingMessages.h"
#include "support/ScreenHarness.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace {

// These titles are matched exactly: in the message boxes for all three actions, and also in the
// recorded file dialog questions for Copy and Check.
const QString Copy = u"Copia de seguridad"_s;
const QString Restore = u"Restaurar copia"_s;
const QString Check = u"Verificar DDJJ.TXT"_s;

} // namespace

// The menu entries that work on files, in the real main window and agent
// browser: "Copia de seguridad…", "Restaurar copia…" and "Check un
// archivo DDJJ.TXT…".
class TestMdiFiles : public QObject, public MainWindowHost {
    Q_OBJECT

    QTemporaryDir copies;
    // The window's context keeps a pointer to this member, so init() resets it by assignment,
    // which leaves its address unchanged.
    AnsweringFileDialogs dialogs;

    QString base() const { return dir.filePath(u"RETEN.MDB"_s); }
    // The date in the name comes from the clock that init() sets. Change one and the other must
    // follow.
    QString copy() const { return copies.filePath(u"RETEN-2026-12-15.MDB"_s); }
    // Answers must be queued before this call, because trigger() runs the action's handler,
    // dialogs included, before it returns.
    void menu(const char *name) {
        find<QAction>(window.get(), name)->trigger();
        settle();
    }

  private slots:
    void init() {
        // Qt Test uses one object for all the test functions, so unused answers and recorded
        // questions would otherwise leak into the next one. restoreWithAnOpenEditor() does leave
        // an answer unused.
        dialogs = AnsweringFileDialogs{};
        clock.set(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
        QVERIFY(start(
            [this](AppContext &c) {
                c.dialogs = &dialogs;
                // Registers the editor that restoreWithAnOpenEditor() opens under this key; a
                // plain SectionEditor is enough, since the test only needs a screen to be open.
                c.editors.insert(
                    u"FrmContri"_s,
                    [](const EditorServices &s, const QString &agent) -> SectionEditor * {
                        return new SectionEditor(s, agent);
                    });
            },
            {1000, 700}, [](Database &db) { insertCompleteAgent(db, u"011116"_s); }));
    }
    // The window is stopped before its files are removed, so the base is no longer in use. The
    // copies folder outlives a single test, and a copy left there would make the next backup of
    // the same date take the "-2" name.
    void cleanup() {
        stop();
        for (const QString &f : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(f));
        for (const QString &f : QDir(copies.path()).entryList(QDir::Files))
            QFile::remove(copies.filePath(f));
    }

    void copyWithTheDate() {
        dialogs.answers = {copies.path()};
        menu("mnuCopia");
        // The dialog asks for a folder, starting at the home directory; the file name is the
        // program's own choice.
        QCOMPARE(dialogs.questions, QStringList{Copy + u'|' + QDir::homePath()});
        EXPECT_MESSAGE(messages, u"La copia de seguridad quedó en "_s + copy(), Copy,
                       MessageIcon::Information);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(agentNumbersIn(copy()), QStringList{u"011116"_s});
    }

    // The user confirms: the copy's agents are back in the browser and the
    // replaced base is kept; declining changes nothing.
    void restore_data() {
        // Qt Test runs restore() once per row, with init() and cleanup() around each run, so the
        // declined case starts from a fresh base.
        QTest::addColumn<bool>("accepts");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }
    void restore() {
        QFETCH(bool, accepts);
        // The copy is made before the second agent is inserted, so it holds one agent and the base
        // two. That difference is what shows which of them the base contains afterwards.
        copyDatabase(ctx->db(), copy(), test::testKey);
        test::insertAgent(ctx->db(), u"022225"_s, {{u"razon_social"_s, u"GOMEZ HNOS"_s}});
        // Selects the agent missing from the copy. After a confirmed restore the selection has to
        // move to 011116; after a declined one it stays here.
        browser->showAgent(u"022225"_s);
        dialogs.answers = {copy()};
        messages.answerNext(accepts ? MessageAnswer::Yes : MessageAnswer::No);
        menu("mnuRestaurar");
        EXPECT_QUESTION(messages,
                        u"Los agentes de la base se reemplazarán por los de la copia "_s + copy() +
                            u".\nLa base actual quedará como "_s + base() +
                            u".anterior.\n¿Desea continuar?"_s,
                        Restore, MessageIcon::Question);
        if (accepts)
            EXPECT_MESSAGE(messages,
                           u"Se restauró la copia "_s + copy() +
                               u".\nAgentes restaurados: 1.\n"
                               "Tablas de referencia: las de la copia."_s,
                           Restore, MessageIcon::Information);
        EXPECT_NO_MESSAGE(messages);
        const QStringList before{u"011116"_s, u"022225"_s};
        QCOMPARE(agentNumbersIn(base()), accepts ? QStringList{u"011116"_s} : before);
        QCOMPARE(browser->model().rowOfAgent(u"022225"_s) >= 0, !accepts);
        QCOMPARE(browser->selectedAgent(), accepts ? u"011116"_s : u"022225"_s);
        QCOMPARE(QFile::exists(base() + u".anterior"_s), accepts);
        if (accepts)
            QCOMPARE(agentNumbersIn(base() + u".anterior"_s), before);
    }

    // A copy that opens with the key but holds something the program never
    // stores: refused with a message that says where, nothing changes, the
    // browser goes on showing the same agents.
    void restoreBuiltCopy() {
        copyDatabase(ctx->db(), copy(), test::testKey);
        {
            // The inner block closes this connection before the menu action opens the same file.
            auto built = Database::open(copy(), test::testKey);
            built->execScript(u"CREATE TRIGGER t AFTER INSERT ON contri BEGIN"
                              " DELETE FROM contri; END;"_s);
            // Amounts are kept as whole cents, so 0.01 is a fraction of a cent and must be
            // refused.
            built->execute(u"UPDATE anexo1 SET [Imp Depositado] = 0.01"_s);
        }
        test::insertAgent(ctx->db(), u"022225"_s, {{u"razon_social"_s, u"GOMEZ HNOS"_s}});
        browser->showAgent(u"022225"_s);
        // Read after the insert, so the later comparison covers the base exactly as the restore
        // found it, byte for byte.
        const QByteArray before = test::readBytes(base());
        dialogs.answers = {copy()};
        messages.answerNext(MessageAnswer::Yes);
        menu("mnuRestaurar");
        // QCOMPARE leaves the function on failure, so this count also protects the at(1) below.
        QCOMPARE(messages.shown.size(), 2); // the question, then the refusal
        QCOMPARE(messages.shown.at(1).text,
                 u"La copia RETEN-2026-12-15.MDB no se restauró (la base no cambió): en la tabla "
                 "anexo1, agente 01111-6, el campo Imp Depositado no es un importe en centavos "
                 "(tiene decimales)."_s);
        QCOMPARE(test::readBytes(base()), before);
        QVERIFY(!QFile::exists(base() + u".anterior"_s));
        QCOMPARE(browser->selectedAgent(), u"022225"_s);
    }

    // A second copy the same day gets a name of its own.
    void secondCopyOfTheDay() {
        // Plain text is enough to occupy the name, and reading it back later proves the first file
        // was not overwritten.
        QVERIFY(test::writeBytes(copy(), "la copia de esta mañana"));
        dialogs.answers = {copies.path()};
        menu("mnuCopia");
        const QString second = copies.filePath(u"RETEN-2026-12-15-2.MDB"_s);
        EXPECT_MESSAGE(messages, u"La copia de seguridad quedó en "_s + second, Copy,
                       MessageIcon::Information);
        QCOMPARE(test::readBytes(copy()), QByteArray("la copia de esta mañana"));
        QCOMPARE(agentNumbersIn(second), QStringList{u"011116"_s});
    }

    void restoreWithAnOpenEditor() {
        QVERIFY(window->openScreen(u"FrmContri"_s, u"011116"_s));
        dialogs.answers = {copy()};
        menu("mnuRestaurar");
        EXPECT_MESSAGE(messages, u"Cierre las pantallas de carga antes de restaurar una copia"_s,
                       Restore, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        // The refusal comes before the file dialog, so no question was recorded and the queued
        // path was never used.
        QVERIFY(dialogs.questions.isEmpty());
    }

    void restoreOtherFile() {
        const QString other = copies.filePath(u"notas.MDB"_s);
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("no es una base\n");
        f.close();
        dialogs.answers = {other};
        // Confirmation is asked before the file's content is judged, so a reply is needed even for
        // a file that will be refused.
        messages.answerNext(MessageAnswer::Yes);
        menu("mnuRestaurar");
        QCOMPARE(messages.shown.size(), 2); // the question, then the refusal
        QCOMPARE(messages.shown.at(1).text,
                 u"El archivo notas.MDB está dañado o no es una base del programa"_s);
        QCOMPARE(agentNumbersIn(base()), QStringList{u"011116"_s});
        QVERIFY(!QFile::exists(base() + u".anterior"_s));
    }

    // A file as the export writes it passes; a damaged one shows its problems.
    void checkFile() {
        QByteArray bytes = ddjj::fileBytes(*loadDeclaration(ctx->db(), u"011116"_s));
        const QString file = copies.filePath(u"DDJJ.TXT"_s);
        // Writes the current bytes over the previous file; the local QFile closes on return, so
        // the content is on disk before the check reads it.
        const auto save = [&] {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        save();
        dialogs.answers = {file};
        menu("mnuVerificar");
        QCOMPARE(dialogs.questions,
                 QStringList{Check + u'|' + QDir::homePath() +
                             u"|Archivos de la declaración (DDJJ.TXT *.TXT *.txt)"_s});
        EXPECT_MESSAGE(messages,
                       u"El archivo "_s + file + u" no tiene problemas: la agencia puede leerlo."_s,
                       Check, MessageIcon::Information);

        bytes.replace("RUBROII\r\n", "RUBROII\n");
        save();
        dialogs.answers = {file};
        menu("mnuVerificar");
        EXPECT_MESSAGE(messages,
                       u"El archivo "_s + file +
                           u" no pasaría la verificación (1 problema):\n"
                           "línea 4: el fin de línea es LF sin CR"_s,
                       Check, MessageIcon::Exclamation);

        dialogs.answers = {copies.filePath(u"no-existe.txt"_s)};
        menu("mnuVerificar");
        QCOMPARE(messages.shown.size(), 1);
        // Only the start of the text is compared, so the message is not taken off the record and
        // has to be cleared by hand.
        QVERIFY(messages.shown.first().text.startsWith(u"No se puede leer el archivo "_s));
        messages.clear();

        // The previous call used up the only queued answer, and an empty queue acts as a cancelled
        // dialog.
        menu("mnuVerificar"); // cancelled
        EXPECT_NO_MESSAGE(messages);
    }

    // What is not a declaration's file gets its answer at once: a FIFO is
    // refused without waiting for its writer, and a huge file of bare line
    // feeds shows its first problems and the count of the rest.
    void checkWhatIsNotADeclaration() {
        const QString fifo = copies.filePath(u"DDJJ.TXT"_s);
        {
            // Opening a FIFO for reading normally blocks until a writer opens it, so the check
            // must recognise the file type first. The writer lives until the action has returned.
            test::FifoWithWriter writer(fifo);
            QVERIFY(writer.ok());
            dialogs.answers = {fifo};
            menu("mnuVerificar");
        }
        EXPECT_MESSAGE(messages,
                       u"No se puede leer el archivo "_s + fifo +
                           u": es una tubería con nombre (FIFO), no un archivo"_s,
                       Check, MessageIcon::Exclamation);
        // cleanup() lists with QDir::Files, which leaves out FIFOs, so this one is removed here.
        QVERIFY(QFile::remove(fifo));

        const QString breaks = copies.filePath(u"SALTOS.TXT"_s);
        // Three million line feeds at two problems each make 6,000,000, and five more bring the
        // total to 6,000,005.
        QVERIFY(test::writeBytes(breaks, QByteArray(3'000'000, '\n')));
        dialogs.answers = {breaks};
        menu("mnuVerificar");
        QStringList lines;
        for (int i = 1; i <= 8; ++i)
            lines << u"línea "_s + QString::number(i) + u": el fin de línea es LF sin CR"_s
                  << u"línea "_s + QString::number(i) + u": registro antes de la etiqueta CONTRI"_s;
        // Eight lines with two problems each give 16 entries, but 15 are shown, so the last is
        // dropped. The rest is 6,000,005 - 15 = 5,999,990.
        lines.removeLast();
        EXPECT_MESSAGE(messages,
                       u"El archivo "_s + breaks +
                           u" no pasaría la verificación (6.000.005 "
                           "problemas):\n"_s +
                           lines.join(u'\n') + u"\n… y 5.999.990 más."_s,
                       Check, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
    }
};

QTEST_MAIN(TestMdiFiles)
#include "tst_mdiarchivos.moc"
