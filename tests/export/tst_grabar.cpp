#include "export/DdjjLayout.h"
#include "export/Grabar.h"
#include "platform/FolderDrives.h"
#include "platform/RecordingMessages.h"
#include "shell/Readiness.h"
#include "store/Schema.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;
using Tipo = ResultadoGrabar::Tipo;

namespace {

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeTextFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

} // namespace

class TestGrabar : public QObject {
    Q_OBJECT

    QTemporaryDir baseDir;
    Declaration declaration;
    QByteArray expected;

  private slots:
    void initTestCase() {
        auto db = test::openTestDatabase(baseDir);
        test::insertCompleteAgent(*db);
        Readiness r = verificarCarga(*db, u"011116"_s);
        QVERIFY(r.ready);
        declaration = *r.declaration;
        expected = ddjj::fileBytes(declaration);
    }

    void blankFolderIsWrittenWithoutQuestion() {
        QTemporaryDir disk;
        FolderDrives drives;
        RecordingMessages messages;
        const ResultadoGrabar r = Grabar(declaration, drives, disk.path(), messages);
        QCOMPARE(r.tipo, Tipo::Grabado);
        QCOMPARE(readFile(disk.filePath(u"DDJJ.TXT"_s)), expected);
        QCOMPARE(entries(disk.path()), QStringList{u"DDJJ.TXT"_s});
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().text, u"El Proceso se realizó con éxito.-"_s);
        QCOMPARE(messages.last().title, u"Carga de Archivo TXT.-"_s);
        QCOMPARE(messages.last().icon, MessageIcon::Exclamation);
        QCOMPARE(messages.last().buttons, MessageButtons::Ok);
    }

    void folderWithDataAsksFirst_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No leaves the folder untouched") << false;
        QTest::newRow("Yes replaces DDJJ.TXT and keeps the rest") << true;
    }

    void folderWithDataAsksFirst() {
        QFETCH(bool, yes);
        QTemporaryDir disk;
        writeTextFile(disk.filePath(u"otro.doc"_s), "otro");
        writeTextFile(disk.filePath(u"DDJJ.TXT"_s), "viejo");
        FolderDrives drives;
        RecordingMessages messages;
        messages.answerNext(yes ? MessageAnswer::Yes : MessageAnswer::No);

        const ResultadoGrabar r = Grabar(declaration, drives, disk.path(), messages);

        const auto &question = messages.shown.first();
        QCOMPARE(question.text, u"   La unidad seleccionada contiene datos!\n\r Desea continuar "
                                "con el proceso de grabación ?"_s);
        QCOMPARE(question.title, u"ATENCION!!!"_s);
        QCOMPARE(question.icon, MessageIcon::Exclamation);
        QCOMPARE(question.buttons, MessageButtons::YesNo);
        QCOMPARE(readFile(disk.filePath(u"otro.doc"_s)), "otro");
        QCOMPARE(entries(disk.path()), (QStringList{u"DDJJ.TXT"_s, u"otro.doc"_s}));
        if (yes) {
            QCOMPARE(r.tipo, Tipo::Grabado);
            QCOMPARE(readFile(disk.filePath(u"DDJJ.TXT"_s)), expected);
            QCOMPARE(messages.shown.size(), 2);
        } else {
            QCOMPARE(r.tipo, Tipo::Declinado);
            QCOMPARE(readFile(disk.filePath(u"DDJJ.TXT"_s)), "viejo");
            QCOMPARE(messages.shown.size(), 1);
            QCOMPARE(drives.writes, 0);
        }
    }

    void unreadableFolderIsFailure52_data() {
        QTest::addColumn<bool>("missing");
        QTest::newRow("folder that does not exist") << true;
        QTest::newRow("drive that cannot be read") << false;
    }

    void unreadableFolderIsFailure52() {
        QFETCH(bool, missing);
        QTemporaryDir disk;
        FolderDrives drives;
        const QString folder = missing ? disk.filePath(u"sin-disco"_s) : disk.path();
        if (!missing)
            drives.unreadable.insert(folder);
        RecordingMessages messages;
        const ResultadoGrabar r = Grabar(declaration, drives, folder, messages);
        QCOMPARE(r.tipo, Tipo::UnidadIlegible);
        QCOMPARE(r.numeroError, 52);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().text, u"Error N°:52 - Descripción: Diskettera vacía.-"_s);
        QCOMPARE(messages.last().title, u"ATENCION!!!"_s);
        QCOMPARE(messages.last().icon, MessageIcon::Exclamation);
        QCOMPARE(drives.writes, 0);
    }

    void failureAfterOpeningLeavesNoFile_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("text");
        QTest::newRow("too long value")
            << u"value"_s
            << u"Error N°: 6 - Descripción: El campo razon_social de contri tiene 31 caracteres "
               "y su ancho en el archivo es 30.-"_s;
        QTest::newRow("disk full") << u"full"_s << u"Error N°: 61 - Descripción: Disco lleno.-"_s;
        QTest::newRow("bad medium")
            << u"readback"_s
            << u"Error N°: 57 - Descripción: El archivo grabado no coincide con los datos, el "
               "medio puede estar dañado.-"_s;
    }

    void failureAfterOpeningLeavesNoFile() {
        QFETCH(QString, failure);
        QFETCH(QString, text);
        QTemporaryDir disk;
        writeTextFile(disk.filePath(u"DDJJ.TXT"_s), "anterior");
        writeTextFile(disk.filePath(u"otro.doc"_s), "otro");
        FolderDrives drives;
        Declaration d = declaration;
        if (failure == u"value"_s) {
            Row values = d.contri.values();
            values[schema::contri::razon_social] = QString(31, u'X');
            d.contri = Record(values);
        } else if (failure == u"full"_s) {
            drives.writeFailure = Error(61, u"Disco lleno"_s);
        } else {
            drives.corruptReadBack = [](QByteArray b) { return b.replace('0', '1'); };
        }
        RecordingMessages messages;
        messages.answerNext(MessageAnswer::Yes);

        const ResultadoGrabar r = Grabar(d, drives, disk.path(), messages);

        QCOMPARE(r.tipo, Tipo::Fallido);
        QCOMPARE(entries(disk.path()), QStringList{u"otro.doc"_s});
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(messages.last().text, text);
        QCOMPARE(messages.last().title, u"ATENCION.-"_s);
        QCOMPARE(messages.last().icon, MessageIcon::Exclamation);
        QCOMPARE(messages.last().buttons, MessageButtons::Ok);
    }

    void secondExportAsksAgain() {
        QTemporaryDir disk;
        FolderDrives drives;
        RecordingMessages messages;
        QCOMPARE(Grabar(declaration, drives, disk.path(), messages).tipo, Tipo::Grabado);
        messages.clear();
        messages.answerNext(MessageAnswer::Yes);
        QCOMPARE(Grabar(declaration, drives, disk.path(), messages).tipo, Tipo::Grabado);
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(messages.shown.first().title, u"ATENCION!!!"_s);
        QCOMPARE(readFile(disk.filePath(u"DDJJ.TXT"_s)), expected);
        QCOMPARE(entries(disk.path()), QStringList{u"DDJJ.TXT"_s});
    }

    void systemDrivesWriteFailures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("folder gone") << u"gone"_s << 76 << u"No se encontró la ruta de acceso"_s;
        QTest::newRow("name taken by a folder")
            << u"folder"_s << 75 << u"Error de acceso a la ruta o al archivo"_s;
    }

    void systemDrivesWriteFailures() {
        QFETCH(QString, kind);
        QFETCH(int, number);
        QFETCH(QString, description);
        QTemporaryDir disk;
        QString folder = disk.path();
        if (kind == u"gone"_s)
            folder = disk.filePath(u"sin-disco"_s);
        else
            QVERIFY(QDir(folder).mkdir(u"DDJJ.TXT"_s));
        try {
            SystemDrives().writeFile(folder, u"DDJJ.TXT"_s, "x\r\n");
            QFAIL("no failure");
        } catch (const Error &e) {
            QCOMPARE(e.number(), number);
            QCOMPARE(e.description(), description);
        }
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
        const QVector<Drive> drives{{u"A"_s, u"/media/cd"_s, true},
                                    {u"B"_s, u"/media/usb"_s, true},
                                    {u"C"_s, u"/"_s, false},
                                    {u"D"_s, u"/home"_s, false}};
        QCOMPARE(driveIndexOf(drives, path), index);
    }

    void systemDrivesListRealFolders() {
        const QVector<Drive> drives = SystemDrives().available();
        bool seenFixed = false;
        for (const Drive &d : drives) {
            QVERIFY2(QFileInfo(d.rootPath).isDir(), qPrintable(d.rootPath));
            QVERIFY(!d.rootPath.startsWith(u"/proc"_s) && !d.rootPath.startsWith(u"/sys"_s));
            QVERIFY2(!(d.removable && seenFixed), "removable media come first");
            seenFixed = seenFixed || !d.removable;
        }
    }
};

QTEST_GUILESS_MAIN(TestGrabar)
#include "tst_grabar.moc"
