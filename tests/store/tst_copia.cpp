#include "store/Backup.h"
#include "support/Fixtures.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {

QStringList agentes(Database &db) {
    QStringList out;
    for (const Row &r : db.query(u"SELECT nro_agente FROM contri ORDER BY nro_agente"_s))
        out << r.value(0).toString();
    return out;
}

QStringList agentesEn(const QString &archivo) {
    const auto db = Database::open(archivo, test::testKey);
    return agentes(*db);
}

} // namespace

// The backup copy of RETEN.MDB and its restore.
class TestCopia : public QObject {
    Q_OBJECT
  private slots:
    void nombreConLaFecha() {
        QCOMPARE(nombreDeCopia(QDate(2026, 12, 15)), u"RETEN-2026-12-15.MDB"_s);
    }

    // Another connection is in the middle of a write: the copy holds the
    // state before it, opens with the same key, and a wrong key is refused.
    void copiaConsistenteDuranteUnaEscritura() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertCompleteAgent(*db, u"011116"_s);
        auto otra = Database::open(db->path(), test::testKey);
        Transaction escritura(*otra);
        test::insertAgent(*otra, u"022225"_s, {{u"razon_social"_s, u"GOMEZ HNOS"_s}});
        otra->execute(u"UPDATE contri SET razon_social = 'CAMBIADA' WHERE nro_agente = '011116'"_s);

        const QString copia = dir.filePath(nombreDeCopia(QDate(2026, 12, 15)));
        copiarBase(*db, copia, test::testKey);
        QCOMPARE(agentesEn(copia), QStringList{u"011116"_s});
        {
            const auto c = Database::open(copia, test::testKey);
            QCOMPARE(c->queryOne(u"SELECT razon_social FROM contri"_s)->value(0).toString(),
                     u"LA ESTRELLA DEL SUR SA"_s);
            QCOMPARE(c->queryOne(u"PRAGMA integrity_check"_s)->value(0).toString(), u"ok"_s);
        }
        try {
            Database::open(copia, u"OTRA"_s)->query(u"SELECT 1 FROM contri"_s);
            QFAIL("the copy opened with another key");
        } catch (const Error &e) {
            QCOMPARE(e.number(), 3029);
        }
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList({u"RETEN-*"_s}, QDir::Files),
                 QStringList{u"RETEN-2026-12-15.MDB"_s});

        // Once written, a new copy over the old one holds the change.
        escritura.commit();
        copiarBase(*db, copia, test::testKey);
        QCOMPARE(agentesEn(copia), (QStringList{u"011116"_s, u"022225"_s}));
    }

    // Restoring through the open connection brings the copy's agents back
    // and keeps the replaced contents; the connection goes on working.
    void restaurarGuardaLaAnterior() {
        QTemporaryDir dir;
        QTemporaryDir copias;
        const QString copia = copias.filePath(nombreDeCopia(QDate(2026, 12, 15)));
        auto db = test::openTestDatabase(dir);
        test::insertCompleteAgent(*db, u"011116"_s);
        copiarBase(*db, copia, test::testKey);
        db->execute(u"DELETE FROM contri"_s);
        test::insertAgent(*db, u"022225"_s);
        // A statement prepared before, reset, stays usable.
        Statement lectura = db->prepare(u"SELECT count(*) FROM contri"_s);

        restaurarBase(*db, copia, test::testKey);
        QCOMPARE(agentes(*db), QStringList{u"011116"_s});
        QCOMPARE(agentesEn(db->path()), QStringList{u"011116"_s});
        QCOMPARE(agentesEn(archivoAnterior(db->path())), QStringList{u"022225"_s});
        QVERIFY(lectura.step());
        QCOMPARE(lectura.value(0).toInt(), 1);
        lectura.reset();
        test::insertAgent(*db, u"033334"_s);
        QCOMPARE(agentesEn(db->path()), (QStringList{u"011116"_s, u"033334"_s}));
        QVERIFY(QFile::exists(copia)); // the copy stays a copy
    }

    // A file that is not a database of the program changes nothing.
    void restaurarRechazaOtrosArchivos_data() {
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<int>("error");
        QTest::newRow("text file") << QByteArray("texto") << 3049;
        QTest::newRow("database with another key") << QByteArray("otraClave") << 3029;
        QTest::newRow("database without the program's tables") << QByteArray("vacia") << 3049;
        QTest::newRow("missing file") << QByteArray("falta") << 3049;
    }
    void restaurarRechazaOtrosArchivos() {
        QFETCH(QByteArray, tipo);
        QFETCH(int, error);
        QTemporaryDir dir;
        QTemporaryDir otros;
        const QString base = test::createTestDatabaseFile(dir);
        const QString archivo = otros.filePath(u"RETEN-2026-12-15.MDB"_s);
        if (tipo == "texto") {
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Agentes de retención\n");
        } else if (tipo == "otraClave") {
            test::createTestDatabaseFile(otros, u"OTRA"_s);
            QVERIFY(QFile::rename(otros.filePath(u"RETEN.MDB"_s), archivo));
        } else if (tipo == "vacia") {
            Database::open(archivo, test::testKey, true)->execute(u"CREATE TABLE t (x)"_s);
        }
        const QByteArray antes = test::readBytes(base);
        try {
            restaurarBase(*Database::open(base, test::testKey), archivo, test::testKey);
            QFAIL("restored");
        } catch (const Error &e) {
            QCOMPARE(e.number(), error);
        }
        QCOMPARE(test::readBytes(base), antes);
        QVERIFY(!QFile::exists(archivoAnterior(base)));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"RETEN.MDB"_s});
    }
};

QTEST_GUILESS_MAIN(TestCopia)
#include "tst_copia.moc"
