/*
 * Runs the load, save and check functions of the agent's main data directly on a database, with no
 * screen. A form goes in through GraboContri together with the number the agent had before, empty
 * for a new one; the tests then read the raw row back, or go through loadAgent, which returns the
 * form and the previous values. ControlarCarga takes those previous values to tell an agent's own
 * numbers from duplicates. The model database is built once; before every test, and every row of a
 * test table, a copy is opened holding the one complete agent 011116, so a test may delete rows or
 * add triggers freely.
 */
#include "platform/ErrorReport.h"
#include "screens/FrmContri/ContriCore.h"
#include "store/Declaration.h"
#include "store/Schema.h"
#include "support/Fixtures.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::maindata;

namespace f = reten::schema::contri;

// Lets the enum travel through the test tables, whose columns are handled by meta type. The macro
// has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(reten::maindata::GrossIncomeRegime)

class TstFrmContriCore : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after dir and so destroyed before it: the connection is closed by the time the
    // temporary directory is removed.
    std::unique_ptr<Database> db;

    // A form with every value the tests need, typed in mixed case so that the upper-casing done on
    // saving is visible. The number fields hold plain digits, the "Shown" ones the same digits
    // with their dashes.
    static AgentForm newOne() {
        AgentForm d;
        d.declarationKind = u"Rectificativa"_s;
        d.businessName = u"la estrella"_s;
        d.agentNumber = u"123451"_s;
        d.exemptChoice = u"SI"_s;
        d.exemptionNorm = u"res. 12/99"_s;
        d.taxpayerKind = u"Individual"_s;
        d.regime = GrossIncomeRegime::IBL;
        d.grossIncomeNumber = u"000000011"_s;
        d.grossIncomeShown = u"0000000-11"_s;
        d.cuit = u"20123456786"_s;
        d.cuitShown = u"20-12345678-6"_s;
        return d;
    }

    // A missing agent gives a default Record instead of an access to an empty optional. Tests
    // about a row's absence ask loadContri itself.
    Record contri(const QString &number) { return loadContri(*db, number).value_or(Record()); }

    // Sums the rows of the four child tables. The complete agent has one row in each, so it counts
    // 4, and 0 once they have moved to another number.
    int children(const QString &number) {
        return int(loadRubroII(*db, number).size() + loadRubroIII(*db, number).size() +
                   loadRubroIV(*db, number).size() + loadAnexo1(*db, number).size());
    }

  private slots:
    void initTestCase() { QVERIFY(test::createModelDatabase(dir)); }
    void init() {
        // Closes the previous copy first. The assignment alone would open the new one while the
        // old connection still existed.
        db.reset();
        db = test::openModelCopy(dir);
        QVERIFY(db);
        test::insertCompleteAgent(*db, u"011116"_s);
    }

    // The regime and the typed number go in; imp and nroIbCm are the two column values expected in
    // the row.
    void mapping_data() {
        QTest::addColumn<GrossIncomeRegime>("regimen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("imp");
        QTest::addColumn<QString>("nroIbCm");
        QTest::newRow("C.M.") << GrossIncomeRegime::CM << u"9011234563"_s << u"CM"_s
                              << u"9011234563"_s;
        QTest::newRow("I.B.L.") << GrossIncomeRegime::IBL << u"000000011"_s << u"IB"_s
                                << u"000000011"_s;
        QTest::newRow("EXENTO, empty field")
            << GrossIncomeRegime::Exempt << u""_s << u" "_s << u" "_s;
        // No regime stores the same single blank in imp as EXENTO does. The rows differ in
        // nro_ib_cm: a blank for EXENTO, empty text here.
        QTest::newRow("none chosen") << GrossIncomeRegime::None << u""_s << u" "_s << u""_s;
    }
    void mapping() {
        QFETCH(GrossIncomeRegime, regimen);
        QFETCH(QString, typed);
        AgentForm d = newOne();
        d.regime = regimen;
        d.grossIncomeNumber = typed;
        // The empty previous number makes this an insertion; the form alone supplies agent number
        // 123451.
        GraboContri(*db, d, QString());
        const Record r = contri(u"123451"_s);
        QCOMPARE(r.text(f::tipoddjj), u"RECTIFICATIVA"_s);
        QCOMPARE(r.text(f::razon_social), u"LA ESTRELLA"_s);
        QCOMPARE(r.text(f::nro_agente), u"123451"_s);
        QCOMPARE(r.text(f::exento), u"SI"_s);
        QCOMPARE(r.text(f::norma), u"RES. 12/99"_s);
        QTEST(r.text(f::imp), "imp");
        QTEST(r.text(f::nro_ib_cm), "nroIbCm");
        QCOMPARE(r.text(f::tipo_cont), u"INDIVIDUAL"_s);
        QCOMPARE(r.text(f::cuit), u"20123456786"_s);
        // Columns the save has no value for must be absent in the new row, not filled with empty
        // text.
        for (int field : {int(f::nro_norma), int(f::ccallef), int(f::sucesion), int(f::duracion),
                          int(f::fecha_firma), int(f::observaciones)})
            QVERIFY(!r.isPresent(field));
    }

    // The norm is stored whatever the exempt choice says: "NO" must not blank it.
    void normWrittenWhenNotExempt() {
        AgentForm d = newOne();
        d.exemptChoice = u"NO"_s;
        GraboContri(*db, d, QString());
        QCOMPARE(contri(u"123451"_s).text(f::norma), u"RES. 12/99"_s);
    }

    // The complete agent is stored as a Sociedad, so choosing that again counts as no change and
    // Individual as a change.
    void typeChangeClearsPersonData_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("same type") << u"Sociedad"_s << false;
        QTest::newRow("other type") << u"Individual"_s << true;
    }
    void typeChangeClearsPersonData() {
        QFETCH(QString, type);
        QFETCH(bool, cleared);
        // A second agent with the same kind of personal data. It would lose its values if the
        // clearing were not limited to the agent being saved.
        test::insertAgent(*db, u"000000"_s,
                          {{u"tipo_cont"_s, u"INDIVIDUAL"_s},
                           {u"sucesion"_s, u"Si"_s},
                           {u"sexo"_s, u"Femenino"_s}});
        // Taken before saving, as the yardstick for both the cleared and the kept columns.
        const Record before = contri(u"011116"_s);
        auto loaded = loadAgent(*db, u"011116"_s);
        QVERIFY(loaded);
        loaded->form.taxpayerKind = type;
        GraboContri(*db, loaded->form, u"011116"_s);
        const Record after = contri(u"011116"_s);
        // Walks the columns by ordinal, so it relies on sucesion to duracion being adjacent in the
        // schema. A column that was already empty is expected empty in both cases; a filled one
        // survives only when the type stays the same.
        for (int ordinal = f::sucesion; ordinal <= f::duracion; ++ordinal)
            QCOMPARE(after.isPresent(ordinal), !cleared && before.isPresent(ordinal));
        // Present exactly when nothing was cleared. The complete agent must therefore have this
        // date, or the "same type" row would fail.
        QVERIFY(after.isPresent(f::fecha_insc) != cleared);
        // Everything else stays.
        for (int ordinal : {int(f::ccallef), int(f::nombre_callep), int(f::observaciones),
                            int(f::apenom_firmante), int(f::fecha_firma)})
            QCOMPARE(after.value(ordinal), before.value(ordinal));
        // The other agent is untouched.
        QCOMPARE(contri(u"000000"_s).text(f::sexo), u"Femenino"_s);
    }

    // Saving under a new number moves the agent: the form carries the new number, the third
    // argument the old one. The parent row and its four child rows must all arrive, and nothing
    // may stay behind.
    void renumberingCarriesChildRows() {
        test::insertAgent(*db, u"000000"_s);
        // A child row of another agent, counted again at the end to show that the move picks rows
        // by agent number.
        test::insertRubroII(*db, u"000000"_s, {u"011111"_s});
        QCOMPARE(children(u"011116"_s), 4);
        auto loaded = loadAgent(*db, u"011116"_s);
        loaded->form.agentNumber = u"123451"_s;
        GraboContri(*db, loaded->form, u"011116"_s);
        QVERIFY(!loadContri(*db, u"011116"_s));
        QCOMPARE(contri(u"123451"_s).text(f::razon_social), u"LA ESTRELLA DEL SUR SA"_s);
        QCOMPARE(children(u"011116"_s), 0);
        QCOMPARE(loadRubroII(*db, u"123451"_s).size(), 1);
        QCOMPARE(loadRubroIII(*db, u"123451"_s).size(), 1);
        QCOMPARE(loadRubroIV(*db, u"123451"_s).size(), 1);
        QCOMPARE(loadAnexo1(*db, u"123451"_s).size(), 1);
        QCOMPARE(loadRubroII(*db, u"000000"_s).size(), 1);
    }

    // A renumbering is all or nothing. The trigger makes the update of anexo1 fail, and since
    // ABORT undoes just the failing statement, whatever was written before it has to be rolled
    // back by the save itself.
    void failedRenumberingWritesNothing() {
        db->execScript(u"CREATE TRIGGER no_anexo BEFORE UPDATE ON anexo1 "
                       "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END;"_s);
        auto loaded = loadAgent(*db, u"011116"_s);
        loaded->form.agentNumber = u"123451"_s;
        // A changed name as well, so that a half-done save would show in the parent row and not
        // just in the numbers.
        loaded->form.businessName = u"OTRO NOMBRE"_s;
        QVERIFY_THROWS_EXCEPTION(Error, GraboContri(*db, loaded->form, u"011116"_s));
        QCOMPARE(contri(u"011116"_s).text(f::razon_social), u"LA ESTRELLA DEL SUR SA"_s);
        QVERIFY(!loadContri(*db, u"123451"_s));
        QCOMPARE(children(u"011116"_s), 4);
    }

    // Modifying an agent that was deleted after loading must report an error, not quietly insert
    // it again.
    void vanishedAgentIsNoCurrentRecord() {
        auto loaded = loadAgent(*db, u"011116"_s);
        db->execute(u"DELETE FROM contri"_s);
        // Caught by hand because the error number matters here, not just the type. QFAIL leaves
        // the test if nothing is thrown.
        try {
            GraboContri(*db, loaded->form, u"011116"_s);
            QFAIL("no error");
        } catch (const Error &e) {
            QCOMPARE(e.number(), ErrorNumber::NoCurrentRecord);
        }
        QVERIFY(!loadContri(*db, u"011116"_s));
    }

    void load_data() {
        QTest::addColumn<QVariant>("imp");
        QTest::addColumn<GrossIncomeRegime>("regimen");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("ibViejo");
        // The stored number is the same in all four rows, since the test changes imp and not
        // nro_ib_cm. The empty texts expected for EXENTO and for null thus show that the regime
        // decides whether the number is handed on.
        QTest::newRow("C.M.") << QVariant(u"CM"_s) << GrossIncomeRegime::CM << u"9011234563"_s
                              << u"9011234563"_s;
        QTest::newRow("I.B.L.") << QVariant(u"IB"_s) << GrossIncomeRegime::IBL << u"9011234563"_s
                                << u"9011234563"_s;
        QTest::newRow("one blank: EXENTO")
            << QVariant(u" "_s) << GrossIncomeRegime::Exempt << u""_s << u""_s;
        QTest::newRow("null: none") << QVariant() << GrossIncomeRegime::None << u""_s << u""_s;
    }
    void load() {
        QFETCH(QVariant, imp);
        // No WHERE is needed, as 011116 is the one agent in the copy. An invalid QVariant is bound
        // as null. 'X' is not a known taxpayer type and must load as Individual.
        db->execute(u"UPDATE contri SET [imp] = ?1, [tipoddjj] = 'RECTIFICATIVA', "
                    "[exento] = 'SI', [norma] = 'LEY 1', [tipo_cont] = 'X'"_s,
                    {imp});
        const auto a = loadAgent(*db, u"011116"_s);
        QVERIFY(a);
        QCOMPARE(a->form.declarationKind, u"Rectificativa"_s);
        QCOMPARE(a->form.businessName, u"LA ESTRELLA DEL SUR SA"_s);
        QCOMPARE(a->form.exemptChoice, u"SI"_s);
        QCOMPARE(a->form.exemptionNorm, u"LEY 1"_s);
        QCOMPARE(a->form.taxpayerKind, u"Individual"_s);
        QTEST(a->form.regime, "regimen");
        QTEST(a->form.grossIncomeNumber, "shown");
        QCOMPARE(a->form.cuit, u"30700000008"_s);
        QCOMPARE(a->previous.agentNumber, u"011116"_s);
        QTEST(a->previous.grossIncome, "ibViejo");
        QCOMPARE(a->previous.cuit, u"30700000008"_s);
        QVERIFY(!loadAgent(*db, u"999999"_s));
    }

    // The duplicate rules; the other checks are driven through the screen.
    void duplicates_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<GrossIncomeRegime>("regimen");
        QTest::addColumn<QString>("ib");
        QTest::addColumn<QString>("cuit");
        QTest::addColumn<bool>("modifying");
        QTest::addColumn<QString>("message");
        // Stands for acceptance: the test turns a missing failure into an empty text before
        // comparing.
        const QString ok;
        QTest::newRow("new, free values") << u"123451"_s << GrossIncomeRegime::IBL << u"000000011"_s
                                          << u"20123456786"_s << false << ok;
        QTest::newRow("new, existing number")
            << u"011116"_s << GrossIncomeRegime::IBL << u"000000011"_s << u"20123456786"_s << false
            << u"Carga rechazada: Nro. de AGENTE existente"_s;
        // 9011234563 is already the number of agent 011116, yet it is accepted, because the lookup
        // of gross income numbers is made for I.B.L. and not for C.M.
        QTest::newRow("new, C.M. never looked up")
            << u"123451"_s << GrossIncomeRegime::CM << u"9011234563"_s << u"20123456786"_s << false
            << ok;
        QTest::newRow("new, existing I.B.L.")
            << u"123451"_s << GrossIncomeRegime::IBL << u"123456709"_s << u"20123456786"_s << false
            << u"Carga rechazada: Nro. de INGRESOS BRUTOS existente"_s;
        QTest::newRow("new, existing CUIT")
            << u"123451"_s << GrossIncomeRegime::IBL << u"000000011"_s << u"30700000008"_s << false
            << u"Carga rechazada: Nro. de CUIT existente"_s;
        // All three values are the agent's own. They exist in the table but equal the previous
        // values, so they are no duplicates.
        QTest::newRow("modify, unchanged") << u"000000"_s << GrossIncomeRegime::IBL
                                           << u"123456709"_s << u"20000000001"_s << true << ok;
        QTest::newRow("modify, to an existing number")
            << u"011116"_s << GrossIncomeRegime::IBL << u"123456709"_s << u"20000000001"_s << true
            << u"Carga rechazada: Nro. de AGENTE existente"_s;
        QTest::newRow("modify, to an existing CUIT")
            << u"000000"_s << GrossIncomeRegime::IBL << u"123456709"_s << u"30700000008"_s << true
            << u"Carga rechazada: Nro. de CUIT existente"_s;
    }
    void duplicates() {
        QFETCH(QString, number);
        QFETCH(GrossIncomeRegime, regimen);
        QFETCH(QString, ib);
        QFETCH(QString, cuit);
        QFETCH(bool, modifying);
        QFETCH(QString, message);
        test::insertAgent(
            *db, u"000000"_s,
            {{u"imp"_s, u"IB"_s}, {u"nro_ib_cm"_s, u"123456709"_s}, {u"cuit"_s, u"20000000001"_s}});
        // Left at its defaults it means a new agent, with no own numbers to exempt from the
        // lookups.
        PreviousValues old;
        if (modifying)
            old = loadAgent(*db, u"000000"_s)->previous;
        AgentForm d = newOne();
        d.agentNumber = number;
        d.regime = regimen;
        d.grossIncomeNumber = ib;
        // Puts the dashes where the screen shows them: 9011234563 becomes 901-123456-3 for C.M.,
        // 000000011 becomes 0000000-11 for I.B.L.
        d.grossIncomeShown = regimen == GrossIncomeRegime::CM
                                 ? ib.left(3) + u'-' + ib.mid(3, 6) + u'-' + ib.right(1)
                                 : ib.left(7) + u'-' + ib.right(2);
        d.cuit = cuit;
        // 20123456786 becomes 20-12345678-6.
        d.cuitShown = cuit.left(2) + u'-' + cuit.mid(2, 8) + u'-' + cuit.right(1);
        const auto failure = ControlarCarga(*db, d, old);
        QCOMPARE(failure ? failure->message.text : QString(), message);
        if (failure) {
            QCOMPARE(failure->message.title, u"Datos del Agente"_s);
            QVERIFY(failure->selectAll);
        }
    }

    // The report is put together from the error's number and text, and the blank at its end is
    // part of what is expected.
    void failureReport() {
        const Message a = numberedErrorMessage(Error(3022, u"Campo clave existente"_s));
        QCOMPARE(a.text, u"N° de error 3022: Campo clave existente "_s);
        QCOMPARE(a.title, u"ERROR"_s);
        QCOMPARE(a.icon, MessageIcon::Exclamation);
    }
};

// Starts without a GUI application, so no widget may be created in these tests.
QTEST_GUILESS_MAIN(TstFrmContriCore)
#include "tst_frmcontri_core.moc"
