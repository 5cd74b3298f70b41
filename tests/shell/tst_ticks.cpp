/*
 * Each section of an agent is shown in the tree with a tick or with a picture of its own, and
 * these tests fix which stored data leads to which. The ticks are computed from the database for
 * one agent, then read by tree position, either as a picture number or as a yes or no. The tests
 * go from a complete agent to a bare one, to single fields, to rows in child tables and to a
 * number that does not exist. The last test checks on SQLite that the statements do not scan
 * tables.
 */
#include "declaration/SectionCatalogue.h"
#include "shell/Ticks.h"
#include "support/Fixtures.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {
const QString agent = u"011116"_s;

// Collects the pictures by position, so a whole tree can be compared with a literal map in one
// step.
QMap<int, int> pictures(const Ticks &t) {
    QMap<int, int> result;
    for (int position : tickedPositions())
        result[position] = t.picture(position);
    return result;
}
} // namespace

class TestTicks : public QObject {
    Q_OBJECT
  private slots:
    void completeAgentTicksEverySection() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertCompleteAgent(*db, agent);
        const Ticks t = computeTicks(*db, agent);
        for (int position : tickedPositions())
            QCOMPARE(t.picture(position), treePicture::Tick);
    }

    void emptyAgentShowsEachSectionsOwnPicture() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        // A bare agent has its main row and nothing else, so only position 2 is ticked. The other
        // positions show the picture of their own section, which is why the numbers differ.
        test::insertAgent(*db, agent);
        const QMap<int, int> expected = {{2, treePicture::Tick},
                                         {4, 15},
                                         {5, 18},
                                         {6, 6},
                                         {8, 16},
                                         {9, 5},
                                         {10, 12},
                                         {11, 13},
                                         {12, 17}};
        QCOMPARE(pictures(computeTicks(*db, agent)), expected);
        // With no agent at all: the pictures of an empty tree, nothing ticked.
        const QMap<int, int> empty = {{2, 14}, {4, 15},  {5, 18},  {6, 6},  {8, 16},
                                      {9, 5},  {10, 12}, {11, 13}, {12, 17}};
        QCOMPARE(pictures(emptyTicks()), empty);
    }

    // Each row: fields of a bare agent, the node and whether it is ticked.
    void contriRules_data() {
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("ticked");
        // An invalid QVariant stands for NULL, which is not the same as empty text in the rules
        // below.
        const QVariant null;
        QTest::newRow("fiscal code present") << QVariantMap{{u"ccallef"_s, u"1001"_s}} << 4 << true;
        // For the street code it only matters that the field is not NULL, so empty text ticks the
        // node. The readiness check is stricter and treats the same empty text as missing.
        QTest::newRow("fiscal code empty counts")
            << QVariantMap{{u"ccallef"_s, u""_s}} << 4 << true;
        // The street name does not count without the code.
        QTest::newRow("fiscal street only")
            << QVariantMap{{u"nombre_callef"_s, u"ACASSUSO"_s}} << 4 << false;
        QTest::newRow("special code empty counts")
            << QVariantMap{{u"ccallep"_s, u""_s}} << 5 << true;
        QTest::newRow("special code null") << QVariantMap{{u"ccallep"_s, null}} << 5 << false;
        // Position 6 has two ways to be ticked. The estate flag must have text in it, while the
        // registration date counts even when empty; the document number alone does nothing.
        QTest::newRow("estate flag filled") << QVariantMap{{u"sucesion"_s, u"No"_s}} << 6 << true;
        QTest::newRow("estate flag empty") << QVariantMap{{u"sucesion"_s, u""_s}} << 6 << false;
        QTest::newRow("registration date empty counts")
            << QVariantMap{{u"sucesion"_s, u""_s}, {u"fecha_insc"_s, u""_s}} << 6 << true;
        QTest::newRow("document alone") << QVariantMap{{u"nrodoc"_s, u"12345678"_s}} << 6 << false;
        // The signer's node follows the capacity, not the name. Readiness looks at the name
        // instead, so a ticked signer can still be refused.
        QTest::newRow("signer capacity empty counts")
            << QVariantMap{{u"en_caracter_de"_s, u""_s}} << 12 << true;
        QTest::newRow("signer name alone")
            << QVariantMap{{u"apenom_firmante"_s, u"PEREZ JUAN"_s}} << 12 << false;
    }

    void contriRules() {
        QFETCH(QVariantMap, fields);
        QFETCH(int, position);
        QFETCH(bool, ticked);
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertAgent(*db, agent, fields);
        QCOMPARE(computeTicks(*db, agent).ticked(position), ticked);
    }

    // The first number selects the branch of the switch in the test, and the second is the tree
    // position that table must tick.
    void childRowsTickOnlyTheirOwner_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("position");
        QTest::newRow("rubroII") << 0 << 8;
        QTest::newRow("rubroIII") << 1 << 9;
        QTest::newRow("rubroIV") << 2 << 10;
        QTest::newRow("anexo1") << 3 << 11;
    }

    void childRowsTickOnlyTheirOwner() {
        QFETCH(int, table);
        QFETCH(int, position);
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertAgent(*db, agent);
        // Two bare agents are needed: the rows go to the second, and the first must stay without
        // the tick. A query that forgot to filter by agent would fail on the first.
        test::insertAgent(*db, u"022222"_s);
        const QString owner = u"022222"_s;
        switch (table) {
        case 0:
            test::insertRubroII(*db, owner, {u"011111"_s});
            break;
        case 1:
            test::insertRubroIII(*db, owner, {u"Retención"_s});
            break;
        case 2:
            test::insertRubroIV(*db, owner, {u"PEREZ JUAN"_s});
            break;
        // This branch serves anexo1, the case numbered 3.
        default:
            test::insertAnexo1(*db, owner, {u"01"_s, u"2000"_s});
            break;
        }
        QVERIFY(!computeTicks(*db, agent).ticked(position));
        const Ticks ownerTicks = computeTicks(*db, owner);
        // The owner must show exactly two ticks, the main data at position 2 and the section just
        // filled, so a row that also ticked some other section would be noticed.
        for (int p : tickedPositions())
            QCOMPARE(ownerTicks.ticked(p), p == position || p == 2);
    }

    // Position 2 is ticked even for a number that is not in the base, since computeTicks does not
    // look for the main row there. Only emptyTicks() leaves it unticked.
    void unknownAgentTicksOnlyMainData() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        const Ticks t = computeTicks(*db, u"099999"_s);
        for (int p : tickedPositions())
            QCOMPARE(t.ticked(p), p == 2);
    }

    // The ticks read one agent through indexes: no statement scans a table,
    // so their cost does not grow with the number of agents.
    void everyLookupUsesAnIndex() {
        // EXPLAIN QUERY PLAN and the wording checked below belong to SQLite, so the test means
        // nothing when the fixtures run on a server.
        if (test::onServer())
            QSKIP("the file engine's query plan");
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        for (const QString &sql : tickQueries()) {
            // Every statement takes the agent as its one parameter, which is what allows them to
            // be run in a loop.
            const QVector<Row> plan = db->query(u"EXPLAIN QUERY PLAN "_s + sql, {agent});
            // With an empty plan the loop below would check nothing and the test would pass for no
            // reason.
            QVERIFY(!plan.isEmpty());
            for (const Row &step : plan) {
                const QString detail = step.value(3).toString();
                // "SCAN CONSTANT ROW" is the one row of a SELECT without a table.
                QVERIFY2(!detail.startsWith(u"SCAN"_s) || detail == u"SCAN CONSTANT ROW"_s,
                         qPrintable(detail));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestTicks)
#include "tst_ticks.moc"
