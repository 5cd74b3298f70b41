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
QString programa() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(u"../bin/crear_base"_s);
}

struct Run {
    int code = -1;
    QString err;
};

Run crearBase(const QString &archivo, const QString &datos) {
    QProcess p;
    p.start(programa(), {archivo, datos});
    Run r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.code = p.exitCode();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QStringList entradas(const QString &carpeta) {
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                   QDir::Name);
}

} // namespace

class TestCrearBase : public QObject {
    Q_OBJECT

    QString clave;

  private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo(programa()).isExecutable(), qPrintable(programa()));
        clave = claveBase();
    }

    // A file that is there and is not a database of the program is never
    // replaced, whatever its name; a failed run leaves no file behind.
    void archivosQueNoSeReemplazan_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("contenido"); // "texto", "vacio", "otraClave", "" (none)
        QTest::addColumn<QString>("datos");     // "" for the shipped data
        QTest::addColumn<QString>("mensaje");   // after the file's path
        const QString rechazo =
            u" no es una base de datos de este programa (o tiene otra clave); no se reemplaza\n"_s;
        QTest::newRow("text file") << u"notas.txt"_s << u"texto"_s << QString() << rechazo;
        QTest::newRow("text file named RETEN.MDB")
            << u"RETEN.MDB"_s << u"texto"_s << QString() << rechazo;
        QTest::newRow("empty file") << u"RETEN.MDB"_s << u"vacio"_s << QString() << rechazo;
        QTest::newRow("database under another key")
            << u"RETEN.MDB"_s << u"otraClave"_s << QString() << rechazo;
        QTest::newRow("data folder missing")
            << u"RETEN.MDB"_s << QString() << u"/no/existe"_s << QString();
        QTest::newRow("data folder missing, program database there")
            << u"RETEN.MDB"_s << u"programa"_s << u"/no/existe"_s << QString();
    }

    void archivosQueNoSeReemplazan() {
        QFETCH(QString, nombre);
        QFETCH(QString, contenido);
        QFETCH(QString, datos);
        QFETCH(QString, mensaje);
        QTemporaryDir dir;
        const QString archivo = dir.filePath(nombre);
        if (contenido == u"texto"_s) {
            QVERIFY(test::writeBytes(archivo, "Lista de agentes\n011116\n"));
        } else if (contenido == u"vacio"_s) {
            QVERIFY(test::writeBytes(archivo, QByteArray()));
        } else if (contenido == u"otraClave"_s) {
            createDatabase(archivo, u"OTRA"_s, QStringLiteral(RETEN_DATA_DIR));
        } else if (contenido == u"programa"_s) {
            createDatabase(archivo, clave, QStringLiteral(RETEN_DATA_DIR));
        }
        const QByteArray antes = test::readBytes(archivo);

        const Run r = crearBase(archivo, datos.isEmpty() ? QStringLiteral(RETEN_DATA_DIR) : datos);

        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.startsWith(u"crear_base: "_s), qPrintable(r.err));
        if (!mensaje.isEmpty())
            QCOMPARE(r.err, u"crear_base: El archivo "_s + archivo + mensaje);
        QCOMPARE(entradas(dir.path()), contenido.isEmpty() ? QStringList() : QStringList{nombre});
        QCOMPARE(test::readBytes(archivo), antes);
    }

    // What the build relies on: a new RETEN.MDB, and an existing one of the
    // program (in any letter case) refreshed with its agents kept.
    void baseDelPrograma_data() {
        QTest::addColumn<QString>("existente"); // "" when there is none
        QTest::newRow("new database") << QString();
        QTest::newRow("existing database") << u"RETEN.MDB"_s;
        QTest::newRow("existing database in lower case") << u"reten.mdb"_s;
    }

    void baseDelPrograma() {
        QFETCH(QString, existente);
        QTemporaryDir dir;
        const QString archivo = dir.filePath(u"RETEN.MDB"_s);
        if (!existente.isEmpty()) {
            const QString path = dir.filePath(existente);
            createDatabase(path, clave, QStringLiteral(RETEN_DATA_DIR));
            auto db = Database::open(path, clave);
            test::insertCompleteAgent(*db);
            db->execute(u"DELETE FROM Normas"_s);
        }

        const Run r = crearBase(archivo, QStringLiteral(RETEN_DATA_DIR));

        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        const QString nombre = existente.isEmpty() ? u"RETEN.MDB"_s : existente;
        QCOMPARE(entradas(dir.path()), QStringList{nombre});
        QVERIFY(isProgramDatabase(dir.filePath(nombre), clave));
        auto db = Database::open(dir.filePath(nombre), clave);
        QCOMPARE(db->exists(u"SELECT 1 FROM contri WHERE nro_agente = '011116'"_s),
                 !existente.isEmpty());
        QVERIFY(db->exists(u"SELECT 1 FROM Normas"_s));
    }
};

QTEST_GUILESS_MAIN(TestCrearBase)
#include "tst_crearbase.moc"
