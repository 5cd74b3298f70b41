/*
 * Exercises the editor of an agent's main data, for new agents and for stored ones, by working its
 * widgets and then reading the messages, the focus, the numbers signalled as saved and the rows in
 * the database. Each test gets its own application context over a copy of a model database holding
 * two agents, 011116 and 000000, whose values supply the duplicates to be refused. Tests open the
 * editor empty or with an agent number, enter data through fill or field by field, and accept. A
 * successful save destroys the editor, while a refusal or a database error leaves it open.
 */
#include "screens/FrmContri/FrmContri.h"
#include "shell/widgets/AppContext.h"
#include "store/Declaration.h"
#include "store/Schema.h"
#include "support/FixedClock.h"
#include "support/Fixtures.h"
#include "support/RecordingMessages.h"
#include "support/ScreenHarness.h"
#include "validation/fields/MaskedField.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace f = reten::schema::contri;

// A valid new agent; each member overrides one field.
struct Entry {
    // Mixed case, so that the stored NUEVA SA shows the conversion to capitals.
    QString name = u"Nueva sa"_s;
    // Passes the format and check digit tests and belongs to neither inserted agent, so its
    // presence in the table means that the new agent was saved.
    QString number = u"123451"_s;
    QString exento = u"NO"_s;
    // Typed only when exento is SI, since the field is disabled otherwise.
    QString norma;
    // -1 clicks no option; 0 is C.M., 1 is I.B.L. and 2 is EXENTO.
    int option = -1;
    QString ib;
    // With the usual CUIT weights 5 4 3 2 7 6 5 4 3 2 the first ten digits add up to 148; 148 mod
    // 11 is 5, and 11 - 5 gives the last digit, 6.
    QString cuit = u"20123456786"_s;
};
Q_DECLARE_METATYPE(Entry)

// The main data editor driven as the user drives it: typing into its fields,
// choosing in its lists and options, and pressing its buttons.
class TstFrmContri : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Together with the clock this goes into the context, so both are declared above ctx and are
    // destroyed after it.
    RecordingMessages messages;
    FixedClock clock{QDateTime(QDate(2001, 8, 15), QTime(10, 0))};
    std::unique_ptr<AppContext> ctx;
    // Becomes null by itself when the editor is destroyed, which is how closed() recognises a
    // closed screen and why cleanup can delete it without a check.
    QPointer<FrmContri> frm;
    QStringList saved;

    // Valid only between init and cleanup, as ctx holds nothing outside them.
    Database &db() { return ctx->db(); }
    // An absent agent gives an empty record, so comparisons fail with a readable value. Tests that
    // care about absence itself call loadContri.
    Record contri(const QString &n) { return loadContri(db(), n).value_or(Record()); }

    // The editor for `agent` (empty: a new agent), its saved numbers recorded.
    void create(const QString &agent) {
        // Connected once the constructor has returned, so saved holds only what is signalled after
        // that.
        frm = new FrmContri(ctx->editorServices(), agent);
        connect(frm, &SectionEditor::agentSaved, this, [this](const QString &n) { saved << n; });
    }
    void open(const QString &agent = {}) {
        create(agent);
        frm->show();
        frm->activateWindow();
        // Only an active window has a focus widget; without this wait focused() could return an
        // empty string.
        QVERIFY(QTest::qWaitForWindowActive(frm));
    }

    // Gives an empty name when nothing has the focus, so a test fails on the comparison instead of
    // using a null pointer.
    QString focused() const {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    QRadioButton *optionButton(int i) {
        return find<QRadioButton>(frm, u"Option1_"_s + QString::number(i));
    }
    void accept() { click(find<QPushButton>(frm, "Command1_0")); }
    // Chooses in a list and leaves it with Enter.
    void chooseAndEnter(const char *list, const QString &item) {
        // The Enter matters as much as the choice: the editor reacts to Exento when the list is
        // left, and only then is Text1_1 enabled for the norm that fill types next.
        auto *combo = find<QComboBox>(frm, list);
        choose(combo, item);
        press(combo, Qt::Key_Return);
    }
    // Closed means destroyed, not just hidden. Pending events are run first so that a deletion
    // still waiting takes effect.
    bool closed() {
        settle();
        return frm.isNull();
    }

    // Follows the dependencies between the controls: exento before the norm it enables, and the
    // option before the number, because choosing an option empties TDBMask1_1 and sets its mask. A
    // number typed first would be lost.
    void fill(const Entry &e) {
        type(find(frm, "Text1_0"), e.name);
        type(find(frm, "TDBMask1_0"), e.number);
        chooseAndEnter("Combo1_1", e.exento);
        if (e.exento == u"SI"_s)
            type(find(frm, "Text1_1"), e.norma);
        if (e.option >= 0)
            click(optionButton(e.option));
        // Typed even when no option was chosen, which is the case that row 6 of checks needs.
        if (!e.ib.isEmpty())
            type(find(frm, "TDBMask1_1"), e.ib);
        type(find(frm, "TDBMask1_2"), e.cuit);
    }

  private slots:
    void initTestCase() { QVERIFY(test::createModelDatabase(dir)); }
    void init() {
        // The state of the previous test is dropped before the new context is built, so messages
        // and saved numbers count from zero.
        frm.clear();
        messages.clear();
        saved.clear();
        ctx.reset(new AppContext{messages, clock});
        // Tests rename a table and add a trigger; working on a copy keeps such changes out of the
        // model that later tests start from.
        ctx->database = test::openModelCopy(dir);
        QVERIFY(ctx->database);
        test::insertCompleteAgent(db(), u"011116"_s);
        // The second agent is the one most modification tests open. Its sucesion and sexo are
        // there for typeChange to clear, its norm for the exento tests, and its Ingresos Brutos
        // number for the duplicate check.
        test::insertAgent(db(), u"000000"_s,
                          {{u"tipoddjj"_s, u"RECTIFICATIVA"_s},
                           {u"razon_social"_s, u"PEREZ JUAN"_s},
                           {u"exento"_s, u"SI"_s},
                           {u"norma"_s, u"LEY 1"_s},
                           {u"imp"_s, u"IB"_s},
                           {u"nro_ib_cm"_s, u"123456709"_s},
                           {u"tipo_cont"_s, u"INDIVIDUAL"_s},
                           {u"sucesion"_s, u"No"_s},
                           {u"sexo"_s, u"Masculino"_s},
                           {u"cuit"_s, u"20000000001"_s}});
    }
    // The editor goes before the context, since it was built from the context's services. Deleting
    // a null pointer does nothing, so a test that already closed the screen is fine.
    void cleanup() {
        delete frm.data();
        ctx.reset();
    }

    void newAgentInitialState() {
        open();
        QCOMPARE(frm->windowTitle(), u"Datos del Agente"_s);
        QCOMPARE(find<QComboBox>(frm, "Combo1_0")->currentText(), u"Original"_s);
        QCOMPARE(find<QComboBox>(frm, "Combo1_1")->currentText(), u"NO"_s);
        QCOMPARE(find<QComboBox>(frm, "Combo1_2")->currentText(), u"Sociedad"_s);
        QVERIFY(!find(frm, "Text1_1")->isEnabled());
        for (int i = 0; i < 3; ++i)
            QVERIFY(!optionButton(i)->isChecked());
        QCOMPARE(find<MaskedField>(frm, "TDBMask1_0")->displayText(), u"_____-_"_s);
        // No option is checked yet, but the field already shows the C.M. mask.
        QCOMPARE(find<MaskedField>(frm, "TDBMask1_1")->displayText(), u"___-______-_"_s);
        QCOMPARE(find<MaskedField>(frm, "TDBMask1_2")->displayText(), u"__-________-_"_s);
        QCOMPARE(find(frm, "Command1_0")->toolTip(), u"Aceptar los Cambios"_s);
        QCOMPARE(find(frm, "Command1_1")->toolTip(), u"Volver a la pantalla inicial"_s);
        QCOMPARE(frm->Cargado(), 1);
        QCOMPARE(frm->NumeroViejo(), u""_s);
        QCOMPARE(focused(), u"Text1_0"_s);
    }

    // Rows are numbered in the order of the checks. An entry keeps its changes from row to row
    // until e = {} restores the valid defaults, so the option set for row 7 is still in force in
    // the C.M. row after it.
    void checks_data() {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("selected");
        // Titles are compared exactly: the first two differ only in their trailing blanks, two
        // against one.
        const QString a2 = u"Atención  "_s, a1 = u"Atención "_s, screen = u"Datos del Agente"_s;
        Entry e;
        e.name = u""_s;
        QTest::newRow("1 name empty")
            << e << u"Debe completar el campo: Nombre y Apellido"_s << a2 << u"Text1_0"_s << true;
        e = {};
        e.number = u"12345"_s;
        QTest::newRow("2 number format") << e << u"ERROR de Formato N° Agente. Ej.: '01111-1'"_s
                                         << a2 << u"TDBMask1_0"_s << true;
        // Only the last digit differs from the valid 123451, so the format check passes and the
        // check digit alone is at fault.
        e.number = u"123452"_s;
        QTest::newRow("3 number check digit")
            << e << u"Error de carga: Nro. de Agente"_s << a1 << u"TDBMask1_0"_s << true;
        // Well formed and with a right check digit, so it gets as far as the search for an
        // existing agent.
        e.number = u"011116"_s;
        QTest::newRow("4 number exists") << e << u"Carga rechazada: Nro. de AGENTE existente"_s
                                         << screen << u"TDBMask1_0"_s << true;
        e = {};
        e.exento = u"SI"_s;
        QTest::newRow("5 exempt without norm")
            << e << u"Debe completar el campo: Norma y Nro. de Exento"_s << a2 << u"Text1_1"_s
            << true;
        e = {};
        e.ib = u"123"_s;
        // The focus stays on the accept button, not a text field, hence false for selected.
        QTest::newRow("6 number without regime")
            << e
            << u"           Seleccione tipo contribuyente Ingresos Brutos:\r\n\r\n"
               "C.M.: Convenio Multilateral / I.B.L.: Ingresos Brutos Locales"_s
            << u"ERROR DE CARGA"_s << u"Command1_0"_s << false;
        e = {};
        e.option = 0;
        QTest::newRow("7 regime without number")
            << e << u"Debe completar el campo: Nro. Ingresos Brutos"_s << a2 << u"TDBMask1_1"_s
            << true;
        // The complete agent's number ends in 3; changing only that digit isolates the check
        // digit.
        e.ib = u"9011234567"_s;
        QTest::newRow("8 C.M. check digit")
            << e << u"Error de carga: Nro. de Ingresos Brutos Erróneo"_s << a1 << u"TDBMask1_1"_s
            << true;
        e.option = 1;
        // Seven digits where the I.B.L. mask 9999999-99 has room for nine.
        e.ib = u"1234567"_s;
        QTest::newRow("8 I.B.L. format")
            << e << u"ERROR de Formato N° Ing. Contrib. Locales. Ej.: '0111111-11'"_s << screen
            << u"TDBMask1_1"_s << true;
        e.ib = u"123456708"_s;
        // The one row that sends the focus to a text field without selecting its content.
        QTest::newRow("8 I.B.L. check digit")
            << e << u"Error de carga: Nro. de Ingresos Brutos Erróneo"_s << a1 << u"TDBMask1_1"_s
            << false;
        // Belongs to agent 000000. With I.B.L. a number in use is refused, whereas addValidAgent
        // shows that C.M. lets one through.
        e.ib = u"123456709"_s;
        QTest::newRow("8 I.B.L. exists")
            << e << u"Carga rechazada: Nro. de INGRESOS BRUTOS existente"_s << screen
            << u"TDBMask1_1"_s << true;
        e = {};
        e.cuit = u""_s;
        QTest::newRow("9 CUIT empty")
            << e << u"Debe completar el campo: Nro. CUIT"_s << a2 << u"TDBMask1_2"_s << true;
        e.cuit = u"20123456780"_s;
        QTest::newRow("10 CUIT check digit")
            << e << u"Error de carga: Nro. de CUIT"_s << a1 << u"TDBMask1_2"_s << true;
        // With the weights of the default CUIT these digits add up to 132, a multiple of 11, so
        // the expected check digit is 0, which is also the last digit present. Only the missing
        // length gives the number away.
        e.cuit = u"2012345670"_s; // one digit short; the first ten agree with the last
        QTest::newRow("10 CUIT incomplete")
            << e << u"Error de carga: Nro. de CUIT"_s << a1 << u"TDBMask1_2"_s << true;
        e.cuit = u"30700000008"_s;
        QTest::newRow("11 CUIT exists") << e << u"Carga rechazada: Nro. de CUIT existente"_s
                                        << screen << u"TDBMask1_2"_s << true;
    }
    void checks() {
        QFETCH(Entry, entry);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        QFETCH(bool, selected);
        open();
        fill(entry);
        accept();
        EXPECT_MESSAGE(messages, text, title, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(focused(), focus);
        // Skipped when the focus is on the accept button, as in row 6.
        if (auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
            // An empty plain box has nothing to select, while an empty masked field still displays
            // its mask and must have it selected.
            QCOMPARE(field->hasSelectedText(), selected && !field->displayText().isEmpty());
            if (selected) {
                QCOMPARE(field->selectedText(), field->displayText());
                QCOMPARE(field->cursorPosition(), 0);
            }
        }
        QVERIFY(!closed());
        // No refused entry may leave the default number behind in the table.
        QVERIFY(!loadContri(db(), u"123451"_s));
        QVERIFY(saved.isEmpty());
    }

    void addValidAgent_data() {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("imp");
        QTest::addColumn<QString>("nroIbCm");
        Entry e;
        // Without an option imp is stored as one blank and the number as an empty text; with
        // EXENTO both are one blank.
        QTest::newRow("no regime") << e << u"NUEVA SA"_s << u" "_s << u""_s;
        e.option = 2;
        QTest::newRow("EXENTO, empty field") << e << u"NUEVA SA"_s << u" "_s << u" "_s;
        e.option = 0;
        e.ib = u"9011234563"_s; // the complete agent's C.M. number: never looked up
        QTest::newRow("C.M. already used") << e << u"NUEVA SA"_s << u"CM"_s << u"9011234563"_s;
        e.option = 1;
        e.ib = u"000000610"_s;
        // Blanks are accepted as a name here and stored as they are: check 1 refuses only an empty
        // one, unlike the signer screen.
        e.name = u"   "_s;
        QTest::newRow("I.B.L., name of blanks") << e << u"   "_s << u"IB"_s << u"000000610"_s;
        // Capitals the file cannot hold: the letters keep their own form and
        // the name its length.
        e = Entry();
        // Plain Unicode upper-casing would turn ß into SS, making "straße" one letter longer, and
        // would replace µ and ƒ by other capitals. These three stay, and only the remaining
        // letters change.
        e.name = u"µ ƒ straße"_s;
        QTest::newRow("micro sign, florin, sharp s") << e << u"µ ƒ STRAßE"_s << u" "_s << u""_s;
        // Thirty is the limit of the field; as SS the name would grow to sixty.
        e.name = QString(30, u'ß');
        QTest::newRow("thirty sharp s") << e << QString(30, u'ß') << u" "_s << u""_s;
    }
    void addValidAgent() {
        QFETCH(Entry, entry);
        open();
        fill(entry);
        accept();
        EXPECT_NO_MESSAGE(messages);
        const Record r = contri(u"123451"_s);
        // Checked first, because contri() hides a missing row behind an empty record.
        QVERIFY(!r.isEmptyRecord());
        QCOMPARE(r.text(f::tipoddjj), u"ORIGINAL"_s);
        QTEST(r.text(f::razon_social), "name");
        QCOMPARE(r.text(f::exento), u"NO"_s);
        QCOMPARE(r.text(f::norma), u""_s);
        QTEST(r.text(f::imp), "imp");
        QTEST(r.text(f::nro_ib_cm), "nroIbCm");
        QCOMPARE(r.text(f::tipo_cont), u"SOCIEDAD"_s);
        QCOMPARE(r.text(f::cuit), u"20123456786"_s);
        QCOMPARE(saved, QStringList{u"123451"_s});
        QVERIFY(closed());
    }

    void loadForModification() {
        open(u"000000"_s);
        // The table holds RECTIFICATIVA in capitals; the list must still find its own entry.
        QCOMPARE(find<QComboBox>(frm, "Combo1_0")->currentText(), u"Rectificativa"_s);
        QCOMPARE(find<QLineEdit>(frm, "Text1_0")->text(), u"PEREZ JUAN"_s);
        QCOMPARE(find<MaskedField>(frm, "TDBMask1_0")->displayText(), u"00000-0"_s);
        QCOMPARE(find<QComboBox>(frm, "Combo1_1")->currentText(), u"SI"_s);
        QVERIFY(find(frm, "Text1_1")->isEnabled());
        QCOMPARE(find<QLineEdit>(frm, "Text1_1")->text(), u"LEY 1"_s);
        QCOMPARE(find<QComboBox>(frm, "Combo1_2")->currentText(), u"Individual"_s);
        QVERIFY(find<QRadioButton>(frm, "Option1_1")->isChecked());
        // The mask follows the stored imp: IB selects the I.B.L. form, so 123456709 shows as
        // 1234567-09.
        QCOMPARE(find<MaskedField>(frm, "TDBMask1_1")->mask(), u"9999999-99"_s);
        QCOMPARE(find<MaskedField>(frm, "TDBMask1_1")->displayText(), u"1234567-09"_s);
        QCOMPARE(find<MaskedField>(frm, "TDBMask1_2")->displayText(), u"20-00000000-1"_s);
        // The three old values hold bare digits, without the separators of the masks.
        QCOMPARE(frm->NumeroViejo(), u"000000"_s);
        QCOMPARE(frm->IBViejo(), u"123456709"_s);
        QCOMPARE(frm->CuitViejo(), u"20000000001"_s);
        QCOMPARE(frm->Cargado(), 1);
        QCOMPARE(focused(), u"Text1_0"_s); // loading moved no focus to the option's field
    }

    void storedBlankImpLoadsAsExento() {
        // One blank in both columns is what saving with EXENTO leaves, so this tests that such a
        // row can be read back.
        db().execute(u"UPDATE contri SET [imp] = ' ', [nro_ib_cm] = ' ' WHERE [nro_agente] = ?1"_s,
                     {u"000000"_s});
        open(u"000000"_s);
        QVERIFY(find<QRadioButton>(frm, "Option1_2")->isChecked());
        QVERIFY(!find(frm, "TDBMask1_1")->isEnabled());
        QCOMPARE(find<MaskedField>(frm, "TDBMask1_1")->displayText(), u"_______-__"_s);
        // The stored blank counts as no number.
        QCOMPARE(frm->IBViejo(), u""_s);
        accept();
        EXPECT_NO_MESSAGE(messages);
        // Accepting without changes must write the same blanks again, not empty texts.
        QCOMPARE(contri(u"000000"_s).text(f::imp), u" "_s);
        QCOMPARE(contri(u"000000"_s).text(f::nro_ib_cm), u" "_s);
    }

    // The agent's own number, Ingresos Brutos number and CUIT are all found in the table on
    // saving; finding them in its own row must not count as a duplicate.
    void modifyUnchangedIsNotADuplicate() {
        open(u"000000"_s);
        type(find(frm, "Text1_0"), u"perez juan carlos"_s);
        accept();
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(contri(u"000000"_s).text(f::razon_social), u"PEREZ JUAN CARLOS"_s);
        QCOMPARE(saved, QStringList{u"000000"_s});
        QVERIFY(closed());
    }

    void modifyToExistingNumberIsRefused() {
        open(u"000000"_s);
        type(find(frm, "TDBMask1_0"), u"011116"_s);
        accept();
        EXPECT_MESSAGE(messages, u"Carga rechazada: Nro. de AGENTE existente"_s,
                       u"Datos del Agente"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(focused(), u"TDBMask1_0"_s);
        // Both rows are checked: the existing agent is not overwritten and the edited one keeps
        // its number and name.
        QCOMPARE(contri(u"011116"_s).text(f::razon_social), u"LA ESTRELLA DEL SUR SA"_s);
        QCOMPARE(contri(u"000000"_s).text(f::razon_social), u"PEREZ JUAN"_s);
    }

    void renumberingCarriesTheDeclaration() {
        open(u"011116"_s);
        type(find(frm, "TDBMask1_0"), u"123451"_s);
        accept();
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(!loadContri(db(), u"011116"_s));
        const auto moved = loadDeclaration(db(), u"123451"_s);
        QVERIFY(moved);
        // Counts the rows of the four lists together, so it shows that the total followed the new
        // number, not which list each came from.
        QCOMPARE(moved->rubroII.size() + moved->rubroIII.size() + moved->rubroIV.size() +
                     moved->anexo1.size(),
                 4);
        // The new number is the one signalled, and the old one is not reported.
        QCOMPARE(saved, QStringList{u"123451"_s});
    }

    // Choosing the type again is not enough to clear the data that depends on it; the value has to
    // differ from the stored one.
    void typeChange_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("same type keeps") << u"Individual"_s << false;
        QTest::newRow("other type clears") << u"Sociedad"_s << true;
    }
    void typeChange() {
        QFETCH(QString, type);
        QFETCH(bool, cleared);
        open(u"000000"_s);
        chooseAndEnter("Combo1_2", type);
        accept();
        EXPECT_NO_MESSAGE(messages);
        const Record r = contri(u"000000"_s);
        QCOMPARE(r.text(f::tipo_cont), type.toUpper());
        QCOMPARE(r.isPresent(f::sucesion), !cleared);
        QCOMPARE(r.isPresent(f::sexo), !cleared);
        // Counts on these columns having consecutive ordinals in the schema. Agent 000000 never
        // had them, so they must be absent in both rows.
        for (int ordinal = f::fecha_insc; ordinal <= f::duracion; ++ordinal)
            QVERIFY(!r.isPresent(ordinal));
    }

    void notExemptKeepsTheNorm() {
        open(u"000000"_s);
        chooseAndEnter("Combo1_1", u"NO"_s);
        QVERIFY(!find(frm, "Text1_1")->isEnabled());
        // Changing to NO disables the norm but keeps its text, which the save then writes along
        // with NO.
        QCOMPARE(find<QLineEdit>(frm, "Text1_1")->text(), u"LEY 1"_s);
        QCOMPARE(focused(), u"Combo1_2"_s);
        accept();
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(contri(u"000000"_s).text(f::exento), u"NO"_s);
        QCOMPARE(contri(u"000000"_s).text(f::norma), u"LEY 1"_s);
    }

    void storedNormOfANonExemptAgentSurvivesASave() {
        // Changed before opening, so the norm's box is disabled from the start; saving must take
        // its text all the same.
        db().execute(u"UPDATE contri SET [exento] = 'NO' WHERE [nro_agente] = ?1"_s, {u"000000"_s});
        open(u"000000"_s);
        QCOMPARE(find<QComboBox>(frm, "Combo1_1")->currentText(), u"NO"_s);
        QVERIFY(!find(frm, "Text1_1")->isEnabled());
        QCOMPARE(find<QLineEdit>(frm, "Text1_1")->text(), u"LEY 1"_s);
        accept();
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(contri(u"000000"_s).text(f::norma), u"LEY 1"_s);
    }

    // Escape has to work from whichever control has the focus. Agent 000000 is exempt, so Text1_1
    // is enabled and can receive the key too.
    void escapeClosesWithoutSaving_data() {
        QTest::addColumn<QString>("field");
        for (const char *name :
             {"Combo1_0", "Text1_0", "TDBMask1_0", "Combo1_1", "Text1_1", "Combo1_2", "Option1_1",
              "TDBMask1_1", "TDBMask1_2", "Command1_0", "Command1_1"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void escapeClosesWithoutSaving() {
        QFETCH(QString, field);
        open(u"000000"_s);
        // Real changes are pending when Escape is pressed, so the old values in the row prove that
        // nothing was saved, and the lack of messages that nothing was asked.
        type(find(frm, "Text1_0"), u"OTRO"_s);
        type(find(frm, "TDBMask1_2"), u"20123456786"_s);
        press(find(frm, field), Qt::Key_Escape);
        QVERIFY(closed());
        QCOMPARE(contri(u"000000"_s).text(f::razon_social), u"PEREZ JUAN"_s);
        QCOMPARE(contri(u"000000"_s).text(f::cuit), u"20000000001"_s);
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(saved.isEmpty());
    }

    void backClosesWithoutSaving() {
        open(u"000000"_s);
        type(find(frm, "Text1_0"), u"OTRO"_s);
        click(find<QPushButton>(frm, "Command1_1"));
        QVERIFY(closed());
        QVERIFY(saved.isEmpty());
        QCOMPARE(contri(u"000000"_s).text(f::razon_social), u"PEREZ JUAN"_s);
    }

    void enterMovesOn_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("exento");
        QTest::addColumn<QString>("to");
        QTest::newRow("type of declaration") << u"Combo1_0"_s << u"NO"_s << u"Text1_0"_s;
        QTest::newRow("name") << u"Text1_0"_s << u"NO"_s << u"TDBMask1_0"_s;
        QTest::newRow("number") << u"TDBMask1_0"_s << u"NO"_s << u"Combo1_1"_s;
        QTest::newRow("voy, NO") << u"Combo1_1"_s << u"NO"_s << u"Combo1_2"_s;
        QTest::newRow("voy, SI") << u"Combo1_1"_s << u"SI"_s << u"Text1_1"_s;
        QTest::newRow("norm") << u"Text1_1"_s << u"SI"_s << u"Combo1_2"_s;
        // No option is chosen on a new agent, and Enter goes from the type directly to the CUIT.
        QTest::newRow("type to CUIT") << u"Combo1_2"_s << u"NO"_s << u"TDBMask1_2"_s;
        QTest::newRow("CUIT") << u"TDBMask1_2"_s << u"NO"_s << u"Command1_0"_s;
        // Enter on the accept button moves on as in a field; it does not press it, or an empty
        // form would bring up a message.
        QTest::newRow("accept button") << u"Command1_0"_s << u"NO"_s << u"Command1_1"_s;
    }
    void enterMovesOn() {
        QFETCH(QString, from);
        QFETCH(QString, exento);
        open();
        // Setting the text from code does not run what leaving the list does, so the next line
        // brings the norm's box into the matching state by hand.
        find<QComboBox>(frm, "Combo1_1")->setCurrentText(exento);
        find(frm, "Text1_1")->setEnabled(exento == u"SI"_s);
        press(find(frm, from), Qt::Key_Return);
        QTEST(focused(), "to");
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(!closed());
    }

    void leavingExentoRunsVoy() {
        open();
        auto *exento = find<QComboBox>(frm, "Combo1_1");
        exento->setFocus();
        exento->setCurrentText(u"SI"_s);
        press(exento, Qt::Key_Tab);
        QVERIFY(find(frm, "Text1_1")->isEnabled());
        QCOMPARE(focused(), u"Text1_1"_s);
        type(find(frm, "Text1_1"), u"ley 2"_s);
        exento->setFocus();
        exento->setCurrentText(u"NO"_s);
        // Asks for the name box, but leaving the list with NO sends the focus on to Combo1_2, as
        // the last check shows.
        find(frm, "Text1_0")->setFocus();
        QVERIFY(!find(frm, "Text1_1")->isEnabled());
        QCOMPARE(find<QLineEdit>(frm, "Text1_1")->text(), u"LEY 2"_s);
        QCOMPARE(focused(), u"Combo1_2"_s);
    }

    // The accept button's access key does not leave "Exento": the norm that
    // "SI" asks for is still opened to be filled.
    void acceptKeyWithoutLeavingExento() {
        open();
        fill({});
        auto *exento = find<QComboBox>(frm, "Combo1_1");
        // One step down in the closed list goes from NO to SI, with the focus still in it.
        press(exento, Qt::Key_Down);
        QCOMPARE(exento->currentText(), u"SI"_s);
        find<QPushButton>(frm, "Command1_0")->click(); // as Alt+A: the focus stays in the list
        EXPECT_MESSAGE(messages, u"Debe completar el campo: Norma y Nro. de Exento"_s,
                       u"Atención  "_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        // The box was disabled before accepting; it has to be enabled first, or it could not take
        // the focus for the user to fill in.
        QVERIFY(find(frm, "Text1_1")->isEnabled());
        QCOMPARE(focused(), u"Text1_1"_s);
        QVERIFY(!loadContri(db(), u"123451"_s));
    }

    // Opening the list moves the focus into its popup: that is not leaving
    // the field, so "SI" chosen in the list still opens the norm on leaving.
    void choosingInTheOpenExentoList() {
        open();
        auto *exento = find<QComboBox>(frm, "Combo1_1");
        exento->setFocus();
        exento->showPopup();
        // The keys below go to the popup's view, so it has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(exento->view()->window()));
        QCOMPARE(QApplication::focusWidget(), exento->view());
        QTest::keyClick(exento->view(), Qt::Key_Down);
        QTest::keyClick(exento->view(), Qt::Key_Return);
        // Retries until the popup is gone, as it need not vanish at once.
        QTRY_VERIFY(!exento->view()->isVisible());
        QCOMPARE(exento->currentText(), u"SI"_s);
        QCOMPARE(focused(), u"Combo1_1"_s);
        // Choosing alone changes nothing yet; Tab, which really leaves the field, does.
        QVERIFY(!find(frm, "Text1_1")->isEnabled());
        press(exento, Qt::Key_Tab);
        QVERIFY(find(frm, "Text1_1")->isEnabled());
        QCOMPARE(focused(), u"Text1_1"_s);
    }

    void options_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("focus");
        QTest::newRow("C.M.") << 0 << u"999-999999-9"_s << true << u"TDBMask1_1"_s;
        QTest::newRow("I.B.L.") << 1 << u"9999999-99"_s << true << u"TDBMask1_1"_s;
        // Keeps the I.B.L. mask although the field is disabled, and the focus skips it for the
        // CUIT.
        QTest::newRow("EXENTO") << 2 << u"9999999-99"_s << false << u"TDBMask1_2"_s;
    }
    void options() {
        QFETCH(int, option);
        QFETCH(QString, mask);
        open(u"011116"_s); // C.M. 901-123456-3 loaded
        auto *ib = find<MaskedField>(frm, "TDBMask1_1");
        QCOMPARE(ib->displayText(), u"901-123456-3"_s);
        // Clicks another option first so that the next click is a real change, even for C.M.,
        // which is already checked on loading. For EXENTO the sequence is 0, then 2.
        click(optionButton(option == 0 ? 1 : 0));
        click(optionButton(option));
        QCOMPARE(ib->mask(), mask);
        // The old digits go when the option changes, as they belong to the other format.
        QCOMPARE(ib->value(), u""_s);
        QTEST(ib->isEnabled(), "enabled");
        QTEST(focused(), "focus");
    }

    void upperCaseOnLeaving() {
        open();
        type(find(frm, "Text1_0"), u"av. de mayo"_s);
        // Leaving the box is what converts it, so the capitals are on screen before anything is
        // saved.
        press(find(frm, "Text1_0"), Qt::Key_Tab);
        QCOMPARE(find<QLineEdit>(frm, "Text1_0")->text(), u"AV. DE MAYO"_s);
        QCOMPARE(find<QLineEdit>(frm, "Text1_0")->maxLength(), 30);
        QCOMPARE(find<QLineEdit>(frm, "Text1_1")->maxLength(), 30);
    }

    void unknownAgentIsReportedAndCloses() {
        // Not opened through open(), whose wait for an active window makes no sense for an editor
        // that closes itself.
        create(u"999999"_s);
        EXPECT_MESSAGE(messages, u"No se encontró el Nro. de Agente"_s, u"Atención"_s,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(closed());
        QVERIFY(saved.isEmpty());
    }

    void databaseFailureOnLoad() {
        // With the table renamed, the query fails in the engine, which is a different case from an
        // agent that is not found.
        db().execScript(u"ALTER TABLE contri RENAME TO contri_fuera;"_s);
        open(u"000000"_s);
        QCOMPARE(messages.shown.size(), 1);
        // The text is checked in pieces, so the test does not depend on the error number in the
        // middle.
        QVERIFY(messages.last().text.startsWith(u"N° de error "_s));
        // In Spanish; the engine's own words in the detail.
        QVERIFY(messages.last().text.contains(
            u": La base de datos no tiene la forma que el programa espera "_s));
        QVERIFY(messages.last().detail.contains(u"no such table: contri"_s));
        QVERIFY(messages.last().text.endsWith(u" "_s));
        QCOMPARE(messages.last().title, u"ERROR"_s);
        QCOMPARE(messages.last().icon, MessageIcon::Exclamation);
        // A failed load leaves the screen open, whereas an unknown agent closes it.
        QVERIFY(!closed());
        QCOMPARE(frm->Cargado(), 1);
    }

    void databaseFailureOnSave() {
        // Lets the checks and the reads work and makes only the insertion fail, with a text of its
        // own that can be recognised in the message.
        db().execScript(u"CREATE TRIGGER no_alta BEFORE INSERT ON contri "
                        "BEGIN SELECT RAISE(ABORT, 'sin lugar'); END;"_s);
        open();
        fill({});
        accept();
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.last().text.startsWith(u"N° de error "_s));
        // The text raised by the trigger reaches the user as it is, after the error number.
        QVERIFY(messages.last().text.endsWith(u": sin lugar "_s));
        QCOMPARE(messages.last().title, u"ERROR"_s);
        QVERIFY(!closed());
        // No number may be signalled for a save that failed.
        QVERIFY(saved.isEmpty());
    }
};

// As with any Q_OBJECT class defined in a .cpp, the moc code is included after it; the macro
// supplies main() with a QApplication, which the widgets need.
QTEST_MAIN(TstFrmContri)
#include "tst_frmcontri.moc"
