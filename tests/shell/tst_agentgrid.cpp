/*
 * Tests the agent grid's model, and the generator that fills its table, without any view. The
 * tests that need data open their own database in a temporary directory, add agents and build a
 * model over it; rows follow the order of nro_agente. Where positions matter, the expected order
 * comes from the engine's ORDER BY and not from a sort in the test, so both sides share one
 * collation. The model keeps what it has read, so refresh() has to follow a change to the table
 * before the new rows are visible.
 */
#include "app/AgentGenerator.h"
#include "shell/AgentGridModel.h"
#include "store/Schema.h"
#include "support/Fixtures.h"
#include "validation/CheckDigits.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;

// The class has no members, so no test depends on another. Where a directory, a database and a
// model are used, they are declared in that order and destroyed in reverse, the directory last.
class TestAgentGrid : public QObject {
    Q_OBJECT
  private slots:
    void patterns_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QString>("cuit");
        // The agent pattern keeps leading zeros and sets a hyphen before the last digit. The CUIT
        // pattern drops them, so 011111 becomes 1111-1, and a second hyphen appears once there are
        // digits before the last nine, as in 30-70000000-8.
        QTest::newRow("six digits") << QVariant(u"011111"_s) << u"01111-1"_s << u"1111-1"_s;
        QTest::newRow("eleven digits")
            << QVariant(u"30700000008"_s) << u"3070000000-8"_s << u"30-70000000-8"_s;
        // With its leading zeros dropped nothing is left of the CUIT, so the cell is empty, while
        // the agent number still shows 00000-0.
        QTest::newRow("zeros") << QVariant(u"000000"_s) << u"00000-0"_s << QString();
        QTest::newRow("null") << QVariant() << QString() << QString();
        // Text that is not all digits passes through both patterns unchanged.
        QTest::newRow("not digits") << QVariant(u"AB12"_s) << u"AB12"_s << u"AB12"_s;
    }

    void patterns() {
        QFETCH(QVariant, value);
        QFETCH(QString, agent);
        QFETCH(QString, cuit);
        QCOMPARE(AgentGridModel::formatAgentNumber(value), agent);
        QCOMPARE(AgentGridModel::formatCuit(value), cuit);
    }

    // The way back from the displayed number to the stored key: the hyphen goes and the leading
    // zero stays. Empty text gives an empty key.
    void agentNumberFromTheGridText() {
        QCOMPARE(AgentGridModel::agentNumberFromGridText(u"01111-1"_s), u"011111"_s);
        QCOMPARE(AgentGridModel::agentNumberFromGridText(QString()), QString());
    }

    void columnsAndCaptions() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertCompleteAgent(*db);
        AgentGridModel model(*db);
        QCOMPARE(model.columnCount(), 51);
        QCOMPARE(model.rowCount(), 1);
        // Columns follow the order of contriFields(). Only 0, 6 and 49 have a caption of their
        // own; the others show the field name, so a field added or moved in the schema shifts
        // these numbers.
        for (int column = 0; column < 51; ++column) {
            const QString caption = model.headerData(column, Qt::Horizontal).toString();
            if (column == 0)
                QCOMPARE(caption, u"Nº Agente"_s);
            else if (column == 6)
                QCOMPARE(caption, u"Razón Social o Apellido y Nombre"_s);
            else if (column == 49)
                QCOMPARE(caption, u"Nº Cuit"_s);
            else
                QCOMPARE(caption, schema::contriFields()[column]);
        }
        // data() gives the text for display, with the patterns applied, while value() below gives
        // the stored 011116. Comparisons with database keys therefore use value().
        QCOMPARE(model.data(model.index(0, 0)).toString(), u"01111-6"_s);
        QCOMPARE(model.data(model.index(0, 49)).toString(), u"30-70000000-8"_s);
        QCOMPARE(model.data(model.index(0, 6)).toString(), u"LA ESTRELLA DEL SUR SA"_s);
        QVERIFY(model.data(model.index(0, 3)).toString().isEmpty()); // null nro_norma
        QCOMPARE(model.value(0, 0).toString(), u"011116"_s);
    }

    // Windows read forwards, backwards and at random agree with one full read.
    void windowsFollowTheKeyOrder() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        // Three full windows and 17 rows more, so the last window is only partly filled and reads
        // cross several window borders.
        const int agents = 3 * AgentGridModel::WindowRows + 17;
        QCOMPARE(generateAgents(*db, agents, 500, 7), agents);
        QVector<QString> keys;
        for (const Row &row : db->query(u"SELECT nro_agente FROM contri ORDER BY nro_agente"_s))
            keys << row[0].toString();
        QCOMPARE(keys.size(), agents);

        // The first two lists are only marks that the loop below expands: the empty one into every
        // row upwards, the pair into every row downwards. The third is used as it stands.
        const QList<int> orders[] = {
            {},              // forwards
            {agents - 1, 0}, // backwards from the end
            {200, 130, 2 * AgentGridModel::WindowRows - 1, 5, agents - 1, 300}, // at random
        };
        for (const QList<int> &start : orders) {
            // A new model for each order, so that windows read in one pass cannot answer for the
            // next.
            AgentGridModel model(*db);
            QCOMPARE(model.rowCount(), agents);
            QList<int> rows = start;
            if (rows.isEmpty())
                for (int r = 0; r < agents; ++r)
                    rows << r;
            else if (rows == QList<int>{agents - 1, 0})
                for (int r = agents - 1; r >= 0; --r)
                    rows << r;
            for (int r : rows) {
                // Checked in both directions, row to key and key to row, at each step, so position
                // lookups are mixed in with the window reads.
                QCOMPARE(model.value(r, 0).toString(), keys[r]);
                QCOMPARE(model.rowOfAgent(keys[r]), r);
            }
        }
    }

    // The row of any agent, and a search by its number, is its place in the
    // engine's own order, whatever the numbers hold.
    void positionsFollowTheKeyOrder() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        generateAgents(*db, 2 * AgentGridModel::WindowRows + 9, 300, 11);
        // Keys that break the six-digit form: shorter, longer, letters, an accented capital, and a
        // character that takes two UTF-16 units in a QString. Comparing them as numbers, or by
        // QString order, need not agree with the engine.
        for (const QString &odd : {u"0"_s, u"ABC"_s, u"Ñandú"_s, u"99999"_s, u"0300001"_s,
                                   QString::fromUcs4(U"\U0001F600", 1), u"z"_s})
            test::insertAgent(*db, odd);
        AgentGridModel model(*db);
        QStringList keys;
        for (const Row &row : db->query(u"SELECT nro_agente FROM contri ORDER BY nro_agente"_s))
            keys << row[0].toString();
        QCOMPARE(model.rowCount(), keys.size());
        for (int row = 0; row < keys.size(); ++row) {
            QCOMPARE(model.rowOfAgent(keys[row]), row);
            // A whole key used as a prefix finds its own row, since a key sorts before longer ones
            // that begin with it. The agent 0 shows this: the generated numbers start with 0 too,
            // yet it comes first.
            QCOMPARE(model.findFirst(AgentGridModel::Criterion::NroAgente, keys[row]), row);
            QCOMPARE(model.value(row, 0).toString(), keys[row]);
        }
        QCOMPARE(model.rowOfAgent(u"00300"_s), -1); // a prefix of an agent is not the agent
        // Works out the expected row from the key list alone, with the same -1 for no match that
        // findFirst() gives.
        const auto firstWith = [&keys](const QString &prefix) {
            for (int row = 0; row < keys.size(); ++row)
                if (keys[row].startsWith(prefix))
                    return row;
            return -1;
        };
        QCOMPARE(model.findFirst(AgentGridModel::Criterion::NroAgente, u"00300"_s),
                 firstWith(u"00300"_s));
        QCOMPARE(model.findFirst(AgentGridModel::Criterion::NroAgente, u"Ñ"_s), firstWith(u"Ñ"_s));
        // The brace sorts just after z, and no key starts with it, but Ñandú and the last odd key
        // sort after it. The search must check that the key it lands on has the prefix, not just
        // return the next one.
        QCOMPARE(model.findFirst(AgentGridModel::Criterion::NroAgente, u"{"_s), -1);

        // After rows go and come, the positions are those of the new order.
        db->execute(u"DELETE FROM contri WHERE nro_agente < '003100'"_s);
        // It sorts before all the keys left by the delete, so it takes row 0 and positions worked
        // out earlier no longer hold.
        test::insertAgent(*db, u"000001"_s);
        model.refresh();
        keys.clear();
        for (const Row &row : db->query(u"SELECT nro_agente FROM contri ORDER BY nro_agente"_s))
            keys << row[0].toString();
        QCOMPARE(model.rowCount(), keys.size());
        // Every seventh row is enough here, as the full walk was made above.
        for (int row = 0; row < keys.size(); row += 7) {
            QCOMPARE(model.rowOfAgent(keys[row]), row);
            QCOMPARE(model.value(row, 0).toString(), keys[row]);
        }
    }

    // The first value() makes the model read row 0 before the table changes. The added 011116
    // sorts ahead of 022222, so a window kept through the refresh would still show the old agent
    // there.
    void refreshSeesNewRows() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertAgent(*db, u"022222"_s);
        AgentGridModel model(*db);
        QCOMPARE(model.value(0, 0).toString(), u"022222"_s);
        test::insertAgent(*db, u"011116"_s);
        model.refresh();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.value(0, 0).toString(), u"011116"_s);
        QCOMPARE(model.rowOfAgent(u"099999"_s), -1);
    }

    // A refresh that cannot count the rows leaves the model as it was.
    void aFailedRefreshKeepsTheRows() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertAgent(*db, u"022222"_s);
        AgentGridModel model(*db);
        // This read matters: it loads the row while the table is there, and the same call must
        // still answer after the failed refresh.
        QCOMPARE(model.value(0, 0).toString(), u"022222"_s);
        // Renaming the table makes the model's queries fail without losing a row, and renaming it
        // back undoes that.
        db->execute(u"ALTER TABLE contri RENAME TO contri_aparte"_s);
        QVERIFY_THROWS_EXCEPTION(Error, model.refresh());
        QCOMPARE(model.rowCount(), 1);
        // The table is still away at this point, so the value can only come from what the model
        // already held.
        QCOMPARE(model.value(0, 0).toString(), u"022222"_s);
        db->execute(u"ALTER TABLE contri_aparte RENAME TO contri"_s);
        model.refresh();
        QCOMPARE(model.rowCount(), 1);
    }

    // Two cells are asked for while the table is away, and a single signal is expected, so a
    // repaint of many cells does not repeat the report. Unlike the test before, no row is read
    // before the rename, which forces data() to go to the database.
    void aFailedReadWhilePaintingIsSignalledOnce() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertAgent(*db, u"022222"_s);
        AgentGridModel model(*db);
        // The spy has to be connected before the first failing read, as the signal is not repeated
        // for the second one.
        QSignalSpy failures(&model, &AgentGridModel::readFailed);
        db->execute(u"ALTER TABLE contri RENAME TO contri_aparte"_s);
        // The view's requests get empty cells, never an exception.
        QVERIFY(!model.data(model.index(0, 0)).isValid());
        QVERIFY(!model.data(model.index(0, 6)).isValid());
        QCOMPARE(failures.size(), 1);
        QVERIFY(failures.first().at(2).toString().contains(u"contri"_s)); // the engine's words
        db->execute(u"ALTER TABLE contri_aparte RENAME TO contri"_s);
        // With the table back, the refresh lets the model read again, and the same cell shows its
        // number.
        model.refresh();
        QCOMPARE(model.data(model.index(0, 0)).toString(), u"02222-2"_s);
    }

    void searchByPrefix_data() {
        using C = AgentGridModel::Criterion;
        // The rows expected here are places among the six agents that searchByPrefix() inserts,
        // counted from 0 in key order. Adding an agent there moves the numbers. The criterion
        // travels as an int and is cast back there.
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("row");
        // One digit more moves the result: 2 first meets 211110 in row 2, while 22 skips it and
        // finds 222226 in row 3.
        QTest::newRow("number, first digit") << int(C::NroAgente) << u"2"_s << 2;
        QTest::newRow("number, narrower") << int(C::NroAgente) << u"22"_s << 3;
        QTest::newRow("number, whole") << int(C::NroAgente) << u"011116"_s << 1;
        QTest::newRow("number, hyphen is not stored") << int(C::NroAgente) << u"01111-"_s << -1;
        QTest::newRow("number, none") << int(C::NroAgente) << u"9"_s << -1;
        // An empty prefix matches every agent, so the first row is the answer.
        QTest::newRow("number, empty") << int(C::NroAgente) << QString() << 0;
        QTest::newRow("name") << int(C::RazonSocial) << u"PEREZ"_s << 2;
        QTest::newRow("name, narrower") << int(C::RazonSocial) << u"PEREZ L"_s << 3;
        QTest::newRow("name, any case") << int(C::RazonSocial) << u"perez l"_s << 3;
        // The characters that LIKE treats as wildcards must match only themselves: 100% finds the
        // name that has the sign, while P% and PER_Z find no PEREZ.
        QTest::newRow("name, percent is literal") << int(C::RazonSocial) << u"100%"_s << 1;
        QTest::newRow("name, wildcard is literal") << int(C::RazonSocial) << u"P%"_s << -1;
        QTest::newRow("name, underscore is literal") << int(C::RazonSocial) << u"PER_Z"_s << -1;
        QTest::newRow("name, quote") << int(C::RazonSocial) << u"O'B"_s << 0;
        // Small letters find a name stored in capitals even outside A to Z, so ñan reaches ÑANDÚ.
        // The reverse does not hold, as the ÁRBOL row shows.
        QTest::newRow("name, small enye") << int(C::RazonSocial) << u"ñan"_s << 4;
        QTest::newRow("name, small accent") << int(C::RazonSocial) << u"ñandú"_s << 4;
        QTest::newRow("name, stored in small letters")
            << int(C::RazonSocial) << u"ÁRBOL"_s << -1; // NOCASE folds only A to Z
        QTest::newRow("name, as stored") << int(C::RazonSocial) << u"ár"_s << 5;
        QTest::newRow("cuit") << int(C::Cuit) << u"20"_s << 2;
        QTest::newRow("cuit, narrower") << int(C::Cuit) << u"2712"_s << 3;
        QTest::newRow("cuit, none") << int(C::Cuit) << u"33"_s << -1;
    }

    void searchByPrefix() {
        QFETCH(int, criterion);
        QFETCH(QString, prefix);
        QFETCH(int, row);
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        // Inserted in key order, so the place in this list is the row: 000000 is row 0 and 444446
        // is row 5.
        test::insertAgent(*db, u"000000"_s,
                          {{u"razon_social"_s, u"O'BRIEN SRL"_s}, {u"cuit"_s, u"30111111110"_s}});
        test::insertAgent(*db, u"011116"_s, {{u"razon_social"_s, u"100% ALGODON SA"_s}});
        test::insertAgent(*db, u"211110"_s,
                          {{u"razon_social"_s, u"PEREZ JUAN"_s}, {u"cuit"_s, u"20123456786"_s}});
        test::insertAgent(*db, u"222226"_s,
                          {{u"razon_social"_s, u"PEREZ LUIS"_s}, {u"cuit"_s, u"27123456780"_s}});
        test::insertAgent(*db, u"333336"_s, {{u"razon_social"_s, u"ÑANDÚ SA"_s}});
        test::insertAgent(*db, u"444446"_s, {{u"razon_social"_s, u"árbol srl"_s}});
        AgentGridModel model(*db);
        QCOMPARE(model.findFirst(AgentGridModel::Criterion(criterion), prefix), row);
    }

    // Past the first agents in key order the search turns to the field's index.
    void searchAmongManyAgents() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        // More agents than the first scan covers, so the one inserted last lies beyond it and has
        // to be found the other way.
        const int agents = AgentGridModel::ScanFirstRows + 500;
        generateAgents(*db, agents, 0, 5);
        // This number sorts after the generated ones, which hold rows 0 to agents - 1, so its row
        // equals agents. No other agent is expected to share its name or CUIT prefix.
        test::insertAgent(*db, u"999990"_s,
                          {{u"razon_social"_s, u"ZZ UNICO SA"_s}, {u"cuit"_s, u"33999999999"_s}});
        AgentGridModel model(*db);
        using C = AgentGridModel::Criterion;
        QCOMPARE(model.findFirst(C::RazonSocial, u"zz u"_s), agents);
        QCOMPARE(model.findFirst(C::Cuit, u"3399"_s), agents);
        // Having no match must give -1 as well, though the prefix differs from a stored value only
        // in its last character.
        QCOMPARE(model.findFirst(C::RazonSocial, u"ZZ X"_s), -1);
        QCOMPARE(model.findFirst(C::Cuit, u"3398"_s), -1);
        // Every agent matches: the first in key order.
        QCOMPARE(model.findFirst(C::RazonSocial, QString()), 0);
        QCOMPARE(model.findFirst(C::Cuit, QString()), 0);
        // A common prefix: the first agent in key order that has it.
        for (const QString &prefix : {u"TEXTIL"_s, u"PEREZ"_s, u"30"_s}) {
            // Of the three prefixes only 30 is for the CUIT; the other two are searched in the
            // name.
            const bool cuit = prefix == u"30"_s;
            // A plain query gives the expected agent. The prefixes hold no wildcard, so they go
            // into LIKE unescaped, and each must occur in the generated data because the result is
            // used without a check.
            const QString first = db->queryOne(u"SELECT nro_agente FROM contri WHERE "_s +
                                                   (cuit ? u"cuit"_s : u"razon_social"_s) +
                                                   u" LIKE ?1 ORDER BY nro_agente LIMIT 1"_s,
                                               {prefix + u'%'})
                                      ->value(0)
                                      .toString();
            QCOMPARE(model.findFirst(cuit ? C::Cuit : C::RazonSocial, prefix),
                     model.rowOfAgent(first));
        }
    }

    // The numbers are read from their index alone, and a name or CUIT prefix
    // finds its lowest agent number in the field's index alone, in a database
    // made before those indexes too.
    void searchUsesTheIndexes() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        // The highest code point, appended to a prefix, closes the range: names from PE up to PE
        // plus this character are those that begin with PE.
        const QString bound = QString::fromUcs4(U"\U0010FFFF", 1);
        const auto planOf = [&](const QString &sql, Params params) {
            QStringList steps;
            // The fourth column of EXPLAIN QUERY PLAN holds the readable text of a step; the steps
            // are joined so that one search covers the whole plan.
            for (const Row &step : db->query(u"EXPLAIN QUERY PLAN "_s + sql, params))
                steps << step.value(3).toString();
            return steps.join(u"; "_s);
        };
        // The second pass drops both search indexes and has ensureIndexes() put them back, as
        // happens with an older database, and then expects the same plans.
        for (bool older : {false, true}) {
            if (older) {
                db->execute(u"DROP INDEX contri_razon_social_agente"_s);
                db->execute(u"DROP INDEX contri_cuit_agente"_s);
                schema::ensureIndexes(*db);
            }
            const QString keys = planOf(AgentList::keysSql(), {});
            // SQLite writes COVERING INDEX when the index holds all the columns a query needs, so
            // the table's rows are not read. A column added to the query would lose this.
            QVERIFY2(keys.contains(u"COVERING INDEX contri_nro_agente"_s), qPrintable(keys));
            for (auto field : {AgentList::SearchField::Name, AgentList::SearchField::Cuit}) {
                const QString plan =
                    planOf(AgentList::prefixLookupSql(field), {u"PE"_s, u"PE"_s + bound, 2});
                // Any covering index is accepted for the lookups, whereas the key query above must
                // use one by name.
                QVERIFY2(plan.contains(u"COVERING INDEX"_s), qPrintable(plan));
            }
        }
    }

    // The third argument is the first five-digit number to use. The last call starts at 99900,
    // where only 99900 to 99999 remain, so 500 asked for give 100, and the result counts the
    // agents written and not those requested.
    void generatorWritesValidAgents() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        QCOMPARE(generateAgents(*db, 200, 0, 3), 200);
        QCOMPARE(db->queryOne(u"SELECT count(*) FROM contri"_s)->value(0).toInt(), 200);
        for (const Row &row : db->query(u"SELECT nro_agente, cuit FROM contri"_s)) {
            const QString number = row[0].toString();
            QCOMPARE(number.size(), 6);
            // DigitoAgente() takes the whole number with its last digit, while DigitoCuit() below
            // takes only the first ten digits. Both results must equal the last digit stored.
            QCOMPARE(DigitoAgente(number), number.right(1).toInt());
            const QString cuit = row[1].toString();
            QCOMPARE(cuit.size(), 11);
            QCOMPARE(DigitoCuit(cuit.left(10)), cuit.right(1).toInt());
        }
        // The generator also fills these tables, with more than 100 rows in each for the 200
        // agents.
        for (const QString &table : {u"rubroII"_s, u"rubroIII"_s, u"rubroIV"_s, u"anexo1"_s})
            QVERIFY(db->queryOne(u"SELECT count(*) FROM "_s + table)->value(0).toInt() > 100);
        // Numbers are five digits and a check digit: at most 100000 agents.
        QCOMPARE(generateAgents(*db, 500, 99900, 3), 100);
    }
};

// The model needs no widgets, so the test runs with a core application and no display.
QTEST_GUILESS_MAIN(TestAgentGrid)
#include "tst_agentgrid.moc"
