/*
 * Runs the deletion of whole agents and of single sections against a temporary database, and
 * checks both what is gone and what stays. Many tests start with two complete agents, so that
 * damage to the second one shows. The answer to a confirmation is queued in RecordingMessages
 * before the call, and the messages shown are examined afterwards. deleteSelectedAgent and
 * deleteSelectedItem are the paths with questions and notices; deleteAgent and clearSection are
 * called directly where only the database matters.
 */
#include "declaration/SectionCatalogue.h"
#include "shell/Deletion.h"
#include "store/Schema.h"
#include "support/Fixtures.h"
#include "support/RecordingMessages.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {
const QString agent = u"011116"_s;
const QString other = u"022222"_s;

// An empty key means that no parameter is bound, so the statement must then contain no ?1. The
// result is dereferenced unchecked, which works for count(*) since it yields one row even for an
// empty table.
int count(Database &db, const QString &sql, const QString &key = {}) {
    return db.queryOne(sql, key.isEmpty() ? Params{} : Params{key})->value(0).toInt();
}

// Rows of an agent in contri and each child table.
QVector<int> rowsOf(Database &db, const QString &number) {
    // The order is contri, rubroII, rubroIII, anexo1, rubroIV, with anexo1 before rubroIV; the
    // table list in clearingASection is paired with it by index. The agent's number is in
    // nro_exento for rubroIV.
    return {count(db, u"SELECT count(*) FROM contri WHERE nro_agente = ?1"_s, number),
            count(db, u"SELECT count(*) FROM rubroII WHERE [Nro Agente] = ?1"_s, number),
            count(db, u"SELECT count(*) FROM rubroIII WHERE [Nro Agente] = ?1"_s, number),
            count(db, u"SELECT count(*) FROM anexo1 WHERE [Nro Agente] = ?1"_s, number),
            count(db, u"SELECT count(*) FROM rubroIV WHERE nro_exento = ?1"_s, number)};
}

// Every stored value of the database's declaration tables, to compare states.
QVector<Row> snapshot(Database &db) {
    // Sorting by rowid gives the rows a fixed order, so two snapshots are equal when no row was
    // added, removed or altered between them. Sociedades, Normas and Actividades are included to
    // catch a deletion that reaches beyond the agents' own rows.
    QVector<Row> all;
    for (const QString &table : {u"contri"_s, u"rubroII"_s, u"rubroIII"_s, u"rubroIV"_s,
                                 u"anexo1"_s, u"Sociedades"_s, u"Normas"_s, u"Actividades"_s})
        all += db.query(u"SELECT * FROM "_s + table + u" ORDER BY rowid"_s);
    return all;
}

// The directory is the caller's and must outlive the database: QTemporaryDir deletes its contents
// when destroyed. The tests declare dir before db, so db is destroyed first.
std::unique_ptr<Database> twoCompleteAgents(const QTemporaryDir &dir) {
    auto db = test::openTestDatabase(dir);
    test::insertCompleteAgent(*db, agent);
    test::insertCompleteAgent(*db, other);
    return db;
}

const RecordingMessages::Shown question(const QString &text) {
    return {{text, u"Atención"_s, MessageIcon::Exclamation}, MessageButtons::YesNo};
}
const RecordingMessages::Shown notice(const QString &text) {
    return {{text, u"Atención"_s, MessageIcon::Exclamation}, MessageButtons::Ok};
}

// The sizes are compared first so that the loop cannot index past the end of expected. A failing
// QCOMPARE returns from this helper only: the failure is recorded, but the calling test carries
// on.
void compareShown(const QList<RecordingMessages::Shown> &shown,
                  const QList<RecordingMessages::Shown> &expected) {
    QCOMPARE(shown.size(), expected.size());
    for (int i = 0; i < shown.size(); ++i) {
        QCOMPARE(shown[i].text, expected[i].text);
        QCOMPARE(shown[i].title, expected[i].title);
        QCOMPARE(shown[i].icon, expected[i].icon);
        QCOMPARE(shown[i].buttons, expected[i].buttons);
    }
}
} // namespace

class TestDeletion : public QObject {
    Q_OBJECT
  private slots:
    void deletingAnAgentRemovesItsRowsOnly() {
        QTemporaryDir dir;
        auto db = twoCompleteAgents(dir);
        // The deletion must leave Sociedades alone, so its row count is taken first for the
        // comparison at the end.
        const int legalForms = count(*db, u"SELECT count(*) FROM Sociedades"_s);
        RecordingMessages messages;
        messages.answerNext(MessageAnswer::Yes);
        QCOMPARE(deleteSelectedAgent(messages, *db, true, agent), DeletionOutcome::Deleted);
        compareShown(messages.shown, {question(u"Está seguro de Borrar el Contribuyente "
                                               "Seleccionado  ?"_s)});
        QCOMPARE(rowsOf(*db, agent), QVector<int>({0, 0, 0, 0, 0}));
        QCOMPARE(rowsOf(*db, other), QVector<int>({1, 1, 1, 1, 1}));
        QCOMPARE(count(*db, u"SELECT count(*) FROM Sociedades"_s), legalForms);
    }

    void aFailedDeletionLeavesEveryRow() {
        QTemporaryDir dir;
        auto db = twoCompleteAgents(dir);
        // The trigger makes the deletion fail at contri. In SQLite, ABORT undoes only the
        // statement that hit it, so child rows removed by earlier statements would stay lost
        // unless the whole deletion is rolled back. The trigger remains in place for the second
        // half of the test.
        db->execScript(u"CREATE TRIGGER keep BEFORE DELETE ON contri "
                       "BEGIN SELECT RAISE(ABORT, 'kept'); END;"_s);
        const QVector<Row> before = snapshot(*db);
        QVERIFY_THROWS_EXCEPTION(Error, deleteAgent(*db, agent));
        QCOMPARE(snapshot(*db), before);

        RecordingMessages messages;
        messages.answerNext(MessageAnswer::Yes);
        QCOMPARE(deleteSelectedAgent(messages, *db, true, agent), DeletionOutcome::Failed);
        QCOMPARE(messages.shown.size(), 2); // the question, then the error report
        QCOMPARE(messages.last().title, u"ERROR"_s);
        QCOMPARE(snapshot(*db), before);
    }

    void answeringNoChangesNothing_data() {
        QTest::addColumn<QString>("node"); // empty: the agent button
        QTest::newRow("agent") << QString();
        // Rows come from the section catalogue, leaving out position 1, so a section added there
        // is tested without an edit here.
        for (const SectionNode &node : sectionNodes())
            if (node.position != 1)
                QTest::newRow(qPrintable(node.text)) << node.text;
    }

    void answeringNoChangesNothing() {
        QFETCH(QString, node);
        QTemporaryDir dir;
        auto db = twoCompleteAgents(dir);
        const QVector<Row> before = snapshot(*db);
        RecordingMessages messages;
        messages.answerNext(MessageAnswer::No);
        const DeletionOutcome result = node.isEmpty()
                                           ? deleteSelectedAgent(messages, *db, true, agent)
                                           : deleteSelectedItem(messages, *db, true, agent, node);
        QCOMPARE(result, DeletionOutcome::NotConfirmed);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(snapshot(*db), before);
    }

    void refusalsAndTheirMessages() {
        QTemporaryDir dir;
        auto db = twoCompleteAgents(dir);
        const QVector<Row> before = snapshot(*db);
        RecordingMessages messages;

        QCOMPARE(deleteSelectedAgent(messages, *db, false, QString()), DeletionOutcome::NoAgents);
        compareShown(messages.shown, {notice(u"No existen agentes cargados"_s)});

        messages.clear();
        QCOMPARE(deleteSelectedItem(messages, *db, true, agent, sectionCaption::Raiz),
                 DeletionOutcome::NoItem);
        QCOMPARE(deleteSelectedItem(messages, *db, true, agent, QString()),
                 DeletionOutcome::NoItem);
        compareShown(messages.shown, {notice(u"Debe Seleccionar un Item "_s),
                                      notice(u"Debe Seleccionar un Item "_s)});

        // The item question comes before the test for agents.
        messages.clear();
        messages.answerNext(MessageAnswer::Yes);
        QCOMPARE(deleteSelectedItem(messages, *db, false, QString(), sectionCaption::Firmante),
                 DeletionOutcome::NoAgents);
        compareShown(messages.shown, {question(u"Está seguro de borrar ?"_s),
                                      notice(u"No existen agentes cargados"_s)});

        // Here too the question comes first: the refusal appears only after a Yes, and points the
        // user to the deletion of the whole agent.
        messages.clear();
        messages.answerNext(MessageAnswer::Yes);
        QCOMPARE(deleteSelectedItem(messages, *db, true, agent, sectionCaption::DatosPrincipales),
                 DeletionOutcome::Refused);
        compareShown(messages.shown,
                     {question(u"Está seguro de borrar ?"_s),
                      notice(u"Para borrar el Agente utilice la opción 'borrar agente'"_s)});

        // An agent without a contri row: silently nothing.
        messages.clear();
        QCOMPARE(deleteSelectedAgent(messages, *db, true, u"099999"_s), DeletionOutcome::NotFound);
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(snapshot(*db), before);
    }

    // Each section: the contri fields it empties (by ordinal) or the child
    // table it empties; everything else of both agents stays.
    void clearingASection_data() {
        namespace c = schema::contri;
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("tipoCont");
        QTest::addColumn<QList<int>>("cleared");
        QTest::addColumn<QString>("table");
        // The two addresses occupy neighbouring blocks of ten contri fields, 7 to 16 and 17 to 26;
        // clearing one must stop at the border.
        QTest::newRow("fiscal address")
            << sectionCaption::DomicilioFiscal << u"SOCIEDAD"_s
            << QList<int>{7, 8, 9, 10, 11, 12, 13, 14, 15, 16} << QString();
        QTest::newRow("special address")
            << sectionCaption::DomicilioEspecial << u"SOCIEDAD"_s
            << QList<int>{17, 18, 19, 20, 21, 22, 23, 24, 25, 26} << QString();
        // The Persona caption stands for two groups of fields, and the stored tipo_cont picks
        // which is emptied: SOCIEDAD selects the legal entity, INDIVIDUAL or a null type the
        // natural person.
        QTest::newRow("legal entity")
            << sectionCaption::Persona << u"SOCIEDAD"_s
            << QList<int>{c::fecha_insc, 36, 37, 38, 39, 40, 41, 42, c::duracion} << QString();
        QTest::newRow("natural person")
            << sectionCaption::Persona << u"INDIVIDUAL"_s
            << QList<int>{c::sucesion, 29, 30, 31, 32, 33, c::sexo} << QString();
        QTest::newRow("natural person, empty type")
            << sectionCaption::Persona << QString() << QList<int>{28, 29, 30, 31, 32, 33, 34}
            << QString();
        QTest::newRow("signer") << sectionCaption::Firmante << u"SOCIEDAD"_s
                                << QList<int>{c::observaciones, 45, 46, 47, c::fecha_firma}
                                << QString();
        QTest::newRow("activities")
            << sectionCaption::ActIngBrutos << u"SOCIEDAD"_s << QList<int>{} << u"rubroII"_s;
        QTest::newRow("regimes") << sectionCaption::ActRecaudacion << u"SOCIEDAD"_s << QList<int>{}
                                 << u"rubroIII"_s;
        QTest::newRow("members") << sectionCaption::Integrantes << u"SOCIEDAD"_s << QList<int>{}
                                 << u"rubroIV"_s;
        QTest::newRow("annex") << sectionCaption::Anexo1 << u"SOCIEDAD"_s << QList<int>{}
                               << u"anexo1"_s;
    }

    void clearingASection() {
        QFETCH(QString, node);
        // Empty stands for no type: the update below then binds a null QVariant, not an empty
        // string.
        QFETCH(QString, tipoCont);
        QFETCH(QList<int>, cleared);
        QFETCH(QString, table);
        QTemporaryDir dir;
        auto db = twoCompleteAgents(dir);
        // Both person groups filled, to see that only one is emptied.
        db->execute(u"UPDATE contri SET tipo_cont = ?1, sucesion = 'No', tipodoc = 'DNI', "
                    "nrodoc = '12345678', fechanac = '01/01/1960', nacionalidad = 'ARGENTINA', "
                    "est_civil = 'Casado', sexo = 'Masculino'"_s,
                    {tipoCont.isEmpty() ? QVariant() : QVariant(tipoCont)});
        // Read after the update, which has no WHERE and so changed both agents. Rows read earlier
        // would differ even if the deletion did nothing wrong.
        const QString contriSql = u"SELECT * FROM contri WHERE nro_agente = ?1"_s;
        const Row agentBefore = *db->queryOne(contriSql, {agent});
        const Row otherBefore = *db->queryOne(contriSql, {other});
        const QVector<int> rowsBefore = rowsOf(*db, agent);

        RecordingMessages messages;
        messages.answerNext(MessageAnswer::Yes);
        QCOMPARE(deleteSelectedItem(messages, *db, true, agent, node), DeletionOutcome::Deleted);
        QCOMPARE(messages.shown.size(), 1);

        const Row agentAfter = *db->queryOne(contriSql, {agent});
        // Every contri field is visited: the listed ones must be null, not merely empty, and the
        // rest must equal the earlier value.
        for (int field = 0; field < schema::contri::FieldCount; ++field) {
            if (cleared.contains(field))
                QVERIFY2(agentAfter[field].isNull(), qPrintable(schema::contriFields()[field]));
            else
                QCOMPARE(agentAfter[field], agentBefore[field]);
        }
        QCOMPARE(*db->queryOne(contriSql, {other}), otherBefore);
        const QStringList tables = {u"contri"_s, u"rubroII"_s, u"rubroIII"_s, u"anexo1"_s,
                                    u"rubroIV"_s};
        const QVector<int> rowsAfter = rowsOf(*db, agent);
        // For the regimes case, table is rubroIII, so index 2 must drop from 1 to 0 while the
        // others keep their count. An empty table matches no name, and then all five counts must
        // stay. No data row names contri, so the agent's main row has to survive in each case.
        for (int i = 0; i < tables.size(); ++i)
            QCOMPARE(rowsAfter[i], tables[i] == table ? 0 : rowsBefore[i]);
        QCOMPARE(rowsOf(*db, other), QVector<int>({1, 1, 1, 1, 1}));
    }

    void clearingAnEmptySectionShowsNothingMore() {
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertAgent(*db, agent);
        RecordingMessages messages;
        messages.answerNext(MessageAnswer::Yes);
        // A section without rows still yields Deleted, not NoItem, and the question remains the
        // only message.
        QCOMPARE(deleteSelectedItem(messages, *db, true, agent, sectionCaption::Integrantes),
                 DeletionOutcome::Deleted);
        compareShown(messages.shown, {question(u"Está seguro de borrar ?"_s)});
        QCOMPARE(rowsOf(*db, agent), QVector<int>({1, 0, 0, 0, 0}));
    }

    void groupsOwnNothing_data() {
        QTest::addColumn<QString>("node");
        QTest::newRow("Domicilios") << sectionCaption::Domicilios;
        QTest::newRow("Actividades") << sectionCaption::Actividades;
    }

    void groupsOwnNothing() {
        QFETCH(QString, node);
        QTemporaryDir dir;
        auto db = twoCompleteAgents(dir);
        const QVector<Row> before = snapshot(*db);
        // Called without the shell's question, as only the database matters here: a group caption
        // yields Nothing and must not empty the address or activity sections.
        QCOMPARE(clearSection(*db, agent, node), Deleted::Nothing);
        QCOMPARE(snapshot(*db), before);
    }
};

QTEST_GUILESS_MAIN(TestDeletion)
#include "tst_deletion.moc"
