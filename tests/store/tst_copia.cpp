#include "store/Backup.h"
#include "support/Fixtures.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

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

QStringList archivosEn(const QString &carpeta) {
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Every row passes: the rules of stored data are the shell's (RestoreCheck).
const RowCheck todas = [](const CopyTable &, qint64, const Row &) {
    return std::optional<QString>();
};

// A limit on the size of the files this process writes, as a full disk
// would set one: writing past it fails with EFBIG instead of a signal.
struct LimiteDeArchivo {
    explicit LimiteDeArchivo(rlim_t bytes) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &antes);
        rlimit limite = antes;
        limite.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteDeArchivo() { ::setrlimit(RLIMIT_FSIZE, &antes); }
    rlimit antes{};
};

// A base with agent 022225 and a copy (in its own folder) with 011116.
struct BaseYCopia {
    QTemporaryDir dir;
    QTemporaryDir copias;
    std::unique_ptr<Database> db = test::openTestDatabase(dir);
    QString copia;
    BaseYCopia() {
        test::insertCompleteAgent(*db, u"011116"_s);
        copia = copiarBase(*db, copias.filePath(nombreDeCopia(QDate(2026, 12, 15))), test::testKey);
        db->execute(u"DELETE FROM contri"_s);
        test::insertAgent(*db, u"022225"_s);
    }
    QString anterior() const { return archivoAnterior(db->path()); }
};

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
        QCOMPARE(copiarBase(*db, copia, test::testKey), copia);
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

        // Once written, a new copy (beside the first one) holds the change.
        escritura.commit();
        const QString segunda = copiarBase(*db, copia, test::testKey);
        QCOMPARE(segunda, dir.filePath(u"RETEN-2026-12-15-2.MDB"_s));
        QCOMPARE(agentesEn(segunda), (QStringList{u"011116"_s, u"022225"_s}));
        QCOMPARE(agentesEn(copia), QStringList{u"011116"_s});
    }

    // Restoring through the open connection brings the copy's agents back
    // and keeps the replaced contents; the connection goes on working.
    void restaurarGuardaLaAnterior() {
        BaseYCopia b;
        Database &db = *b.db;
        // A statement prepared before, reset, stays usable.
        Statement lectura = db.prepare(u"SELECT count(*) FROM contri"_s);

        const RestoreReport informe = restaurarBase(db, b.copia, test::testKey, todas);
        QCOMPARE(informe.agents, 1);
        QVERIFY(informe.referencesFromCopy);
        QCOMPARE(agentes(db), QStringList{u"011116"_s});
        QCOMPARE(agentesEn(db.path()), QStringList{u"011116"_s});
        QCOMPARE(agentesEn(b.anterior()), QStringList{u"022225"_s});
        QVERIFY(lectura.step());
        QCOMPARE(lectura.value(0).toInt(), 1);
        lectura.reset();
        test::insertAgent(db, u"033334"_s);
        QCOMPARE(agentesEn(db.path()), (QStringList{u"011116"_s, u"033334"_s}));
        QVERIFY(QFile::exists(b.copia)); // the copy stays a copy
        QCOMPARE(archivosEn(b.dir.path()), (QStringList{u"RETEN.MDB"_s, u"RETEN.MDB.anterior"_s}));
    }

    // Restoring what the last restore kept undoes it; what it replaces is
    // kept in turn.
    void restaurarLaAnteriorDeshaceLaRestauracion() {
        BaseYCopia b;
        restaurarBase(*b.db, b.copia, test::testKey, todas);
        QCOMPARE(agentes(*b.db), QStringList{u"011116"_s});
        restaurarBase(*b.db, b.anterior(), test::testKey, todas);
        QCOMPARE(agentes(*b.db), QStringList{u"022225"_s});
        QCOMPARE(agentesEn(b.anterior()), QStringList{u"011116"_s});
        QCOMPARE(archivosEn(b.dir.path()), (QStringList{u"RETEN.MDB"_s, u"RETEN.MDB.anterior"_s}));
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
            restaurarBase(*Database::open(base, test::testKey), archivo, test::testKey, todas);
            QFAIL("restored");
        } catch (const Error &e) {
            QCOMPARE(e.number(), error);
        }
        QCOMPARE(test::readBytes(base), antes);
        QVERIFY(!QFile::exists(archivoAnterior(base)));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"RETEN.MDB"_s});
    }

    // From the moment the replaced contents are kept until the restore
    // commits, nothing else writes the base: neither another program's
    // change nor a second restore can fall between the two. What was in the
    // base before is in .anterior, whole.
    void restaurarRetieneLaBase() {
        BaseYCopia b;
        QTemporaryDir otras;
        const QString otraCopia = otras.filePath(u"RETEN-2026-12-16.MDB"_s);
        {
            QTemporaryDir t;
            auto otra = test::openTestDatabase(t);
            test::insertAgent(*otra, u"044443"_s);
            QVERIFY(QFile::copy(otra->path(), otraCopia));
        }
        auto otroPrograma = Database::open(b.db->path(), test::testKey);
        otroPrograma->setBusyTimeout(100);
        QStringList intentos;
        const auto escribir = [&](BackupStage etapa, const QString &) {
            const QString cual = etapa == BackupStage::AnteriorWritten ? u"kept"_s : u"rows"_s;
            try {
                test::insertAgent(*otroPrograma, u"055552"_s);
                intentos << cual + u": written"_s;
            } catch (const Error &e) {
                intentos << cual + u": "_s + QString::number(e.number());
            }
            try {
                restaurarBase(*otroPrograma, otraCopia, test::testKey, todas);
                intentos << cual + u": restored"_s;
            } catch (const Error &e) {
                intentos << cual + u": "_s + QString::number(e.number());
            }
        };
        restaurarBase(*b.db, b.copia, test::testKey, todas, escribir);
        QCOMPARE(intentos,
                 (QStringList{u"kept: 3260"_s, u"kept: 3260"_s, u"rows: 3260"_s, u"rows: 3260"_s}));
        QCOMPARE(agentesEn(b.db->path()), QStringList{u"011116"_s});
        QCOMPARE(agentesEn(b.anterior()), QStringList{u"022225"_s});
        QCOMPARE(archivosEn(b.dir.path()), (QStringList{u"RETEN.MDB"_s, u"RETEN.MDB.anterior"_s}));
    }

    // A restore that fails part way (a disk that fills up, any error) leaves
    // the base and the .anterior kept before as they were, and no temporary.
    void restauracionFallidaNoTocaNada_data() {
        QTest::addColumn<int>("etapa");
        QTest::newRow("the kept contents written") << int(BackupStage::AnteriorWritten);
        QTest::newRow("the rows written") << int(BackupStage::RowsWritten);
        QTest::newRow("no room for the kept contents") << -1;
    }
    void restauracionFallidaNoTocaNada() {
        QFETCH(int, etapa);
        BaseYCopia b;
        QVERIFY(test::writeBytes(b.anterior(), "la anterior de antes"));
        const QByteArray antes = test::readBytes(b.db->path());
        const auto falla = [etapa](BackupStage en, const QString &) {
            if (int(en) == etapa)
                throw Error(DriveError::DiskFull, u"No queda espacio en el disco"_s);
        };
        try {
            if (etapa < 0) {
                const LimiteDeArchivo limite(64 * 1024);
                restaurarBase(*b.db, b.copia, test::testKey, todas);
            } else {
                restaurarBase(*b.db, b.copia, test::testKey, todas, falla);
            }
            QFAIL("restored");
        } catch (const Error &e) {
            QCOMPARE(e.number(), int(DriveError::DiskFull));
            if (etapa < 0)
                QCOMPARE(e.description(),
                         u"No se pudo grabar el contenido actual de la base en "_s + b.dir.path() +
                             u": El archivo es demasiado grande para el disco de destino"_s);
        }
        QCOMPARE(agentes(*b.db), QStringList{u"022225"_s});
        QCOMPARE(test::readBytes(b.db->path()), antes);
        QCOMPARE(test::readBytes(b.anterior()), QByteArray("la anterior de antes"));
        QCOMPARE(archivosEn(b.dir.path()), (QStringList{u"RETEN.MDB"_s, u"RETEN.MDB.anterior"_s}));
    }

    // A restore interrupted once the replaced contents were kept whole left
    // them under a temporary name: they take their name at the next start or
    // restore. Half-written ones, and what is not the program's, are dealt
    // with as temporaries.
    void recuperarLaAnteriorDeUnaRestauracionInterrumpida() {
        QTemporaryDir dir;
        const QString base = test::createTestDatabaseFile(dir);
        QTemporaryDir otra;
        auto vieja = test::openTestDatabase(otra);
        test::insertAgent(*vieja, u"011116"_s);
        const QByteArray conUnAgente = test::readBytes(vieja->path());
        test::insertAgent(*vieja, u"022225"_s);
        const QByteArray conDos = test::readBytes(vieja->path());
        QVERIFY(test::writeBytes(archivoAnterior(base), "la de antes"));
        QVERIFY(test::writeBytes(base + u".anterior.lista-Viejo1"_s, conUnAgente));
        {
            QFile viejo(base + u".anterior.lista-Viejo1"_s);
            QVERIFY(viejo.open(QIODevice::ReadWrite));
            QVERIFY(viejo.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                      QFileDevice::FileModificationTime));
        }
        QVERIFY(test::writeBytes(base + u".anterior.lista-Nuevo1"_s, conDos));
        QVERIFY(test::writeBytes(base + u".anterior.lista-Ajeno1"_s, "otra cosa"));
        QVERIFY(test::writeBytes(base + u".anterior.parcial-Medio1"_s, conDos.left(4096)));

        recuperarAnterior(base, test::testKey);
        QCOMPARE(archivosEn(dir.path()), (QStringList{u"RETEN.MDB"_s, u"RETEN.MDB.anterior"_s,
                                                      u"RETEN.MDB.anterior.lista-Ajeno1"_s}));
        QCOMPARE(agentesEn(archivoAnterior(base)), (QStringList{u"011116"_s, u"022225"_s}));
    }

    // The copy is checked by its name once it has it: a disk taken out (or
    // the name taken away) is told, and so is a copy that does not read back.
    void copiaQueNoQueda_data() {
        QTest::addColumn<int>("etapa");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QStringList>("quedan");
        QTest::newRow("the disk taken out after naming")
            << int(BackupStage::CopyNamed)
            << u"La copia no quedó en %1: El disco o el dispositivo ya no está disponible"_s
            << QStringList();
        QTest::newRow("a bad write")
            << int(BackupStage::CopyWritten)
            << u"La copia grabada en %1 no se pudo leer de vuelta: "_s << QStringList();
    }
    void copiaQueNoQueda() {
        QFETCH(int, etapa);
        QFETCH(QString, mensaje);
        QFETCH(QStringList, quedan);
        QTemporaryDir dir;
        QTemporaryDir disco;
        auto db = test::openTestDatabase(dir);
        const auto retirar = [&](BackupStage en, const QString &ruta) {
            if (int(en) != etapa)
                return;
            if (en == BackupStage::CopyNamed) {
                // What a lazily unmounted disk leaves: the name no longer
                // holds the file written (the process still reads it).
                QVERIFY(QFile::remove(ruta));
            } else {
                QFile f(ruta);
                QVERIFY(f.open(QIODevice::ReadWrite));
                f.seek(8192);
                f.write(QByteArray(4096, 'x'));
            }
        };
        try {
            copiarBase(*db, disco.filePath(nombreDeCopia(QDate(2026, 12, 15))), test::testKey,
                       retirar);
            QFAIL("copied");
        } catch (const Error &e) {
            // What the engine finds wrong in a bad write depends on the page.
            QVERIFY2(e.description().startsWith(mensaje.arg(disco.path())),
                     qPrintable(e.description()));
        }
        QCOMPARE(archivosEn(disco.path()), quedan);
    }

    // A destination without room: told as the destination's, nothing left.
    void copiaSinLugar() {
        QTemporaryDir dir;
        QTemporaryDir disco;
        auto db = test::openTestDatabase(dir);
        try {
            const LimiteDeArchivo limite(64 * 1024);
            copiarBase(*db, disco.filePath(nombreDeCopia(QDate(2026, 12, 15))), test::testKey);
            QFAIL("copied");
        } catch (const Error &e) {
            QCOMPARE(e.number(), int(DriveError::DiskFull));
            QCOMPARE(e.description(),
                     u"No se pudo grabar la copia en "_s + disco.path() +
                         u": El archivo es demasiado grande para el disco de destino"_s);
        }
        QCOMPARE(archivosEn(disco.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCopia)
#include "tst_copia.moc"
