/*
 * Drives the export dialog with real mouse clicks and checks what reaches the disk. The
 * declaration is read once from a test database and shared by the tests; temporary folders stand
 * for the drives, and a recorder collects the messages and answers for the user. The first button
 * runs the export: success closes the dialog as accepted, while a refusal or an unreadable drive
 * leaves it open for another try. The second button closes it as rejected. One test also runs the
 * command line on the same database and compares the two files.
 */
#include "app/ddjj/DdjjCli.h"
#include "export/widgets/GenerarTXT.h"
#include "shell/Readiness.h"
#include "support/Fixtures.h"
#include "support/FolderDrives.h"
#include "support/RecordingMessages.h"
#include "support/TestFiles.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace reten;

class TestGenerarTXTScreen : public QObject {
    Q_OBJECT

    QTemporaryDir baseDir;
    // The command-line run opens the database by this path, whereas the dialogs are given the
    // declaration already read from it.
    QString base;
    Declaration declaration;

  private slots:
    // QTest runs this once before the tests. The agent has to be in the database before
    // checkReadiness, whose declaration is dereferenced unchecked, so the fixture must be one that
    // yields a declaration.
    void initTestCase() {
        base = test::createTestDatabaseFile(baseDir);
        auto db = Database::open(base, test::testKey);
        test::insertCompleteAgent(*db);
        declaration = *checkReadiness(*db, u"011116"_s).declaration;
    }

    void controls() {
        FolderDrives drives;
        drives.addFolder(u"/uno"_s);
        drives.addFolder(u"/dos"_s, false);
        RecordingMessages messages;
        GenerarTXT screen(declaration, drives, messages);
        QCOMPARE(screen.windowTitle(), u"Carga de datos a Diskette.-"_s);
        QVERIFY(screen.isModal());
        QVERIFY(!(screen.windowFlags() & Qt::WindowMinMaxButtonsHint));
        auto *frame = screen.findChild<QGroupBox *>(u"Frame1"_s);
        QVERIFY(frame);
        QCOMPARE(frame->title(), u"Seleccione Unidad:"_s);
        auto *drive = screen.findChild<QComboBox *>(u"Drive1"_s);
        QVERIFY(drive);
        QCOMPARE(drive->count(), 2);
        QCOMPARE(drive->currentIndex(), 0);
        QCOMPARE(drive->currentData().toString(), u"/uno"_s);

        // The list starts on the drive of the current folder.
        drives.current = u"/dos/trabajo"_s;
        // A second dialog is built because the first chose its drive before `current` was set;
        // /dos/trabajo lies under /dos, the second entry.
        GenerarTXT onCurrent(declaration, drives, messages);
        QCOMPARE(onCurrent.Drive1->currentData().toString(), u"/dos"_s);
        for (const QString &name : {u"Command1_0"_s, u"Command1_1"_s}) {
            auto *button = screen.findChild<QToolButton *>(name);
            QVERIFY(button);
            QVERIFY(!button->icon().isNull());
            QVERIFY(!button->toolTip().isEmpty());
        }
    }

    // The screen writes the very bytes of `ddjj exportar`.
    void writesWhatTheCommandWrites() {
        QTemporaryDir first, chosen, viaCommand;
        FolderDrives drives;
        drives.addFolder(first.path());
        drives.addFolder(chosen.path());
        RecordingMessages messages;
        GenerarTXT screen(declaration, drives, messages);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Entry 1 is not the preselected one, so the empty `first` folder below proves that the
        // export follows the selection and not the default.
        screen.Drive1->setCurrentIndex(1);
        QTest::mouseClick(screen.Command1[0], Qt::LeftButton);

        QCOMPARE(screen.result(), int(QDialog::Accepted));
        QVERIFY(!screen.isVisible());
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().text, u"El Proceso se realizó con éxito.-"_s);
        QVERIFY(QDir(first.path()).isEmpty());

        QString out, err;
        QTextStream o(&out), e(&err);
        cli::Context ctx{o, e, QString()};
        cli::Program program;
        cli::registerExportCommands(program);
        QCOMPARE(program.run({u"exportar"_s, u"--agente"_s, u"011116"_s, u"--destino"_s,
                              viaCommand.path(), u"--base"_s, base},
                             ctx),
                 0);
        const QByteArray bytes = test::readBytes(chosen.filePath(u"DDJJ.TXT"_s));
        // Two empty results would compare equal, so the dialog's file has to hold something before
        // the comparison counts.
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(bytes, test::readBytes(viaCommand.filePath(u"DDJJ.TXT"_s)));
    }

    void staysOpenAfterADeclinedOrFailedRun_data() {
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QString>("title");
        QTest::newRow("declined") << false << u"ATENCION!!!"_s;
        QTest::newRow("drive cannot be read") << true << u"ATENCION!!!"_s;
    }

    void staysOpenAfterADeclinedOrFailedRun() {
        QFETCH(bool, unreadable);
        QFETCH(QString, title);
        QTemporaryDir disk;
        // A file in the folder makes the export ask. No answer is queued for the first click, and
        // the row "declined" expects that to leave DDJJ.TXT unwritten.
        QFile other(disk.filePath(u"otro.doc"_s));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        FolderDrives drives;
        drives.addFolder(disk.path());
        if (unreadable)
            drives.unreadable.insert(disk.path());
        RecordingMessages messages;
        GenerarTXT screen(declaration, drives, messages);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTest::mouseClick(screen.Command1[0], Qt::LeftButton);
        QVERIFY(screen.isVisible());
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().title, title);
        QVERIFY(!QFile::exists(disk.filePath(u"DDJJ.TXT"_s)));

        // Another try on the same drive, now confirmed.
        drives.unreadable.clear();
        // otro.doc is still there, so the second try asks again and needs this Yes to go through.
        messages.answerNext(MessageAnswer::Yes);
        QTest::mouseClick(screen.Command1[0], Qt::LeftButton);
        QCOMPARE(screen.result(), int(QDialog::Accepted));
        QVERIFY(QFile::exists(disk.filePath(u"DDJJ.TXT"_s)));
    }

    void closeButtonWritesNothing() {
        QTemporaryDir disk;
        FolderDrives drives;
        drives.addFolder(disk.path());
        RecordingMessages messages;
        GenerarTXT screen(declaration, drives, messages);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTest::mouseClick(screen.Command1[1], Qt::LeftButton);
        QCOMPARE(screen.result(), int(QDialog::Rejected));
        QVERIFY(!screen.isVisible());
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(QDir(disk.path()).isEmpty());
    }
};

// The dialogs are widgets, so this test needs the main function that creates a full QApplication.
QTEST_MAIN(TestGenerarTXTScreen)
#include "tst_generartxt.moc"
