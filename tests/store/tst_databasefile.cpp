/*
 * Exercises the choice of database path, made by locateDatabaseFile from the programs' folder, the
 * user's folder and the template path that installedTemplate derives from the first. Each test
 * lays out its own temporary tree, asks for the path, then looks at the disk to see what was or
 * was not created. Short marker texts stand in for database contents, so a check can tell which
 * file was used.
 */
#include "store/DatabaseFile.h"

#include "support/TestFiles.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;

// Where the programs find the database: beside them (a build tree, a copied
// folder), else the user's own copy of an installed template.
class TestDatabaseFile : public QObject {
    Q_OBJECT
  private slots:
    void theFileBesideTheProgramsWins() {
        QTemporaryDir dir;
        const QString programs = dir.filePath(u"lib/agentes-retencion"_s);
        QVERIFY(test::writeBytes(programs + u"/reten.mdb"_s, "propia"));
        QVERIFY(test::writeBytes(installedTemplate(programs), "plantilla"));
        // The template is found relative to the programs: from lib/agentes-retencion up to the
        // common root, then down to share/agentes-retencion.
        QCOMPARE(installedTemplate(programs), dir.filePath(u"share/agentes-retencion/RETEN.MDB"_s));
        QCOMPARE(
            locateDatabaseFile(programs, dir.filePath(u"usuario"_s), installedTemplate(programs)),
            programs + u"/reten.mdb"_s);
        // When a file beside the programs is chosen, not even the user's folder may be created.
        QVERIFY(!QFileInfo::exists(dir.filePath(u"usuario"_s)));
    }

    void anInstalledProgramCopiesTheTemplateOnce() {
        QTemporaryDir dir;
        const QString programs = dir.filePath(u"lib/agentes-retencion"_s);
        QVERIFY(QDir().mkpath(programs));
        const QString pageTemplate = installedTemplate(programs);
        QVERIFY(test::writeBytes(pageTemplate, "plantilla"));
        const QString user = dir.filePath(u"datos/AgentesRetencion"_s);

        const QString own = locateDatabaseFile(programs, user, pageTemplate);
        QCOMPARE(own, user + u"/RETEN.MDB"_s);
        QCOMPARE(test::readBytes(own), QByteArray("plantilla"));
        // The new folder must give group and others neither read nor write permission; the execute
        // bits are masked out and so not checked.
        QCOMPARE(QFile::permissions(user) &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());

        // The user's agents are never replaced by the template again.
        QVERIFY(test::writeBytes(own, "agentes del usuario"));
        QCOMPARE(locateDatabaseFile(programs, user, pageTemplate), own);
        QCOMPARE(test::readBytes(own), QByteArray("agentes del usuario"));
        // No file with the .nuevo suffix may be left next to the finished copy.
        QVERIFY(!QFileInfo::exists(own + u".nuevo"_s));
    }

    void withNeitherThereIsNoDatabase() {
        QTemporaryDir dir;
        const QString programs = dir.filePath(u"bin"_s);
        QVERIFY(QDir().mkpath(programs));
        // With no file and no template the answer is an empty string, and the user's folder stays
        // uncreated.
        QVERIFY(
            locateDatabaseFile(programs, dir.filePath(u"usuario"_s), installedTemplate(programs))
                .isEmpty());
        QVERIFY(!QFileInfo::exists(dir.filePath(u"usuario"_s)));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseFile)
#include "tst_databasefile.moc"
