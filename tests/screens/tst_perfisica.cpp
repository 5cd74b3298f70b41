/*
 * Opens an agent's row in the natural-person screen, works its widgets by typing, choosing and
 * clicking, then compares the messages, the focus, whether the screen closed, the list of saved
 * agents and the row itself. Messages are taken in the order they were told, and a closing check
 * that none is left catches an unexpected extra one. The tests start from a fresh database with
 * three known agents, so a row changed or deleted by one test doesn't reach the next. Several
 * tests open the screen a second time to prove that what was stored is also read back.
 */
#include "AgentRowFixture.h"
#include "platform/ErrorReport.h"
#include "screens/PERFISICA/PERFISICA.h"
#include "store/Schema.h"
#include "validation/fields/MaskedField.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace f = reten::schema::contri;

// The natural-person screen driven as the user drives it.
class TstPerfisica : public QObject {
    Q_OBJECT

    AgentRowFixture<PERFISICA> fx;

    // An individual with no person data, one with, and a company with
    // legal-entity data.
    const QString newOne = u"000000"_s;
    const QString loaded = u"123451"_s;
    const QString company = u"011116"_s;

    // The widgets are looked up by object name at the time of use, so the same helpers serve after
    // a test has opened the screen again.
    QComboBox *list(int i) { return find<QComboBox>(fx.editor, u"Combo1_"_s + QString::number(i)); }
    MaskedField *document() { return find<MaskedField>(fx.editor, "mascara"); }
    DateField *birth() { return find<DateField>(fx.editor, "dia"); }
    QLineEdit *nacionalidad() { return find<QLineEdit>(fx.editor, "Text2"); }
    QPushButton *button(int i) {
        return find<QPushButton>(fx.editor, u"Command1_"_s + QString::number(i));
    }
    void accept() { click(button(0)); }
    // The shown texts in the order succession, document type, civil status and sex; a list without
    // a choice adds an empty string.
    QStringList shownLists() {
        QStringList shown;
        for (int i = 0; i < 4; ++i)
            shown << list(i)->currentText();
        return shown;
    }
    // Every field filled in, with the document type `tipo`.
    void fill(const QString &tipo = u"Cédula de Identidad"_s) {
        fx.choose(list(0), u"Si"_s);
        fx.choose(list(1), tipo);
        type(document(), u"12345678"_s);
        type(birth(), u"05031960"_s);
        type(nacionalidad(), u"argentina"_s);
        fx.choose(list(2), u"Soltero"_s);
        fx.choose(list(3), u"Femenino"_s);
    }

  private slots:
    void initTestCase() { QVERIFY(fx.createModel()); }
    // The rows are inserted again for each test, because the tests save to them, empty them and in
    // one case delete them. The first agent gets only its kind, so whatever its lists show comes
    // from the screen and not from the row.
    void init() {
        QVERIFY(fx.freshDatabase());
        insertAgent(fx.db(), newOne, {{u"tipo_cont"_s, u"INDIVIDUAL"_s}});
        insertAgent(fx.db(), loaded,
                    {{u"tipo_cont"_s, u"INDIVIDUAL"_s},
                     {u"sucesion"_s, u"No"_s},
                     {u"tipodoc"_s, u"PASAPO"_s},
                     {u"nrodoc"_s, u"20111222"_s},
                     {u"fechanac"_s, u"28/02/1948"_s},
                     {u"nacionalidad"_s, u"Uruguaya"_s},
                     {u"est_civil"_s, u"Viudo"_s},
                     {u"sexo"_s, u"Femenino"_s}});
        insertCompleteAgent(fx.db(), company);
    }
    void cleanup() { fx.cleanup(); }

    void newPersonShowsThePresets() {
        QVERIFY(fx.open(newOne));
        QCOMPARE(fx.editor->windowTitle(), u"Personas Físicas"_s);
        // The row holds none of these four values; they are the presets for a person not yet
        // entered.
        QCOMPARE(shownLists(), (QStringList{u"No"_s, u"D.N.I."_s, u"Casado"_s, u"Masculino"_s}));
        QCOMPARE(document()->displayText(), u"________"_s);
        QCOMPARE(birth()->displayText(), u"__/__/____"_s);
        QCOMPARE(nacionalidad()->text(), u""_s);
        QCOMPARE(nacionalidad()->maxLength(), 15);
        QCOMPARE(birth()->minimumDate(), QDate(1900, 1, 1));
        QCOMPARE(birth()->maximumDate(), QDate(2001, 1, 1));
        // The order of the entries is part of the comparison, not only their presence. "L.C" has
        // no final dot, and the same spelling is what the row stores.
        const QList<QStringList> items{
            {u"Si"_s, u"No"_s},
            {u"D.N.I."_s, u"Cédula de Identidad"_s, u"Pasaporte"_s, u"L.C"_s, u"L.E."_s},
            {u"Casado"_s, u"Soltero"_s, u"Viudo"_s, u"Separado"_s, u"Divorciado"_s},
            {u"Femenino"_s, u"Masculino"_s}};
        for (int i = 0; i < 4; ++i) {
            QStringList shown;
            for (int j = 0; j < list(i)->count(); ++j)
                shown << list(i)->itemText(j);
            QCOMPARE(shown, items[i]);
            // With a list that can't be edited, the user can only pick one of its entries.
            QVERIFY(!list(i)->isEditable());
        }
        QCOMPARE(button(0)->toolTip(), u"Aceptar los Cambios"_s);
        QCOMPARE(button(1)->toolTip(), u"Volver a la Pantalla Inicial"_s);
        QCOMPARE(button(2)->toolTip(), u"Borrar los Datos de Personas Fisicas"_s);
        QCOMPARE(fx.focused(), u"Combo1_0"_s);
    }

    void loadsAStoredPerson() {
        QVERIFY(fx.open(loaded));
        // The row holds the code PASAPO and the list shows "Pasaporte", so loading translates the
        // code, while the other three values are shown as stored.
        QCOMPARE(shownLists(), (QStringList{u"No"_s, u"Pasaporte"_s, u"Viudo"_s, u"Femenino"_s}));
        QCOMPARE(document()->displayText(), u"20111222"_s);
        QCOMPARE(birth()->displayText(), u"28/02/1948"_s);
        QCOMPARE(nacionalidad()->text(), u"Uruguaya"_s);
    }

    void requiredFields_data() {
        QTest::addColumn<QString>("doc");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("nationality");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        // Together the rows fix the order of the checks: with nothing filled in the document is
        // told first, and with only the document filled in the date comes before the nationality.
        QTest::newRow("all empty")
            << u""_s << u""_s << u""_s << u"Debe completar el campo Nro. de Documento"_s
            << u"mascara"_s;
        QTest::newRow("document") << u""_s << u"05031960"_s << u"arg"_s
                                  << u"Debe completar el campo Nro. de Documento"_s << u"mascara"_s;
        QTest::newRow("date") << u"1"_s << u""_s << u""_s
                              << u"Debe completar el campo Fecha de Nacimiento"_s << u"dia"_s;
        // Four digits of eight: the field refuses them when it is left, and accepting then finds
        // no date.
        QTest::newRow("date incomplete")
            << u"1"_s << u"0503"_s << u"arg"_s << u"Debe completar el campo Fecha de Nacimiento"_s
            << u"dia"_s;
        QTest::newRow("nationality") << u"1"_s << u"05031960"_s << u""_s
                                     << u"Debe completar el campo Nacionalidad"_s << u"Text2"_s;
        // Blanks alone don't count as a nationality.
        QTest::newRow("nationality of blanks")
            << u"1"_s << u"05031960"_s << u"   "_s << u"Debe completar el campo Nacionalidad"_s
            << u"Text2"_s;
    }
    void requiredFields() {
        QFETCH(QString, doc);
        QFETCH(QString, date);
        QFETCH(QString, nationality);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        QVERIFY(fx.open(newOne));
        type(document(), doc);
        type(birth(), date);
        type(nacionalidad(), nationality);
        accept();
        // Only the incomplete date has four characters. Its message comes from the field, under
        // the title "Atención"; the check on accepting uses "Atención " with a blank at the end,
        // and the titles are compared as they stand.
        if (date.size() == 4) // left incomplete: the field said so when it was left
            EXPECT_MESSAGE(fx.messages, u"Fecha inválida"_s, u"Atención"_s,
                           MessageIcon::Exclamation);
        EXPECT_MESSAGE(fx.messages, text, u"Atención "_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(fx.messages);
        QCOMPARE(fx.focused(), focus);
        QVERIFY(!fx.closed());
        // The succession list already shows "No" here, so an empty column proves that a refused
        // accept writes not even the presets.
        QVERIFY(!fx.row(newOne).isPresent(f::sucesion));
        QVERIFY(fx.saved.isEmpty());
    }

    // The company's legal-entity block is emptied by the same save.
    void savesThePersonAndEmptiesTheLegalEntity() {
        QVERIFY(fx.open(company));
        // A company opens with the presets, as a new person does; `fill` then replaces all four.
        QCOMPARE(shownLists(), (QStringList{u"No"_s, u"D.N.I."_s, u"Casado"_s, u"Masculino"_s}));
        fill();
        accept();
        EXPECT_NO_MESSAGE(fx.messages);
        QVERIFY(fx.closed());
        QCOMPARE(fx.saved, QStringList{company});
        const Record r = fx.row(company);
        QCOMPARE(r.text(f::sucesion), u"Si"_s);
        // The list's text is stored as its code, "Cédula de Identidad" as "C IDEN".
        QCOMPARE(r.text(f::tipodoc), u"C IDEN"_s);
        QCOMPARE(r.text(f::nrodoc), u"12345678"_s);
        QCOMPARE(r.text(f::fechanac), u"05/03/1960"_s);
        QCOMPARE(r.text(f::nacionalidad), u"argentina"_s); // as typed
        QCOMPARE(r.text(f::est_civil), u"Soltero"_s);
        QCOMPARE(r.text(f::sexo), u"Femenino"_s);
        // Walks the column numbers from the first to the last of the legal-entity block, so it
        // relies on these columns standing together in the schema; a column added between them
        // falls under this check too.
        for (int c = f::fecha_insc; c <= f::duracion; ++c)
            QVERIFY2(!r.isPresent(c), qPrintable(QString::number(c)));
        // Other sections untouched.
        QCOMPARE(r.text(f::apenom_firmante), u"PEREZ JUAN"_s);
        QCOMPARE(r.text(f::ccallef), u"1001"_s);

        // Opened again to see that the stored code and the texts find their way back into the
        // widgets.
        QVERIFY(fx.open(company));
        QCOMPARE(shownLists(),
                 (QStringList{u"Si"_s, u"Cédula de Identidad"_s, u"Soltero"_s, u"Femenino"_s}));
        QCOMPARE(document()->displayText(), u"12345678"_s);
        QCOMPARE(birth()->displayText(), u"05/03/1960"_s);
        QCOMPARE(nacionalidad()->text(), u"argentina"_s);
    }

    void documentTypes_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        // "D.N.I." loses its dots in the row, whereas "L.C" and "L.E." are stored just as shown.
        QTest::newRow("D.N.I.") << u"D.N.I."_s << u"DNI"_s;
        QTest::newRow("C IDEN") << u"Cédula de Identidad"_s << u"C IDEN"_s;
        QTest::newRow("PASAPO") << u"Pasaporte"_s << u"PASAPO"_s;
        QTest::newRow("L.C") << u"L.C"_s << u"L.C"_s;
        QTest::newRow("L.E.") << u"L.E."_s << u"L.E."_s;
    }
    void documentTypes() {
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QVERIFY(fx.open(newOne));
        fill(shown);
        accept();
        EXPECT_NO_MESSAGE(fx.messages);
        QCOMPARE(fx.row(newOne).text(f::tipodoc), stored);
        QVERIFY(fx.closed());
        // The second opening tests the way back, from the stored code to the entry in the list.
        QVERIFY(fx.open(newOne));
        QCOMPARE(list(1)->currentText(), shown);
    }

    // A code the table does not know leaves the list without a choice; the
    // code stays as stored until the user chooses a type.
    void unknownDocumentCode() {
        // Written straight to the row, because the list offers no entry that would store this
        // code.
        fx.db().execute(u"UPDATE contri SET [tipodoc] = 'CUIL' WHERE [nro_agente] = ?1"_s,
                        {loaded});
        QVERIFY(fx.open(loaded));
        QCOMPARE(list(1)->currentIndex(), -1);
        accept();
        EXPECT_NO_MESSAGE(fx.messages);
        // Having no choice in the list must not be saved as an empty type, or accepting an
        // untouched screen would lose the stored code.
        QCOMPARE(fx.row(loaded).text(f::tipodoc), u"CUIL"_s);
        QVERIFY(fx.closed());
        QVERIFY(fx.open(loaded));
        fx.choose(list(1), u"Pasaporte"_s);
        accept();
        EXPECT_NO_MESSAGE(fx.messages);
        QCOMPARE(fx.row(loaded).text(f::tipodoc), u"PASAPO"_s);
    }

    // `kept` is what both the field and the row hold at the end, `told` the expected message or ""
    // for none. Both limits belong to the range: 01/01/1900 and 01/01/2001 pass, while the day
    // before the first and the day after the second bring back the stored 28/02/1948.
    void dateOfBirthRange_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("told");
        QTest::newRow("lowest") << u"01011900"_s << u"01/01/1900"_s << u""_s;
        QTest::newRow("highest") << u"01012001"_s << u"01/01/2001"_s << u""_s;
        QTest::newRow("too early") << u"31121899"_s << u"28/02/1948"_s << u"Fecha fuera de rango"_s;
        QTest::newRow("too late") << u"02012001"_s << u"28/02/1948"_s << u"Fecha fuera de rango"_s;
        // 1950 is no leap year, so 29/02 doesn't exist in it.
        QTest::newRow("no such day") << u"29021950"_s << u"28/02/1948"_s << u"Fecha inválida"_s;
        QTest::newRow("partial") << u"0503"_s << u"28/02/1948"_s << u"Fecha inválida"_s;
    }
    void dateOfBirthRange() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, told);
        QVERIFY(fx.open(loaded));
        type(birth(), typed);
        // Enter leaves the field, and leaving it is what runs the check.
        press(birth(), Qt::Key_Return);
        if (!told.isEmpty())
            EXPECT_MESSAGE(fx.messages, told, u"Atención"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(fx.messages);
        QCOMPARE(birth()->displayText(), kept);
        // The focus goes on to the next field even after a refusal, since the field has already
        // taken back its former date.
        QCOMPARE(fx.focused(), u"Text2"_s);
        accept();
        EXPECT_NO_MESSAGE(fx.messages);
        // After a refusal the accept goes through and writes the former date again, not the
        // refused one.
        QCOMPARE(fx.row(loaded).text(f::fechanac), kept);
    }

    // Accepting with the access key from the date field tells the same as
    // leaving it, before the checks.
    void accessKeyFromARefusedDate() {
        QVERIFY(fx.open(loaded));
        type(birth(), u"01011899"_s);
        QCOMPARE(fx.focused(), u"dia"_s);
        // Clicking the button would move the focus first and so run the field's own check; calling
        // `graba` directly leaves that to the save. It still returns true, because the refused
        // date gives way to the stored one, which passes.
        QVERIFY(fx.editor->graba()); // as the access key does, without leaving the field
        EXPECT_MESSAGE(fx.messages, u"Fecha fuera de rango"_s, u"Atención"_s,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(fx.messages);
        QVERIFY(fx.closed());
        QCOMPARE(fx.row(loaded).text(f::fechanac), u"28/02/1948"_s);
    }

    void enterOrder() {
        QVERIFY(fx.open(loaded));
        const QStringList order{u"Combo1_0"_s, u"Combo1_1"_s, u"mascara"_s,  u"dia"_s,
                                u"Text2"_s,    u"Combo1_2"_s, u"Combo1_3"_s, u"Command1_0"_s};
        // Stops one short of the end, as each step compares with the next name; the accept button
        // is pressed separately below.
        for (qsizetype i = 0; i + 1 < order.size(); ++i) {
            press(find(fx.editor, order[i]), Qt::Key_Return);
            QCOMPARE(fx.focused(), order[i + 1]);
        }
        QCOMPARE(document()->displayText(), u"20111222"_s); // the fields took no Enter
        // Enter on the accept button presses it.
        press(button(0), Qt::Key_Return);
        EXPECT_NO_MESSAGE(fx.messages);
        QVERIFY(fx.closed());
        QCOMPARE(fx.saved, QStringList{loaded});
    }

    // Over-long or control characters never reach the row.
    void badInput() {
        QVERIFY(fx.open(loaded));
        // Everything is selected first so that the inserted text replaces "Uruguaya" instead of
        // being added to it.
        nacionalidad()->setFocus();
        nacionalidad()->selectAll();
        // The tab turns into a blank and the text is cut at 15 characters, which leaves "ita liana
        // de or".
        nacionalidad()->insert(u"ita\tliana de origen remoto"_s);
        QCOMPARE(nacionalidad()->text().size(), 15);
        // The letters are dropped and the first eight digits stay: 12a34b5678901 gives 12345678.
        type(document(), u"12a34b5678901"_s);
        QCOMPARE(document()->displayText(), u"12345678"_s);
        accept();
        EXPECT_NO_MESSAGE(fx.messages);
        QCOMPARE(fx.row(loaded).text(f::nacionalidad), u"ita liana de or"_s);
        QCOMPARE(fx.row(loaded).text(f::nrodoc), u"12345678"_s);
    }

    void backLeavesTheRow() {
        QVERIFY(fx.open(loaded));
        // Typed but never accepted: going back drops it without a question, and the row keeps its
        // number.
        type(document(), u"999"_s);
        click(button(1));
        QVERIFY(fx.closed());
        EXPECT_NO_MESSAGE(fx.messages);
        QCOMPARE(fx.row(loaded).text(f::nrodoc), u"20111222"_s);
        QVERIFY(fx.saved.isEmpty());
    }

    void deleteAsksThenEmptiesTheBlock() {
        QVERIFY(fx.open(loaded));
        // No answer is prepared for this first question, and the test requires that nothing is
        // deleted without a Yes.
        click(button(2));
        EXPECT_QUESTION(fx.messages, u"Está seguro de borrar ?"_s, u"Atención"_s,
                        MessageIcon::Exclamation);
        QVERIFY(!fx.closed());
        QCOMPARE(fx.row(loaded).text(f::nrodoc), u"20111222"_s);

        // The answer has to be set before the click, because the question is asked and acted on
        // within it.
        fx.messages.answerNext(MessageAnswer::Yes);
        click(button(2));
        EXPECT_QUESTION(fx.messages, u"Está seguro de borrar ?"_s, u"Atención"_s,
                        MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(fx.messages);
        QVERIFY(fx.closed());
        const Record r = fx.row(loaded);
        // Covers the person columns from succession to sex by their numbers, so these too must
        // stand together in the schema. The agent's kind lies outside them and stays.
        for (int c = f::sucesion; c <= f::sexo; ++c)
            QVERIFY(!r.isPresent(c));
        QCOMPARE(r.text(f::tipo_cont), u"INDIVIDUAL"_s);

        // An emptied person looks like one never entered: the lists return to their presets and
        // the fields to their blanks.
        QVERIFY(fx.open(loaded));
        QCOMPARE(shownLists(), (QStringList{u"No"_s, u"D.N.I."_s, u"Casado"_s, u"Masculino"_s}));
        QCOMPARE(document()->displayText(), u"________"_s);
        QCOMPARE(birth()->displayText(), u"__/__/____"_s);
        QCOMPARE(nacionalidad()->text(), u""_s);
    }

    // The row gone under the screen: reported, the screen stays open.
    void databaseFailureKeepsTheScreen() {
        QVERIFY(fx.open(loaded));
        // Deleted behind the open screen, so the save finds no row to write to.
        fx.db().execute(u"DELETE FROM contri WHERE [nro_agente] = ?1"_s, {loaded});
        accept();
        // The expected text and title are taken from `errorMessage`, so this test follows its
        // wording instead of repeating it.
        const Message expected = errorMessage(3021, QString());
        EXPECT_MESSAGE(fx.messages, expected.text, expected.title, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(fx.messages);
        QVERIFY(!fx.closed());
        QVERIFY(fx.saved.isEmpty());
    }

    void missingAgent() {
        // No row with this number is inserted by `init`. The screen is only created, not opened,
        // because it tells its message and ends up closed.
        fx.create(u"999999"_s);
        EXPECT_MESSAGE(fx.messages, u"No se encontró el Nro. de Agente"_s, u"Atención"_s,
                       MessageIcon::Exclamation);
        QVERIFY(fx.closed());
    }
};

QTEST_MAIN(TstPerfisica)
#include "tst_perfisica.moc"
