#include "shell/Readiness.h"
#include "support/Fixtures.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;

class TestReadiness : public QObject {
    Q_OBJECT
  private slots:
    void completeAgentIsReady() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertCompleteAgent(*db);
        const Readiness r = verificarCarga(*db, u"011116"_s);
        QVERIFY(r.agentFound);
        QVERIFY(r.ready);
        QCOMPARE(r.completeSections, 8);
        QVERIFY(r.declaration);
    }

    void incompleteAgentsAreRefused_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("no fiscal address") << u"UPDATE contri SET ccallef = ''"_s;
        QTest::newRow("no special address") << u"UPDATE contri SET ccallep = NULL"_s;
        QTest::newRow("no signer") << u"UPDATE contri SET apenom_firmante = ''"_s;
        QTest::newRow("unknown legal form") << u"UPDATE contri SET natu_jurid = 'XX'"_s;
        QTest::newRow("no registration") << u"UPDATE contri SET fecha_insc = NULL"_s;
        QTest::newRow("individual without document")
            << u"UPDATE contri SET tipo_cont = 'INDIVIDUAL', sucesion = 'No', nrodoc = ''"_s;
        QTest::newRow("individual without estate flag")
            << u"UPDATE contri SET tipo_cont = 'INDIVIDUAL', nrodoc = '12345678'"_s;
        QTest::newRow("no activities") << u"DELETE FROM rubroII"_s;
        QTest::newRow("no regimes") << u"DELETE FROM rubroIII"_s;
        QTest::newRow("no members") << u"DELETE FROM rubroIV"_s;
        QTest::newRow("no annex lines") << u"DELETE FROM anexo1"_s;
    }

    void incompleteAgentsAreRefused() {
        QFETCH(QString, sql);
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertCompleteAgent(*db);
        db->execute(sql);
        QVERIFY(!verificarCarga(*db, u"011116"_s).ready);
    }

    void individualWithPersonDataIsReady() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertCompleteAgent(*db);
        db->execute(u"UPDATE contri SET tipo_cont = 'INDIVIDUAL', sucesion = 'No', "
                    "nrodoc = '12345678', natu_jurid = NULL"_s);
        QVERIFY(verificarCarga(*db, u"011116"_s).ready);
    }

    void unknownAgentIsNotFound() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        QVERIFY(!verificarCarga(*db, u"011116"_s).agentFound);
    }

    void refusalTextDependsOnTheProcess() {
        QCOMPARE(readinessRefusalText(ModoProcesoValor::ArmoDkt),
                 u"Faltan cargar datos para poder generar el diskette, revise la carga"_s);
        QCOMPARE(readinessRefusalText(ModoProcesoValor::ListoDdjj),
                 u"Faltan cargar datos para poder imprimir, revise la carga"_s);
        QCOMPARE(readinessRefusalText(ModoProcesoValor::ListoTodo),
                 u"Faltan cargar datos para poder imprimir, revise la carga"_s);
    }
};

QTEST_GUILESS_MAIN(TestReadiness)
#include "tst_readiness.moc"
