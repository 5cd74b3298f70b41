/*
 * An agent is ready when its stored data suffices to print or export the declaration, and these
 * tests pin that rule down. The same question can be answered in three ways: from the loaded
 * declaration, by a statement for one agent, and in one pass over every agent. The cases change a
 * complete agent with one SQL statement and demand the same answer from all three. Further tests
 * look at SQLite's query plans, to keep the pass from scanning child tables, and at the refusal
 * text for each process.
 */
#include "shell/Readiness.h"
#include "store/AgentFacts.h"
#include "store/Schema.h"
#include "support/Fixtures.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;

class TestReadiness : public QObject {
    Q_OBJECT
  private slots:
    // The fixture inserts agent 011116 when no number is given. A ready result counts 8 complete
    // sections and carries the declaration that was loaded for the check.
    void completeAgentIsReady() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertCompleteAgent(*db);
        const Readiness r = checkReadiness(*db, u"011116"_s);
        QVERIFY(r.agentFound);
        QVERIFY(r.ready);
        QCOMPARE(r.completeSections, 8);
        QVERIFY(r.declaration);
    }

    // Each case changes one complete agent (?1); most leave exactly one
    // section or condition missing.
    void readinessCases_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("ready");
        // Builds a change to one agent's main row. For example, "ccallef = ''" becomes "UPDATE
        // contri SET ccallef = '' WHERE nro_agente = ?1", and the agent is bound when the case
        // runs.
        const auto set = [](const QString &assignments) {
            return u"UPDATE contri SET "_s + assignments + u" WHERE nro_agente = ?1"_s;
        };
        // Empties one child table for the agent. The brackets are needed because some column names
        // contain a space, and the column is a parameter because rubroIV names the agent
        // nro_exento, not Nro Agente.
        const auto none = [](const QString &table, const QString &column) {
            return u"DELETE FROM "_s + table + u" WHERE ["_s + column + u"] = ?1"_s;
        };
        QTest::newRow("complete") << QString() << true;
        // Empty text and NULL both count as missing here. The section ticks follow another rule,
        // where an empty street code is enough, so the two must not be merged.
        QTest::newRow("no fiscal address") << set(u"ccallef = ''"_s) << false;
        QTest::newRow("null fiscal address") << set(u"ccallef = NULL"_s) << false;
        QTest::newRow("no special address") << set(u"ccallep = NULL"_s) << false;
        QTest::newRow("no signer") << set(u"apenom_firmante = ''"_s) << false;
        // Only the signer's name is required: without the role the agent is still ready.
        QTest::newRow("signer without role") << set(u"en_caracter_de = NULL"_s) << true;
        // A legal form must be present and also known, so the unknown code XX fails just as NULL
        // does.
        QTest::newRow("unknown legal form") << set(u"natu_jurid = 'XX'"_s) << false;
        QTest::newRow("no legal form") << set(u"natu_jurid = NULL"_s) << false;
        QTest::newRow("no registration") << set(u"fecha_insc = NULL"_s) << false;
        QTest::newRow("empty registration") << set(u"fecha_insc = ''"_s) << false;
        // For an individual, the document number and the estate flag take the place of legal form
        // and registration. Either one missing refuses the agent, while a NULL legal form does no
        // harm.
        QTest::newRow("individual without document")
            << set(u"tipo_cont = 'INDIVIDUAL', sucesion = 'No', nrodoc = ''"_s) << false;
        QTest::newRow("individual without estate flag")
            << set(u"tipo_cont = 'INDIVIDUAL', nrodoc = '12345678'"_s) << false;
        QTest::newRow("individual with person data")
            << set(u"tipo_cont = 'INDIVIDUAL', sucesion = 'No', nrodoc = '12345678', "
                   "natu_jurid = NULL"_s)
            << true;
        // An agent without a type is judged by the rule for persons, so the flag and a document of
        // a single digit are enough.
        QTest::newRow("no type, estate flag and document")
            << set(u"tipo_cont = NULL, sucesion = 'Si', nrodoc = '1'"_s) << true;
        QTest::newRow("no activities") << none(u"rubroII"_s, u"Nro Agente"_s) << false;
        QTest::newRow("no regimes") << none(u"rubroIII"_s, u"Nro Agente"_s) << false;
        QTest::newRow("no members") << none(u"rubroIV"_s, u"nro_exento"_s) << false;
        QTest::newRow("no annex lines") << none(u"anexo1"_s, u"Nro Agente"_s) << false;
    }

    // The rule for one agent (from its declaration, and from the statement
    // for one agent) and for every agent at once give the same answer.
    void readinessCases() {
        QFETCH(QString, sql);
        QFETCH(bool, ready);
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        // The agent of the case between two complete ones.
        for (const QString &agent : {u"011116"_s, u"022225"_s, u"033334"_s})
            test::insertCompleteAgent(*db, agent);
        // The "complete" case has no statement, and its agent stays as the fixture made it.
        if (!sql.isEmpty())
            db->execute(sql, {u"022225"_s});
        QCOMPARE(checkReadiness(*db, u"022225"_s).ready, ready);
        QCOMPARE(agentReady(*db, u"022225"_s), ready);
        QStringList order;
        QList<bool> answers;
        // No extra fields are asked for, yet the agent number can be read from the record in the
        // callback.
        forEachAgentReadiness(*db, {}, [&](const Record &contri, bool isReady) {
            order << contri.text(schema::contri::nro_agente);
            answers << isReady;
        });
        // Agents arrive in order of number. The two neighbours must stay ready whatever the case
        // does, which shows that one agent's missing rows do not affect the answer for the next.
        QCOMPARE(order, (QStringList{u"011116"_s, u"022225"_s, u"033334"_s}));
        QCOMPARE(answers, (QList<bool>{true, ready, true}));
    }

    // Many agents, each missing something else, in one pass.
    void onePassAnswersForEveryAgent() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        QMap<QString, bool> expected;
        // Each entry pairs a change with the answer expected after it. The null string stands for
        // an agent left complete, placed between incomplete ones.
        const QList<std::pair<QString, bool>> changes = {
            {u"UPDATE contri SET ccallef = '' WHERE nro_agente = ?1"_s, false},
            {u"DELETE FROM rubroIV WHERE nro_exento = ?1"_s, false},
            {QString(), true},
            {u"UPDATE contri SET natu_jurid = 'XX' WHERE nro_agente = ?1"_s, false},
            {u"DELETE FROM anexo1 WHERE [Nro Agente] = ?1"_s, false},
            {u"UPDATE contri SET en_caracter_de = NULL WHERE nro_agente = ?1"_s, true},
        };
        for (int i = 0; i < changes.size(); ++i) {
            // The numbers are spaced by 1111: the first agent is 010000, the second 011111 and the
            // last 015555, so all are distinct and six digits long.
            const QString agent = u"0%1"_s.arg(10000 + 1111 * i);
            test::insertCompleteAgent(*db, agent);
            if (!changes[i].first.isEmpty())
                db->execute(changes[i].first, {agent});
            expected.insert(agent, changes[i].second);
        }
        QMap<QString, bool> many;
        QMap<QString, QString> names;
        // Only razon_social is requested besides the number, so the callback can check that lugar,
        // which was not asked for, is absent from the record.
        forEachAgentReadiness(*db, {schema::contri::razon_social},
                              [&](const Record &contri, bool isReady) {
                                  many.insert(contri.text(schema::contri::nro_agente), isReady);
                                  names.insert(contri.text(schema::contri::nro_agente),
                                               contri.text(schema::contri::razon_social));
                                  QVERIFY(!contri.isPresent(schema::contri::lugar));
                              });
        // Both maps are ordered by agent number, so this comparison covers the answers and the set
        // of agents, but not the order of the calls.
        QCOMPARE(many, expected);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QCOMPARE(checkReadiness(*db, it.key()).ready, it.value());
            QCOMPARE(agentReady(*db, it.key()), it.value());
            QCOMPARE(names.value(it.key()), u"LA ESTRELLA DEL SUR SA"_s);
        }
        // A number that is not in the base gives a plain false, not an error.
        QVERIFY(!agentReady(*db, u"099999"_s));
    }

    // Every agent's child tables and legal form are looked up through an
    // index: the pass over every agent stays linear.
    void everyLookupOfThePassUsesAnIndex() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        // The statement exists in two forms. The one for a single agent has a parameter that must
        // be bound; the value does not matter, because EXPLAIN QUERY PLAN describes the statement
        // without running it.
        for (bool oneAgent : {false, true}) {
            const QString sql = AgentFactsQuery(*db, {schema::contri::cuit}).sql(oneAgent);
            const QVector<Row> plan = oneAgent ? db->query(u"EXPLAIN QUERY PLAN "_s + sql, {u"1"_s})
                                               : db->query(u"EXPLAIN QUERY PLAN "_s + sql);
            // Only the agents themselves are walked; every other table is searched.
            for (const Row &step : plan) {
                // SQLite returns four columns for each step of a plan, and the last, at index 3,
                // holds the readable description.
                const QString detail = step.value(3).toString();
                if (detail.startsWith(u"SCAN"_s))
                    QVERIFY2(detail.contains(u"contri"_s) || detail.startsWith(u"SCAN c"_s),
                             qPrintable(detail));
                // A search by row id is described as INTEGER PRIMARY KEY, without the word INDEX,
                // so it would fail here as well.
                if (detail.startsWith(u"SEARCH"_s))
                    QVERIFY2(detail.contains(u"INDEX"_s), qPrintable(detail));
            }
        }
    }

    void individualWithPersonDataIsReady() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertCompleteAgent(*db);
        db->execute(u"UPDATE contri SET tipo_cont = 'INDIVIDUAL', sucesion = 'No', "
                    "nrodoc = '12345678', natu_jurid = NULL"_s);
        QVERIFY(checkReadiness(*db, u"011116"_s).ready);
    }

    // The base is empty. The check must come back with agentFound false and not throw.
    void unknownAgentIsNotFound() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        QVERIFY(!checkReadiness(*db, u"011116"_s).agentFound);
    }

    // Only the diskette process has its own text; the two others tested share the one about
    // printing.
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
