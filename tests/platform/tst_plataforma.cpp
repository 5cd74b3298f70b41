/*
 * Exercises the platform layer on real files, settings and widgets: the lock that detects another
 * running copy, the lock on the database, the password lookup, the enquiries line and the modal
 * message box. Contention is played inside one process by several lock objects on the same path,
 * in temporary folders. User settings are redirected before the first test to a temporary folder
 * shared by the whole run, so a value stored by one test is still there for the next ones.
 * Table-driven tests take their rows from the method of the same name ending in _data.
 */
#include "core/Error.h"
#include "platform/DatabaseLock.h"
#include "platform/InstanceLock.h"
#include "platform/Keyring.h"
#include "platform/MessageBoxMessages.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace reten;

// QTest keeps table cells as Qt metatypes, so both enums are declared as such for messageBox_data
// to store and QFETCH to read back.
Q_DECLARE_METATYPE(reten::MessageIcon)
Q_DECLARE_METATYPE(reten::MessageButtons)

class TestPlatform : public QObject {
    Q_OBJECT
  private slots:
    // QTest runs this before the tests, and runs none of them if it fails. The redirection comes
    // first because Qt does not apply setPath to QSettings objects that already exist.
    void initTestCase() {
        QVERIFY(settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    }

    void oneCopyPerUser() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"reten.lock"_s);
        // Held by pointer so that the test can destroy it midway, while the second lock object is
        // still alive.
        auto first = std::make_unique<LockFileInstanceLock>(path);
        QVERIFY(!first->otherCopyRunning());
        QVERIFY(!first->otherCopyRunning()); // its own lock is no other copy
        LockFileInstanceLock second(path);
        QVERIFY(second.otherCopyRunning());
        first.reset();
        // Asking also takes the lock when it is free: with the first object gone, the second gets
        // it and reports no other copy.
        QVERIFY(!second.otherCopyRunning());
    }

    // The base's lock: the program holds it shared (so can several), a
    // restore alone; the lock file takes the base's mode and is never
    // followed through a link.
    void databaseLockFile() {
        QTemporaryDir dir;
        const QString base = dir.filePath(u"RETEN.MDB"_s);
        QFile f(base);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // 0640 is not what a new file gets under the common umask 022 (0644), so finding it on the
        // lock file shows that the mode came from the base.
        QCOMPARE(::chmod(QFile::encodeName(base).constData(), 0640), 0);
        using E = DatabaseLock::State;
        FileDatabaseLock program;
        FileDatabaseLock otherProgram;
        FileDatabaseLock restoration;
        QCOMPARE(program.share(base), E::Held);
        QCOMPARE(otherProgram.share(base), E::Held);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(base + u".lock"_s).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0640));
        // A reservation needs every sharer gone: it is refused with two, refused again with one
        // left, and granted after both release. The same object can retry after a refusal.
        QCOMPARE(restoration.reserve(base), E::InUse);
        program.release();
        QCOMPARE(restoration.reserve(base), E::InUse);
        otherProgram.release();
        QCOMPARE(restoration.reserve(base), E::Held);
        // While reserved, the base refuses a sharer and a second reservation alike. After the
        // release, the sharer that was refused succeeds with the same object.
        QCOMPARE(program.share(base), E::InUse);
        QCOMPARE(otherProgram.reserve(base), E::InUse);
        restoration.release();
        QCOMPARE(program.share(base), E::Held);

        const QString otherDatabase = dir.filePath(u"otra/RETEN.MDB"_s);
        QVERIFY(QDir(dir.path()).mkdir(u"otra"_s));
        // The link points to a file that does not exist. Opening the lock through it with
        // permission to create would make that file, so its absence at the end shows the link was
        // not followed.
        QVERIFY(QFile::link(dir.filePath(u"plantado"_s), otherDatabase + u".lock"_s));
        QCOMPARE(restoration.reserve(otherDatabase), E::NoLock);
        QCOMPARE(restoration.reason(), u"El archivo es un enlace simbólico"_s);
        QVERIFY(!QFile::exists(dir.filePath(u"plantado"_s)));
    }

    // The parent folder does not exist, so the lock file cannot be created. The answer is then "no
    // other copy", which leaves a user without a usable lock able to start the program.
    void unreachableLockIsNoOtherCopy() {
        QTemporaryDir dir;
        LockFileInstanceLock lock(dir.filePath(u"no-existe/reten.lock"_s));
        QVERIFY(!lock.otherCopyRunning());
    }

    // A lock file left behind, emptied or filled by someone else is no
    // running copy: only a lock held by a live copy counts.
    void foreignLockFileDoesNotBlock() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"reten.lock"_s);
        QFile planted(path);
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.write("99999\notra-maquina\notra-aplicacion\n");
        planted.close();
        LockFileInstanceLock lock(path);
        QVERIFY(!lock.otherCopyRunning());
        // Emptying the file does not free the lock the first object took: holding it does not
        // depend on the file's contents.
        QVERIFY(planted.resize(0));
        LockFileInstanceLock again(path);
        QVERIFY(again.otherCopyRunning()); // the first still holds it
    }

    // The folder of the default path must already exist when the path is returned, belong to the
    // current user and grant nothing to group or others.
    void lockPathInPrivateFolder() {
        const QString path = LockFileInstanceLock::defaultPath();
        QVERIFY(path.endsWith(u".lock"_s));
        const QFileInfo folder(QFileInfo(path).path());
        QVERIFY(folder.isDir());
        QCOMPARE(folder.ownerId(), uint(::getuid()));
        QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
    }

    // Without a private runtime folder the lock lives in the user's own
    // folder of the temporary folder, created 0700; a folder under that name
    // that is open to others (planted) is never used.
    void lockFolderWithoutRuntime() {
        QTemporaryDir tmp, open;
        // Qt's permission flags use one hexadecimal digit each for owner, user, group and others.
        // 0x7777 therefore opens the folder to everyone, and the mask 0x0077 used below selects
        // group and others.
        QVERIFY(QFile::setPermissions(open.path(), QFile::Permissions(0x7777)));
        // The user's numeric id is part of the name, so users sharing a temporary folder get
        // separate ones: id 1000 gives AgentesRetencion-1000.
        const QString own = tmp.filePath(u"AgentesRetencion-"_s + QString::number(::getuid()));

        const QString path = LockFileInstanceLock::pathIn(open.path(), tmp.path());
        QCOMPARE(path, QDir(own).filePath(u"AgentesRetencion.lock"_s));
        QCOMPARE(QFileInfo(own).permissions() & 0x0077, QFile::Permissions());

        // Now the fallback folder is open too and no runtime folder is given, so there is nowhere
        // left to put the lock. pathIn answers with an empty path, which otherCopyRunning must
        // accept and treat as no other copy.
        QVERIFY(QFile::setPermissions(own, QFile::Permissions(0x7777)));
        QCOMPARE(LockFileInstanceLock::pathIn(QString(), tmp.path()), QString());
        // The braces matter: with parentheses, C++ would read this line as a function declaration.
        LockFileInstanceLock withoutLock{QString()};
        QVERIFY(!withoutLock.otherCopyRunning());
    }

    void passwordWithoutKeyring() {
        // No credential store is reachable here: the default key is used.
        QCOMPARE(databasePassword(), u"KOVAL"_s);
    }

    // The password setting by what the credential store answers.
    void passwordFromKeyring_data() {
        // One outcome for each expected read, stored as int. The waits column must have the same
        // length, since each read records its wait.
        QTest::addColumn<QList<int>>("answers"); // Keyring::Outcome per read
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("password"); // empty: Error 3031
        QTest::addColumn<QList<int>>("waits");
        using O = Keyring::Outcome;
        QTest::newRow("guardada") << QList<int>{int(O::Found)} << u"OTRA"_s << u"OTRA"_s
                                  << QList<int>{keyringWaitMs};
        // A missing entry and a missing store are both final answers: one read, then the default
        // key.
        QTest::newRow("sin entrada")
            << QList<int>{int(O::NotFound)} << QString() << u"KOVAL"_s << QList<int>{keyringWaitMs};
        QTest::newRow("sin almacen")
            << QList<int>{int(O::NoStore)} << QString() << u"KOVAL"_s << QList<int>{keyringWaitMs};
        // Only silence leads to a second read, made with the other wait. If that one is silent
        // too, as in the next row, the result is an error and not the default key.
        QTest::newRow("lento, luego responde")
            << QList<int>{int(O::NoAnswer), int(O::Found)} << u"OTRA"_s << u"OTRA"_s
            << QList<int>{keyringWaitMs, slowKeyringWaitMs};
        QTest::newRow("no responde") << QList<int>{int(O::NoAnswer), int(O::NoAnswer)} << QString()
                                     << QString() << QList<int>{keyringWaitMs, slowKeyringWaitMs};
    }

    // Runs databasePassword against a scripted store that hands out the row's outcomes in order
    // and notes each wait. An empty expected password selects the branch that requires an
    // exception.
    void passwordFromKeyring() {
        QFETCH(QList<int>, answers);
        QFETCH(QString, value);
        QFETCH(QString, password);
        QFETCH(QList<int>, waits);
        struct Script : Keyring {
            QList<int> answers;
            QString value;
            QList<int> waits;
            Answer read(const QString &key, int waitMs) override {
                if (key != u"ClaveBase"_s)
                    qFatal("unexpected key");
                waits << waitMs;
                // takeFirst needs a non-empty list, so a row must supply an outcome for every read
                // the lookup makes.
                const auto outcome = Outcome(answers.takeFirst());
                return {outcome, outcome == Outcome::Found ? value : QString()};
            }
        } keyring;
        keyring.answers = answers;
        keyring.value = value;
        if (password.isEmpty()) {
            try {
                databasePassword(keyring);
                QFAIL("a store that does not answer must not give the default key");
            } catch (const Error &e) {
                QCOMPARE(e.number(), ErrorNumber::KeyringNoAnswer);
            }
        } else {
            QCOMPARE(databasePassword(keyring), password);
        }
        // Checked in both branches: it fixes the number of reads as well as the order of their
        // waits.
        QCOMPARE(keyring.waits, waits);
    }

    void enquiriesLineConfigurable() {
        QVERIFY(enquiriesLine().startsWith(u"Consultas:"_s));
        {
            // The inner scope destroys the QSettings object, which writes its pending changes,
            // before enquiriesLine reads the value.
            QSettings s(u"AgentesRetencion"_s, u"reten"_s);
            s.setValue(u"LineaConsultas"_s, u"Consultas: 0800-999-0000"_s);
        }
        QCOMPARE(enquiriesLine(), u"Consultas: 0800-999-0000"_s);
    }

    // Each row gives the icon and buttons requested, what the box must show for them, the label of
    // the button to press and the answer that press must return.
    void messageBox_data() {
        QTest::addColumn<MessageIcon>("icon");
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<int>("boxIcon");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("answer");
        QTest::newRow("exclamacion")
            << MessageIcon::Exclamation << MessageButtons::Ok << int(QMessageBox::Warning)
            << QStringList{u"Aceptar"_s} << u"Aceptar"_s << int(MessageAnswer::Ok);
        QTest::newRow("critico") << MessageIcon::Critical << MessageButtons::Ok
                                 << int(QMessageBox::Critical) << QStringList{u"Aceptar"_s}
                                 << u"Aceptar"_s << int(MessageAnswer::Ok);
        QTest::newRow("informacion")
            << MessageIcon::Information << MessageButtons::Ok << int(QMessageBox::Information)
            << QStringList{u"Aceptar"_s} << u"Aceptar"_s << int(MessageAnswer::Ok);
        QTest::newRow("pregunta si")
            << MessageIcon::Question << MessageButtons::YesNo << int(QMessageBox::Question)
            << QStringList{u"Sí"_s, u"No"_s} << u"Sí"_s << int(MessageAnswer::Yes);
        QTest::newRow("pregunta no")
            << MessageIcon::Exclamation << MessageButtons::YesNo << int(QMessageBox::Warning)
            << QStringList{u"Sí"_s, u"No"_s} << u"No"_s << int(MessageAnswer::No);
    }

    void messageBox() {
        QFETCH(MessageIcon, icon);
        QFETCH(MessageButtons, buttons);
        QFETCH(int, boxIcon);
        QFETCH(QStringList, texts);
        QFETCH(QString, press);
        QFETCH(int, answer);
        QString title, text;
        int iconSeen = -1;
        QStringList textsSeen;
        // Inspect the box once it is up, then answer it.
        QTimer::singleShot(0, this, [&] {
            // show returns only once the box is answered, so this code has to be scheduled
            // beforehand and runs in the box's own event loop. The locals it captures by reference
            // outlive it because show is still on the stack.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            iconSeen = int(box->icon());
            // The labels are collected before anything is pressed, because the click answers the
            // box.
            for (QAbstractButton *b : box->buttons())
                textsSeen.append(b->text());
            for (QAbstractButton *b : box->buttons())
                if (b->text() == press)
                    b->click();
        });
        MessageBoxMessages messages;
        const MessageAnswer r =
            messages.show(Message{u"Primera línea\n\rsegunda"_s, u"Atención "_s, icon}, buttons);
        QCOMPARE(int(r), answer);
        QCOMPARE(title, u"Atención "_s);
        // The "\n\r" pair of the message reaches the box as a single "\n", whereas the trailing
        // space of the title is kept.
        QCOMPARE(text, u"Primera línea\nsegunda"_s);
        QCOMPARE(iconSeen, boxIcon);
        // Sorting both lists leaves the order of the buttons out of the comparison.
        textsSeen.sort();
        texts.sort();
        QCOMPARE(textsSeen, texts);
    }

  private:
    // A member, so the folder lasts through all the tests and is removed with the test object.
    QTemporaryDir settings;
};

QTEST_MAIN(TestPlatform)
#include "tst_plataforma.moc"
