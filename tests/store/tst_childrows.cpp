/*
 * Holds ChildRowRepository to the engine's own answers. The order test writes rows, lists them
 * through the repository and takes that list as the truth that listedBefore() must reproduce, by a
 * full sort and by a binary search for each row. The other tests follow one row through being
 * read, looked up and deleted, and read the engine's plan for the repeated-line query. The tests
 * share one member connection, which is opened before each run and dropped after it.
 */
#include "store/ChildRowRepository.h"
#include "store/ReferenceData.h"
#include "store/RowInserter.h"
#include "store/Schema.h"
#include "support/Fixtures.h"

#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {

const QString testAgent = u"011116"_s;

// A name other than anexo1 yields rubroII, so a data row for a third table needs a new case here.
const TableDefinition &tableNamed(const QString &name) {
    return name == u"anexo1"_s ? tables::anexo1() : tables::rubroII();
}

// Rows are compared by id because two rows with equal keys still have different ids, which makes a
// swap between them visible.
QVector<qint64> idsOf(const QVector<StoredRow> &rows) {
    QVector<qint64> ids;
    for (const StoredRow &row : rows)
        ids << row.id;
    return ids;
}

} // namespace

// The rows of one child table as an editor reads them: the whole list in its
// order, one row back after it was written, and the look-ups an editor makes
// while the user types a line.
class TstChildRows : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after dir, so it is destroyed first and the connection closes before the folder is
    // removed.
    std::unique_ptr<Database> db;

  private slots:
    void initTestCase() { QVERIFY(test::createModelDatabase(dir)); }
    // The assignment inside QVERIFY is meant: it stores the connection and fails the test if the
    // pointer is null. Qt Test calls this before each data row as well.
    void init() { QVERIFY(db = test::openModelCopy(dir)); }
    void cleanup() { db.reset(); }

    // listedBefore() orders rows as the engine lists them: the rows shown
    // by a grid are sorted with it, and a row written later is put in its
    // place by a binary search with it, never by reading the list again.
    void listedBeforeIsTheEnginesOrder_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVector<int>>("orderBy");
        QTest::addColumn<QList<QVariantList>>("rows"); // the orderBy columns, stored in this order
        const QVariant null;
        // The two "b" rows tie on the key, so something besides the key has to settle their order.
        // The last symbols tell code units from code points: U+1F600 starts with the unit D83D in
        // UTF-16, below E000 and FF5E, yet as a code point it is above both.
        QTest::newRow("texts") << u"rubroII"_s << QVector<int>{schema::rubroII::CodigoActividad}
                               << QList<QVariantList>{{u"b"_s},
                                                      {null},
                                                      {u"B"_s},
                                                      {u""_s},
                                                      {u"Oso"_s},
                                                      {u"Ñandú"_s},
                                                      {u"Nube"_s},
                                                      {u"ábaco"_s},
                                                      {u"a"_s},
                                                      {u"zeta"_s},
                                                      {u"10"_s},
                                                      {u"9"_s},
                                                      {u"a b"_s},
                                                      {u"ab"_s},
                                                      {u"\uFF5E"_s},
                                                      {u"\uE000"_s},
                                                      {QString::fromUcs4(U"\U0001F600", 1)},
                                                      {u"b"_s}};
        // SQLite ranks NULL first, then numbers, then text. The column mixes them, with 5 stored
        // twice, so comparing all values as numbers or all as text would not give the engine's
        // order.
        QTest::newRow("amounts of any class")
            << u"anexo1"_s << QVector<int>{schema::anexo1::ImpRetPerc}
            << QList<QVariantList>{{qlonglong(5)}, {null},         {qlonglong(-3)}, {2.5},
                                   {u"12,50"_s},   {qlonglong(0)}, {u"abc"_s},      {qlonglong(5)},
                                   {1e20},         {qlonglong(3)}, {u"7"_s},        {-0.5}};
        // Equal years fall through to the instalment, null can stand in either column, and "5" and
        // "05" are different texts. The pair 2000/05 comes twice to make a full tie.
        QTest::newRow("year then instalment")
            << u"anexo1"_s << QVector<int>{schema::anexo1::Anio, schema::anexo1::Cuota}
            << QList<QVariantList>{{u"2000"_s, u"20"_s}, {u"1999"_s, u"05"_s}, {u"2000"_s, u"05"_s},
                                   {u"2000"_s, u"05"_s}, {null, u"01"_s},      {u"2001"_s, u"01"_s},
                                   {u"2000"_s, null},    {u"2000"_s, u"5"_s}};
    }
    void listedBeforeIsTheEnginesOrder() {
        QFETCH(QString, table);
        QFETCH(QVector<int>, orderBy);
        QFETCH(QList<QVariantList>, rows);
        const TableDefinition &definition = tableNamed(table);
        RowInserter inserter(*db, definition);
        for (const QVariantList &keys : std::as_const(rows)) {
            // Columns not set here stay null. The agent has to be set, since list() is asked for
            // this agent's rows.
            Row values(definition.columns.size());
            values[definition.agentOrdinal()] = testAgent;
            for (int i = 0; i < orderBy.size(); ++i)
                values[orderBy.at(i)] = keys.at(i);
            inserter.insert(values);
        }
        const ChildRowRepository repository(*db, definition);
        const QVector<StoredRow> listed = repository.list(testAgent, orderBy);
        // Also shows that the agent had no rows before the test; a leftover one would make the
        // list longer.
        QCOMPARE(listed.size(), rows.size());
        const auto before = [&orderBy](const StoredRow &a, const StoredRow &b) {
            return ChildRowRepository::listedBefore(a, b, orderBy);
        };

        // Sorting starts from the reversed list, so every row has to move back to its place and
        // tied rows do not begin in the expected order.
        QVector<StoredRow> sorted(listed.crbegin(), listed.crend());
        std::sort(sorted.begin(), sorted.end(), before);
        QCOMPARE(idsOf(sorted), idsOf(listed));

        // Takes out each row in turn and looks up where it belongs. Row 0 must land at the start
        // and the last row at the end. For the second of two tied rows, a comparison that called
        // them equal would give the place of the first, one too early.
        for (int i = 0; i < listed.size(); ++i) {
            QVector<StoredRow> others = listed;
            others.remove(i);
            const auto place =
                std::lower_bound(others.cbegin(), others.cend(), listed.at(i), before);
            QCOMPARE(int(place - others.cbegin()), i);
        }
    }

    void oneRowAndWhetherItIsStored() {
        test::insertAgent(*db, testAgent);
        test::insertAnexo1(*db, testAgent, {u"05"_s, u"2000"_s, qlonglong(150)});
        test::insertAnexo1(*db, u"022226"_s, {u"06"_s, u"2000"_s});
        const ChildRowRepository repository(*db, tables::anexo1());
        const QVector<StoredRow> mine = repository.list(testAgent);
        const QVector<StoredRow> theirs = repository.list(u"022226"_s);
        QCOMPARE(mine.size(), 1);

        const std::optional<StoredRow> read = repository.row(mine.first().id);
        QVERIFY(read);
        QCOMPARE(read->id, mine.first().id);
        QCOMPARE(read->record.values(), mine.first().record.values());
        // The fixed amount ties both reads to what was inserted; the comparisons above would also
        // hold if both returned the same mistake.
        QCOMPARE(read->record.integer(schema::anexo1::ImpRetPerc), qint64(150));
        QVERIFY(repository.contains(testAgent, mine.first().id));
        // The other agent's row does exist, so this fails if contains() looks at the id alone.
        QVERIFY(!repository.contains(testAgent, theirs.first().id));

        // The row is deleted through the connection, behind the repository's back, so row() and
        // contains() must ask the database and not remember an earlier answer.
        db->execute(u"DELETE FROM anexo1 WHERE rowid = ?1"_s, {qlonglong(mine.first().id)});
        QCOMPARE(repository.row(mine.first().id), std::nullopt);
        QVERIFY(!repository.contains(testAgent, mine.first().id));
    }

    // The Annex I screen looks for a repeated line (year, instalment, filing
    // date, kind and mark) on every add: in one index, however many lines the
    // agent has, also in a file made before that index, once it is opened
    // (ensureIndexes) or its reference tables are refreshed.
    void repeatedLineIsFoundInTheIndex_data() {
        QTest::addColumn<QString>("howIndexed");
        QTest::newRow("new file") << u""_s;
        QTest::newRow("older file, opened") << u"ensureIndexes"_s;
        QTest::newRow("older file, reference tables refreshed") << u"replaceReferenceData"_s;
    }
    void repeatedLineIsFoundInTheIndex() {
        QFETCH(QString, howIndexed);
        namespace f = schema::anexo1;
        // Dropping the index imitates the older file; the named function then has to create it
        // again.
        if (!howIndexed.isEmpty()) {
            db->execute(u"DROP INDEX anexo1_agente_linea"_s);
            if (howIndexed == u"ensureIndexes"_s)
                schema::ensureIndexes(*db);
            else
                replaceReferenceData(*db, QStringLiteral(RETEN_DATA_DIR));
        }
        // The values bound below follow this order after the agent: "2000" for Anio, "05" for
        // Cuota, then date, kind and mark.
        const QString sql = ChildRowRepository::anyMatchingSql(
            tables::anexo1(), {f::Anio, f::Cuota, f::FecPresDDJJ, f::tipo, f::OriRec});
        QStringList plan;
        // EXPLAIN QUERY PLAN describes the query without running it, so no matching line is
        // needed. Its fourth column, index 3, holds the readable text of each step.
        for (const Row &step :
             db->query(u"EXPLAIN QUERY PLAN "_s + sql,
                       {testAgent, u"2000"_s, u"05"_s, u"15/06/2000"_s, u"Retención"_s, u"O"_s}))
            plan << step.value(3).toString();
        // COVERING means that the index alone answers the query, without reading table rows; a
        // plan that merely uses the index does not pass.
        QVERIFY2(plan.join(u"; "_s).contains(u"COVERING INDEX anexo1_agente_linea"_s),
                 qPrintable(plan.join(u"; "_s)));
    }
};

QTEST_GUILESS_MAIN(TstChildRows)
#include "tst_childrows.moc"
