/*
 * Runs the export procedure against simulated drives and checks the outcome, the messages shown,
 * and exactly what is left in the folder. The tests follow the order the procedure keeps: the
 * declaration is laid out and checked first, then the folder is looked at, then the user is asked
 * if it holds data, and last the file is written and read back. A stop at an earlier stage must
 * leave no trace of the later ones, which the message and write counts show. The last tests turn
 * to the real drives: their write errors, the choice of the current drive and the list of volumes.
 */
#include "export/DdjjLayout.h"
#include "export/Grabar.h"
#include "shell/Readiness.h"
#include "store/Schema.h"
#include "support/Fixtures.h"
#include "support/FolderDrives.h"
#include "support/RecordingMessages.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace reten;
using Kind = ExportOutcome::Kind;

namespace {

// Hidden entries are included so that a leftover temporary cannot go unnoticed, and sorting by
// name lets the result be compared with a literal list. A folder that does not exist gives an
// empty list.
QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

} // namespace

class TestGrabarProcedure : public QObject {
    Q_OBJECT

    QTemporaryDir baseDir;
    Declaration declaration;
    // Comes from the same layout code that the export uses, so comparing with it tests that the
    // bytes arrive whole, not that the layout is right.
    QByteArray expected;

  private slots:
    // The declaration and its bytes are built once for the whole run. Tests that need a faulty
    // declaration change a copy, because a change here would reach the tests that follow.
    void initTestCase() {
        auto db = test::openTestDatabase(baseDir);
        test::insertCompleteAgent(*db);
        Readiness r = checkReadiness(*db, u"011116"_s);
        QVERIFY(r.ready);
        declaration = *r.declaration;
        expected = ddjj::fileBytes(declaration);
    }

    void blankFolderIsWrittenWithoutQuestion() {
        QTemporaryDir disk;
        FolderDrives drives;
        RecordingMessages messages;
        // No answer is queued, and the single message counted below is the success notice, so an
        // empty folder raised no question.
        const ExportOutcome r = Grabar(declaration, drives, disk.path(), messages);
        QCOMPARE(r.kind, Kind::Written);
        QCOMPARE(test::readBytes(disk.filePath(u"DDJJ.TXT"_s)), expected);
        QCOMPARE(entries(disk.path()), QStringList{u"DDJJ.TXT"_s});
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().text, u"El Proceso se realizó con éxito.-"_s);
        QCOMPARE(messages.last().title, u"Carga de Archivo TXT.-"_s);
        QCOMPARE(messages.last().icon, MessageIcon::Exclamation);
        QCOMPARE(messages.last().buttons, MessageButtons::Ok);
    }

    // What the check before printing lets through but the agency's reader
    // would reject (a date that does not exist, a wrong check digit) is not
    // written, and the DDJJ.TXT already there stays.
    void fileTheReaderWouldRejectIsNotWritten_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("problem");
        QTest::newRow("31st of February")
            << int(schema::contri::fecha_firma) << u"31/02/2002"_s
            << u"línea 3: fecha_firma (posición 353) \"31022002\" no es una fecha ddmmaaaa"_s;
        // The usual modulo 11 rule gives 8 for these first ten digits: 3×5 + 7×3 = 36, 36 mod 11 =
        // 3, and 11 − 3 = 8. The final 9 is therefore wrong although the length and the digits are
        // in order.
        QTest::newRow("CUIT check digit")
            << int(schema::contri::cuit) << u"30700000009"_s
            << u"línea 3: cuit (posición 361) \"30700000009\": dígito verificador erróneo"_s;
    }
    void fileTheReaderWouldRejectIsNotWritten() {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, problem);
        // The fault is put in a copy: the values are taken out as a Row, one is replaced, and the
        // Row is wrapped in a new Record.
        Declaration flawed = declaration;
        Row contri = flawed.contri.values();
        contri[field] = value;
        flawed.contri = Record(contri);
        QTemporaryDir disk;
        QVERIFY(test::writeBytes(disk.filePath(u"DDJJ.TXT"_s), "anterior"));
        FolderDrives drives;
        RecordingMessages messages;
        // With a Yes waiting, a run that asked would be free to go on and replace the file, so the
        // old contents checked at the end show that the refusal came from the file check.
        messages.answerNext(MessageAnswer::Yes);
        QCOMPARE(Grabar(flawed, drives, disk.path(), messages).kind, Kind::Failed);
        QCOMPARE(messages.shown.size(), 1); // no question: the folder was not looked at
        QCOMPARE(messages.last().text,
                 u"Error N°: 5 - Descripción: El archivo DDJJ.TXT no pasaría la verificación: "_s +
                     problem + u".-\nSe conserva el archivo DDJJ.TXT anterior."_s);
        QCOMPARE(test::readBytes(disk.filePath(u"DDJJ.TXT"_s)), QByteArray("anterior"));
    }

    void folderWithDataAsksFirst_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No leaves the folder untouched") << false;
        QTest::newRow("Yes replaces DDJJ.TXT and keeps the rest") << true;
    }

    // Both rows start from the same two files and differ just in the answer. The question must be
    // the first message; with Yes the success notice follows it, which makes two, and with No
    // nothing more is shown.
    void folderWithDataAsksFirst() {
        QFETCH(bool, yes);
        QTemporaryDir disk;
        QVERIFY(test::writeBytes(disk.filePath(u"otro.doc"_s), "otro"));
        QVERIFY(test::writeBytes(disk.filePath(u"DDJJ.TXT"_s), "viejo"));
        FolderDrives drives;
        RecordingMessages messages;
        messages.answerNext(yes ? MessageAnswer::Yes : MessageAnswer::No);

        const ExportOutcome r = Grabar(declaration, drives, disk.path(), messages);

        const auto &question = messages.shown.first();
        QCOMPARE(question.text, u"   La unidad seleccionada contiene datos!\n\r Desea continuar "
                                "con el proceso de grabación ?"_s);
        QCOMPARE(question.title, u"ATENCION!!!"_s);
        QCOMPARE(question.icon, MessageIcon::Exclamation);
        QCOMPARE(question.buttons, MessageButtons::YesNo);
        QCOMPARE(test::readBytes(disk.filePath(u"otro.doc"_s)), "otro");
        // An exact list, not a search for DDJJ.TXT, so a temporary file left by either answer
        // would fail here.
        QCOMPARE(entries(disk.path()), (QStringList{u"DDJJ.TXT"_s, u"otro.doc"_s}));
        if (yes) {
            QCOMPARE(r.kind, Kind::Written);
            QCOMPARE(test::readBytes(disk.filePath(u"DDJJ.TXT"_s)), expected);
            QCOMPARE(messages.shown.size(), 2);
        } else {
            QCOMPARE(r.kind, Kind::Declined);
            QCOMPARE(test::readBytes(disk.filePath(u"DDJJ.TXT"_s)), "viejo");
            QCOMPARE(messages.shown.size(), 1);
            // The old contents alone would not tell a skipped write from one that was undone; the
            // counter shows that none was tried.
            QCOMPARE(drives.writes, 0);
        }
    }

    // A new DDJJ.TXT gets the mode of any new file under the user's umask; a
    // replaced one keeps its own.
    void writtenFileMode_data() { test::addWrittenModeRows(); }

    // `old` is the mode of a DDJJ.TXT already there, and a negative value means that there is
    // none. `mask` is the umask during the export and `mode` the permissions expected afterwards.
    void writtenFileMode() {
        QFETCH(int, mask);
        QFETCH(int, old);
        QFETCH(int, mode);
        QTemporaryDir disk;
        const QString file = disk.filePath(u"DDJJ.TXT"_s);
        if (old >= 0) {
            QVERIFY(test::writeBytes(file, "anterior"));
            // The mode is set explicitly because the one that writeBytes leaves depends on the
            // umask of whoever runs the tests.
            QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(old)), 0);
        }
        FolderDrives drives;
        RecordingMessages messages;
        messages.answerNext(MessageAnswer::Yes);
        // Set after the old file is prepared, so that the mask under test acts on the export's own
        // files.
        test::UmaskScope scope{mode_t(mask)};

        QCOMPARE(Grabar(declaration, drives, disk.path(), messages).kind, Kind::Written);

        QCOMPARE(test::readBytes(file), expected);
        QCOMPARE(test::modeOf(file), mode);
    }

    // The declaration is in the clear: while it is written, nobody else may
    // read the temporary file, whatever the umask.
    void temporaryIsPrivateWhileWritten() {
        QTemporaryDir disk;
        FolderDrives drives;
        QStringList seen;
        // Called while the file is being written, it notes every entry of the folder with its mode
        // in octal, for instance "TMabc123 600". Checking after the run would be too late, as the
        // temporary is gone by then.
        drives.whileWriting = [&seen](const QString &folder) {
            for (const QString &name : entries(folder))
                seen << name + u' ' + QString::number(test::modeOf(QDir(folder).filePath(name)), 8);
        };
        RecordingMessages messages;
        // Umask 0 takes no permission away, so a file created the ordinary way would be 0666. The
        // 600 seen during the write can then come from nothing but the export itself.
        test::UmaskScope scope(0);
        QCOMPARE(Grabar(declaration, drives, disk.path(), messages).kind, Kind::Written);
        // Without this the loop below would pass over an empty list if the hook had not been
        // called.
        QVERIFY(!seen.isEmpty());
        for (const QString &entry : seen)
            QVERIFY2(entry.startsWith(u"TM"_s) && entry.endsWith(u" 600"_s), qPrintable(entry));
        // Once finished the file does follow the umask: with 0 that is 0666, so the private mode
        // must not stay on the final file.
        QCOMPARE(test::modeOf(disk.filePath(u"DDJJ.TXT"_s)), 0666);
    }

    // What an export stopped part-way (killed, the power gone) left in the
    // folder: its own temporary file, abandoned, is removed before the folder
    // is looked at, so it neither makes the export ask nor stays; anything
    // else stays where it is and is data.
    void abandonedTemporaries_data() {
        // The names differ in what follows TM: six characters in the first and seven in the
        // second.
        test::LeftTemporary::addRows(u"TMabc123"_s, u"TMabc1234"_s);
    }

    void abandonedTemporaries() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        QTemporaryDir disk, elsewhere;
        test::LeftTemporary left(disk.filePath(name), kind, expected,
                                 elsewhere.filePath(u"DDJJ.TXT"_s));
        QVERIFY(left.ok());
        FolderDrives drives;
        RecordingMessages messages;
        // Used by the rows in which the entry counts as data and the export asks. In the others it
        // is left over, and the message count tells the two cases apart.
        messages.answerNext(MessageAnswer::Yes);

        const ExportOutcome r = Grabar(declaration, drives, disk.path(), messages);
        // The leftover stays as the fixture set it up during the whole run and is let go just
        // before the folder is inspected.
        left.release();

        QCOMPARE(r.kind, Kind::Written);
        QCOMPARE(test::readBytes(disk.filePath(u"DDJJ.TXT"_s)), expected);
        // No question when the folder held only the abandoned temporary.
        QCOMPARE(messages.shown.size(), removed ? 1 : 2);
        // DDJJ.TXT sorts before names that start with TM, which is the order `entries` returns.
        QCOMPARE(entries(disk.path()),
                 (removed ? QStringList{u"DDJJ.TXT"_s} : QStringList{u"DDJJ.TXT"_s, name}));
        QVERIFY(left.elsewhereUntouched());
    }

    void unreadableFolderIsFailure52_data() {
        QTest::addColumn<bool>("missing");
        QTest::newRow("folder that does not exist") << true;
        QTest::newRow("drive that cannot be read") << false;
    }

    // A folder that is missing and a drive that fails to read must look the same to the user:
    // error 52, one message, no write. The missing folder is a name inside a temporary one, so the
    // path surely does not exist.
    void unreadableFolderIsFailure52() {
        QFETCH(bool, missing);
        QTemporaryDir disk;
        FolderDrives drives;
        const QString folder = missing ? disk.filePath(u"sin-disco"_s) : disk.path();
        if (!missing)
            drives.unreadable.insert(folder);
        RecordingMessages messages;
        const ExportOutcome r = Grabar(declaration, drives, folder, messages);
        QCOMPARE(r.kind, Kind::UnreadableDrive);
        QCOMPARE(r.errorNumber, 52);
        QCOMPARE(messages.shown.size(), 1);
        // This text has no space after "N°:" and its title is "ATENCION!!!", unlike the messages
        // of the other failures, which have "N°: " and "ATENCION.-". The comparisons are exact, so
        // the two forms must not be merged.
        QCOMPARE(messages.last().text, u"Error N°:52 - Descripción: Diskettera vacía.-"_s);
        QCOMPARE(messages.last().title, u"ATENCION!!!"_s);
        QCOMPARE(messages.last().icon, MessageIcon::Exclamation);
        QCOMPARE(drives.writes, 0);
    }

    // A failed run never leaves a new file, and says which DDJJ.TXT is left:
    // a value that cannot be written stops before the folder is looked at.
    void failureSaysWhichFileIsLeft_data() {
        // `failure` picks the fault to set up, `old` puts a DDJJ.TXT and another file in the
        // folder, and `asked` tells whether the question comes before the failure. The message
        // ends with `kept` or `none` according to `old`.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("old");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("text");
        const QString kept = u"\nSe conserva el archivo DDJJ.TXT anterior."_s;
        const QString none = u"\nNo quedó ningún archivo DDJJ.TXT en la unidad."_s;
        QTest::newRow("too long value")
            << u"value"_s << true << false
            << u"Error N°: 6 - Descripción: El campo razon_social de contri tiene 31 caracteres "
               "y su ancho en el archivo es 30.-"_s +
                   kept;
        // Ł is U+0141, which Windows-1252 lacks, and it is the first character of the value. Ź is
        // not in that set either, but the message names the first one found.
        QTest::newRow("character outside Windows-1252")
            << u"encoding"_s << true << false
            << u"Error N°: 5 - Descripción: El campo razon_social de contri contiene un carácter "
               "que no puede grabarse en el archivo (U+0141).-"_s +
                   kept;
        QTest::newRow("value, no file before")
            << u"value"_s << false << false
            << u"Error N°: 6 - Descripción: El campo razon_social de contri tiene 31 caracteres "
               "y su ancho en el archivo es 30.-"_s +
                   none;
        QTest::newRow("write-protected")
            << u"protected"_s << true << true
            << u"Error N°: 70 - Descripción: Disco protegido contra escritura.-"_s + kept;
        QTest::newRow("bad medium")
            << u"readback"_s << true << true
            << u"Error N°: 57 - Descripción: El archivo grabado no coincide con los datos, el "
               "medio puede estar dañado.-"_s +
                   kept;
        // The folder starts empty, so nothing is asked, and the file that failed its read-back
        // must be removed again: the folder has to end up empty.
        QTest::newRow("bad medium, no file before")
            << u"readback"_s << false << false
            << u"Error N°: 57 - Descripción: El archivo grabado no coincide con los datos, el "
               "medio puede estar dañado.-"_s +
                   none;
    }

    void failureSaysWhichFileIsLeft() {
        QFETCH(QString, failure);
        QFETCH(bool, old);
        QFETCH(bool, asked);
        QFETCH(QString, text);
        QTemporaryDir disk;
        if (old) {
            QVERIFY(test::writeBytes(disk.filePath(u"DDJJ.TXT"_s), "anterior"));
            QVERIFY(test::writeBytes(disk.filePath(u"otro.doc"_s), "otro"));
        }
        FolderDrives drives;
        Declaration d = declaration;
        // The value faults are put in a copy of the declaration and the medium faults in the
        // drives. 31 letters are one more than the 30 that razon_social has in the file.
        if (failure == u"value"_s || failure == u"encoding"_s) {
            Row values = d.contri.values();
            values[schema::contri::razon_social] =
                failure == u"value"_s ? QString(31, u'X') : u"ŁÓDŹ SA"_s;
            d.contri = Record(values);
        } else if (failure == u"protected"_s) {
            drives.writeFailure = Error(70, u"Disco protegido contra escritura"_s);
        } else {
            // The write itself succeeds, but what is read back has each '0' turned into '1'. The
            // file holds zeros, the agent number 011116 among them, so the comparison with the
            // data must fail.
            drives.corruptReadBack = [](QByteArray b) { return b.replace('0', '1'); };
        }
        RecordingMessages messages;
        messages.answerNext(MessageAnswer::Yes);

        const ExportOutcome r = Grabar(d, drives, disk.path(), messages);

        QCOMPARE(r.kind, Kind::Failed);
        if (old) {
            QCOMPARE(entries(disk.path()), (QStringList{u"DDJJ.TXT"_s, u"otro.doc"_s}));
            QCOMPARE(test::readBytes(disk.filePath(u"DDJJ.TXT"_s)), "anterior");
        } else {
            // Neither a DDJJ.TXT nor a temporary may remain when there was no file before.
            QCOMPARE(entries(disk.path()), QStringList());
        }
        QCOMPARE(messages.shown.size(), asked ? 2 : 1);
        // A value fault stops the export before it writes. The other faults arise in the write or
        // after it, so the counter is not checked for them.
        if (failure == u"value"_s || failure == u"encoding"_s)
            QCOMPARE(drives.writes, 0);
        QCOMPARE(messages.last().text, text);
        QCOMPARE(messages.last().title, u"ATENCION.-"_s);
        QCOMPARE(messages.last().icon, MessageIcon::Exclamation);
        QCOMPARE(messages.last().buttons, MessageButtons::Ok);
    }

    // A medium with little room: the new file goes beside the old one when it
    // fits, in its place when it does not, and when not even that, nowhere:
    // the old file is not removed for nothing.
    void fullMediumTakesTheNewFileInPlaceOfTheOld_data() {
        // Sizes are derived from the real file length n. With n = 1000, the second row has 500
        // free, too little beside the old file, but 1500 once the old 1000 are given up. The third
        // has 500 + 500, exactly enough, and the last 250 + 250 = 500, too little either way.
        // Writing n - n / 2 keeps the sum exact for an odd n: 500 + 501 = 1001.
        QTest::addColumn<int>("oldSize");
        QTest::addColumn<int>("free");
        QTest::addColumn<bool>("written");
        const int n = int(ddjj::fileBytes(declaration).size());
        QTest::newRow("room for both") << n << n + 512 << true;
        QTest::newRow("room for one of them") << n << n / 2 << true;
        QTest::newRow("just room for the new one in place of the old")
            << n / 2 << n - n / 2 << true;
        QTest::newRow("no room for the new one at all") << n / 4 << n / 4 << false;
    }

    void fullMediumTakesTheNewFileInPlaceOfTheOld() {
        QFETCH(int, oldSize);
        QFETCH(int, free);
        QFETCH(bool, written);
        QTemporaryDir disk;
        QVERIFY(test::writeBytes(disk.filePath(u"otro.doc"_s), "otro"));
        QVERIFY(test::writeBytes(disk.filePath(u"DDJJ.TXT"_s), QByteArray(oldSize, 'v')));
        FolderDrives drives;
        // The 4 is the size of otro.doc, whose contents are "otro". Adding the old file and the
        // free room gives the total that the simulated medium can hold.
        drives.capacity = 4 + oldSize + free;
        RecordingMessages messages;
        messages.answerNext(MessageAnswer::Yes);

        const ExportOutcome r = Grabar(declaration, drives, disk.path(), messages);

        // The folder holds data in every row, so the question comes first, and the second message
        // gives the result, good or bad.
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(test::readBytes(disk.filePath(u"otro.doc"_s)), "otro");
        if (written) {
            QCOMPARE(r.kind, Kind::Written);
            QCOMPARE(messages.last().text, u"El Proceso se realizó con éxito.-"_s);
            QCOMPARE(entries(disk.path()), (QStringList{u"DDJJ.TXT"_s, u"otro.doc"_s}));
            QCOMPARE(test::readBytes(disk.filePath(u"DDJJ.TXT"_s)), expected);
        } else {
            QCOMPARE(r.kind, Kind::Failed);
            QCOMPARE(r.errorNumber, 61);
            QCOMPARE(messages.last().text,
                     u"Error N°: 61 - Descripción: Disco lleno.-\nSe conserva "
                     "el archivo DDJJ.TXT anterior."_s);
            QCOMPARE(entries(disk.path()), (QStringList{u"DDJJ.TXT"_s, u"otro.doc"_s}));
            // The old bytes must survive whole: the lack of room has to be known before the old
            // file is given up.
            QCOMPARE(test::readBytes(disk.filePath(u"DDJJ.TXT"_s)), QByteArray(oldSize, 'v'));
        }
    }

    // The medium is taken out and its mount point stays behind as an empty
    // folder of the system's disk: nothing is written there.
    void mediumTakenOutIsFailure52_data() {
        QTest::addColumn<bool>("duringQuestion");
        QTest::newRow("before the run") << false;
        QTest::newRow("while the question is shown") << true;
    }

    // In the first row the folder is empty, which by itself would be written without a question,
    // so error 52 can come just from the missing mount. In the second the old file is there to
    // raise the question, and the medium goes while it is shown.
    void mediumTakenOutIsFailure52() {
        QFETCH(bool, duringQuestion);
        QTemporaryDir disk;
        if (duringQuestion)
            QVERIFY(test::writeBytes(disk.filePath(u"DDJJ.TXT"_s), "anterior"));
        FolderDrives drives;
        drives.addFolder(disk.path());
        QCOMPARE(drives.available().size(), 1); // the list the user chose from
        // Takes the medium out at the moment of the question and then lets the base class record
        // it and answer. The folder was therefore good at the first look and is not when the Yes
        // comes back, so the export has to check the mount again before writing.
        struct TakeOutOnQuestion : RecordingMessages {
            std::function<void()> takeOut;
            MessageAnswer show(const Message &message, MessageButtons buttons) override {
                if (buttons == MessageButtons::YesNo)
                    takeOut();
                return RecordingMessages::show(message, buttons);
            }
        } messages;
        // Just marks the drive as unmounted; the folder stays on disk, like a mount point left
        // behind.
        messages.takeOut = [&] { drives.unmounted.insert(disk.path()); };
        messages.answerNext(MessageAnswer::Yes);
        if (!duringQuestion)
            messages.takeOut();

        const ExportOutcome r = Grabar(declaration, drives, disk.path(), messages);

        QCOMPARE(r.kind, Kind::UnreadableDrive);
        QCOMPARE(r.errorNumber, 52);
        // With the question there are two messages, the question and the error; without it there
        // is the error alone.
        QCOMPARE(messages.shown.size(), duringQuestion ? 2 : 1);
        QCOMPARE(messages.last().text, u"Error N°:52 - Descripción: Diskettera vacía.-"_s);
        QCOMPARE(messages.last().title, u"ATENCION!!!"_s);
        QCOMPARE(entries(disk.path()), duringQuestion ? QStringList{u"DDJJ.TXT"_s} : QStringList());
        if (duringQuestion)
            QCOMPARE(test::readBytes(disk.filePath(u"DDJJ.TXT"_s)), "anterior");

        // Back in: the same drive takes the file.
        drives.unmounted.clear();
        // In the second row the old file makes this run ask again, which would take the medium out
        // once more. A function that does nothing is needed, since calling an empty std::function
        // throws.
        messages.takeOut = [] {};
        messages.clear();
        messages.answerNext(MessageAnswer::Yes);
        QCOMPARE(Grabar(declaration, drives, disk.path(), messages).kind, Kind::Written);
        QCOMPARE(test::readBytes(disk.filePath(u"DDJJ.TXT"_s)), expected);
    }

    // The file written by the first export counts as data for the second, even though its contents
    // are the same, so the question comes before it is replaced.
    void secondExportAsksAgain() {
        QTemporaryDir disk;
        FolderDrives drives;
        RecordingMessages messages;
        QCOMPARE(Grabar(declaration, drives, disk.path(), messages).kind, Kind::Written);
        messages.clear();
        messages.answerNext(MessageAnswer::Yes);
        QCOMPARE(Grabar(declaration, drives, disk.path(), messages).kind, Kind::Written);
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(messages.shown.first().title, u"ATENCION!!!"_s);
        QCOMPARE(test::readBytes(disk.filePath(u"DDJJ.TXT"_s)), expected);
        QCOMPARE(entries(disk.path()), QStringList{u"DDJJ.TXT"_s});
    }

    void systemDrivesWriteFailures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("folder gone") << u"gone"_s << 76 << u"No se encontró la ruta de acceso"_s;
        QTest::newRow("name taken by a folder")
            << u"folder"_s << 75 << u"Es una carpeta, no un archivo"_s;
        QTest::newRow("folder name too long")
            << u"long"_s << 75 << u"El nombre del archivo es demasiado largo"_s;
    }

    // Calls the real drives directly, with no question or message between, to check how errors of
    // the operating system become error numbers and texts.
    void systemDrivesWriteFailures() {
        QFETCH(QString, kind);
        QFETCH(int, number);
        QFETCH(QString, description);
        QTemporaryDir disk;
        QString folder = disk.path();
        // A name of 256 letters is one over the 255 that usual file systems accept. In the last
        // case a folder called DDJJ.TXT takes the name that the file needs.
        if (kind == u"gone"_s)
            folder = disk.filePath(u"sin-disco"_s);
        else if (kind == u"long"_s)
            folder = disk.filePath(QString(256, u'd'));
        else
            QVERIFY(QDir(folder).mkdir(u"DDJJ.TXT"_s));
        try {
            SystemDrives().writeFile(folder, u"DDJJ.TXT"_s, "x\r\n");
            // Reached when writeFile returns without throwing, which is wrong in all three cases.
            QFAIL("no failure");
        } catch (const Error &e) {
            QCOMPARE(e.number(), number);
            QCOMPARE(e.description(), description);
        }
        // The failed write must not leave its temporary beside the folder that holds the name. In
        // the other two cases there is no folder to list.
        if (kind == u"folder"_s)
            QCOMPARE(entries(folder), QStringList{u"DDJJ.TXT"_s});
    }

    void currentDriveIsTheDeepestRootHoldingThePath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("index");
        QTest::newRow("inside a medium") << u"/media/usb/a"_s << 1;
        QTest::newRow("the medium's root") << u"/media/usb"_s << 1;
        QTest::newRow("a name that only begins like it") << u"/media/usb2"_s << 2;
        QTest::newRow("home volume") << u"/home/ana"_s << 3;
        QTest::newRow("root volume") << u"/opt"_s << 2;
        QTest::newRow("no volume holds it") << u""_s << 0;
    }

    void currentDriveIsTheDeepestRootHoldingThePath() {
        QFETCH(QString, path);
        QFETCH(int, index);
        // Order matters here: "/" comes before "/home" and holds /home/ana too, so taking the
        // first match would give 2 and not 3. /media/usb2 must not match /media/usb, because whole
        // path components count, and it falls to "/". An empty path matches nothing and gives 0.
        const QVector<Drive> drives{{u"A"_s, u"/media/cd"_s, true},
                                    {u"B"_s, u"/media/usb"_s, true},
                                    {u"C"_s, u"/"_s, false},
                                    {u"D"_s, u"/home"_s, false}};
        QCOMPARE(driveIndexOf(drives, path), index);
    }

    // Works on whatever volumes the machine has, so it checks rules that hold for any list and not
    // particular drives. An empty list passes.
    void systemDrivesListRealFolders() {
        const SystemDrives system;
        const QVector<Drive> drives = system.available();
        bool seenFixed = false;
        for (const Drive &d : drives) {
            QVERIFY2(QFileInfo(d.rootPath).isDir(), qPrintable(d.rootPath));
            QVERIFY(!d.rootPath.startsWith(u"/proc"_s) && !d.rootPath.startsWith(u"/sys"_s));
            // Once a fixed volume has been seen, a removable one after it fails: removable,
            // removable, fixed passes, while fixed, removable does not.
            QVERIFY2(!(d.removable && seenFixed), "removable media come first");
            seenFixed = seenFixed || !d.removable;
            // Every listed volume is mounted: a look at it is no failure 52.
            const QFileInfo root(d.rootPath);
            // A root that the user may not list would fail for lack of permission, which says
            // nothing about whether it is mounted.
            if (!root.isReadable() || !root.isExecutable())
                continue;
            try {
                system.holdsAnything(d.rootPath);
            } catch (const Error &e) {
                // Other errors are let through, as a listed volume may fail in other ways. Just 52
                // would contradict its being in the list.
                QVERIFY2(e.number() != 52, qPrintable(d.rootPath));
            }
        }
    }
};

// No window is opened, as the messages go to a recorder, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestGrabarProcedure)
#include "tst_grabar.moc"
