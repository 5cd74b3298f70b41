#include "app/ddjj/DdjjCopia.h"
#include "platform/Clock.h"
#include "store/Backup.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {

struct Ddjj {
    QTemporaryDir dir;
    QTemporaryDir copias;
    QString base = test::createTestDatabaseFile(dir);
    FixedClock reloj{QDateTime(QDate(2026, 12, 15), QTime(9, 30))};
    QString salida, errores;

    int run(const QStringList &args) {
        QTextStream out(&salida), err(&errores);
        cli::Contexto ctx{out, err, dir.path()};
        cli::Programa programa;
        cli::registrarComandosCopia(programa, reloj);
        return programa.run(args, ctx);
    }
};

} // namespace

// `ddjj copia` and `ddjj restaurar` over the base beside the program.
class TestDdjjCopia : public QObject {
    Q_OBJECT
  private slots:
    void copiaYRestauracion() {
        Ddjj d;
        test::insertCompleteAgent(*Database::open(d.base, test::testKey), u"011116"_s);
        QCOMPARE(d.run({u"copia"_s, u"--destino"_s, d.copias.path()}), 0);
        const QString copia = d.copias.filePath(u"RETEN-2026-12-15.MDB"_s);
        QCOMPARE(d.salida, copia + u'\n');
        QCOMPARE(test::agentNumbersIn(copia), QStringList{u"011116"_s});

        Database::open(d.base, test::testKey)->execute(u"DELETE FROM contri"_s);
        d.salida.clear();
        QCOMPARE(d.run({u"restaurar"_s, copia}), 0);
        QCOMPARE(d.errores, QString());
        QCOMPARE(d.salida, u"Base restaurada; la anterior quedó en "_s + d.base + u".anterior\n"_s);
        QCOMPARE(test::agentNumbersIn(d.base), QStringList{u"011116"_s});
        QCOMPARE(test::agentNumbersIn(archivoAnterior(d.base)), QStringList());
    }

    void salidas_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("copy without destination")
            << QStringList{u"copia"_s} << 2
            << u"Falta --destino\nUso: ddjj copia --destino CARPETA [--base RUTA]\n"_s;
        QTest::newRow("restore without file")
            << QStringList{u"restaurar"_s} << 2
            << u"Falta el archivo de la copia\nUso: ddjj restaurar ARCHIVO [--base RUTA]\n"_s;
        QTest::newRow("restore from a file that is not there")
            << QStringList{u"restaurar"_s, u"/no/existe.MDB"_s} << 2
            << u"No existe el archivo /no/existe.MDB\n"_s;
    }
    void salidas() {
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, mensaje);
        Ddjj d;
        QCOMPARE(d.run(args), codigo);
        QCOMPARE(d.errores, mensaje);
    }

    // Restoring from a file that is no copy of the program's base: refused,
    // the base as it was and no .anterior.
    void restaurarRechazaOtroArchivo() {
        Ddjj d;
        const QString otro = d.copias.filePath(u"notas.txt"_s);
        QFile f(otro);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("no es una base\n");
        f.close();
        QCOMPARE(d.run({u"restaurar"_s, otro}), 6);
        QCOMPARE(d.errores, u"El archivo notas.txt está dañado o no es una base del programa\n"_s);
        QVERIFY(!QFile::exists(archivoAnterior(d.base)));
    }
};

QTEST_GUILESS_MAIN(TestDdjjCopia)
#include "tst_ddjjcopia.moc"
