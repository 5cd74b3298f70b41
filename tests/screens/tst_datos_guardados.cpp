/*
 * Checks that opening and accepting a screen does not alter stored values it cannot represent.
 * Each test stores such a value, keeps a copy of the row, opens the screen, changes one other
 * field, accepts, and compares the row column by column. formScreens does this for editors of the
 * agent's own row, picked by name through factory(); gridScreen does it for a rubroIV row edited
 * in FrmIntegrantes. The fixture fx holds the database, the messages and the open editor, and the
 * database is made afresh before every data row.
 */
#include "AgentRowFixture.h"
#include "screens/Domicilio/Domicilio.h"
#include "screens/FrmContri/FrmContri.h"
#include "screens/FrmIntegrantes/FrmIntegrantes.h"
#include "screens/PERFISICA/PERFISICA.h"
#include "screens/firmante/firmante.h"
#include "store/AgentRepository.h"
#include "store/ChildRowRepository.h"
#include "store/Declaration.h"
#include "store/Schema.h"
#include "store/Tables.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace {

// init() inserts a complete agent under this key, and the helpers, editors and repositories below
// all work on it.
const QString testAgent = u"011116"_s;

// The agent as a natural person: its type, its natural-person data, and no
// legal-entity data (which that screen's save empties).
const QStringList naturalPerson{u"tipo_cont=INDIVIDUAL"_s,
                                u"sucesion=No"_s,
                                u"tipodoc=DNI"_s,
                                u"nrodoc=20111222"_s,
                                u"fechanac=01/01/1960"_s,
                                u"nacionalidad=ARGENTINA"_s,
                                u"est_civil=Casado"_s,
                                u"sexo=Masculino"_s,
                                u"fecha_insc="_s,
                                u"num_insc="_s,
                                u"libro="_s,
                                u"tomo="_s,
                                u"folio="_s,
                                u"fecha_contsoc="_s,
                                u"fecha_cierre_ejer="_s,
                                u"natu_jurid="_s,
                                u"duracion="_s};

using Factory = SectionEditor *(*)(const EditorServices &, const QString &);

// Turns the "screen" text of a data row into the function that makes it. Function pointers convert
// only on an exact match, so each create function must return SectionEditor * whatever class it
// builds.
Factory factory(const QString &screen) {
    if (screen == u"domiciliofiscal"_s)
        return &Domicilio::createFiscal;
    if (screen == u"domicilioEspecial"_s)
        return &Domicilio::createSpecial;
    if (screen == u"PERFISICA"_s)
        return &PERFISICA::create;
    if (screen == u"firmante"_s)
        return &firmante::create;
    // Any name not matched above ends here, so a new screen needs its own branch or its rows would
    // open FrmContri.
    return &FrmContri::create;
}

} // namespace

// A screen opened and accepted with one unrelated change writes back every
// other value as it was stored, also one its field cannot hold or show as
// stored (longer than the field, not an item of its list): loading never
// changes stored data.
class TstSavedData : public QObject {
    Q_OBJECT

    // The screen is made by its factory below, of whichever class.
    AgentRowFixture<SectionEditor> fx;

    Database &db() { return fx.db(); }
    // Read once before the screen opens and once after it is accepted, which gives the two records
    // formScreens compares.
    Record contri() { return fx.row(testAgent); }
    // "name=value" pairs into the agent's row; "name=" stores null.
    void store(const QStringList &pairs) {
        ColumnValues values;
        for (const QString &pair : pairs) {
            // Only the first "=" separates: "a=b=c" gives the name "a" and the value "b=c".
            const QString name = pair.section(u'=', 0, 0);
            const QString value = pair.section(u'=', 1);
            const int ordinal = int(schema::contriFields().indexOf(name));
            // indexOf gives -1 for an unknown column. The check then names it and leaves store()
            // before anything is written.
            QVERIFY2(ordinal >= 0, qPrintable(name));
            values.append({ordinal, value.isEmpty() ? QVariant() : QVariant(value)});
        }
        AgentRepository(db()).update(testAgent, values);
    }
    bool show(SectionEditor *editor) {
        // Set before the window is shown, since the tests and fx.closed() reach the screen through
        // fx.editor.
        fx.editor = editor;
        editor->show();
        editor->activateWindow();
        // False if the window does not become active in time, so callers wrap it in QVERIFY before
        // sending any input.
        return QTest::qWaitForWindowActive(editor);
    }

  private slots:
    void initTestCase() { QVERIFY(fx.createModel()); }
    void init() {
        // Runs before each data row, so a value stored by one row cannot reach the next.
        QVERIFY(fx.freshDatabase());
        insertCompleteAgent(db(), testAgent);
    }
    void cleanup() { fx.cleanup(); }

    void formScreens_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("before"); // "name=value" stored first
        QTest::addColumn<QString>("column");     // the value the screen cannot show as stored
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shownIn"); // its field, when it shows it whole
        QTest::addColumn<QString>("field");   // the unrelated change
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("changed"); // the column the change writes
        QTest::addColumn<QString>("written");
        // The 12 characters include a final blank, so the 300 end in one too, and the exact
        // comparisons require it to survive.
        const QString calle = u"CALLE LARGA "_s.repeated(25); // 300 characters
        QTest::newRow("special address: street name of 300, through Si")
            << u"domicilioEspecial"_s << QStringList() << u"nombre_callep"_s << calle
            << u"Text1_1"_s << u"Text1_8"_s << u"4555-1111"_s << u"telep"_s << u"4555-1111"_s;
        QTest::newRow("fiscal address: locality of 28")
            << u"domiciliofiscal"_s << QStringList() << u"localf"_s
            << u"VILLA GENERAL BELGRANO NORTE"_s << u"Text1_6"_s << u"Text1_8"_s << u"4555-1111"_s
            << u"telef"_s << u"4555-1111"_s;
        // An empty "shownIn" skips the check of the field's text; only the stored value is then
        // compared.
        QTest::newRow("fiscal address: province not in the list")
            << u"domiciliofiscal"_s << QStringList() << u"provf"_s << u"CIUDAD AUTONOMA"_s
            << QString() << u"Text1_8"_s << u"4555-1111"_s << u"telef"_s << u"4555-1111"_s;
        // naturalPerson already sets nacionalidad to ARGENTINA; the longer value is stored
        // afterwards and replaces it. The number typed differs from the stored 20111222 in its
        // last digit, so the change is a real one.
        QTest::newRow("natural person: nationality of 22")
            << u"PERFISICA"_s << naturalPerson << u"nacionalidad"_s << u"ARGENTINA NATURALIZADA"_s
            << u"Text2"_s << u"mascara"_s << u"20111223"_s << u"nrodoc"_s << u"20111223"_s;
        QTest::newRow("natural person: document type not in the list")
            << u"PERFISICA"_s << naturalPerson << u"tipodoc"_s << u"CUIL"_s << QString()
            << u"mascara"_s << u"20111223"_s << u"nrodoc"_s << u"20111223"_s;
        // The comparison heeds case, so CASADO coming back as Casado would fail.
        QTest::newRow("natural person: marital status in capitals")
            << u"PERFISICA"_s << naturalPerson << u"est_civil"_s << u"CASADO"_s << QString()
            << u"mascara"_s << u"20111223"_s << u"nrodoc"_s << u"20111223"_s;
        // The text typed and the text written are separate columns because they can differ:
        // "socio" must be saved as "SOCIO".
        QTest::newRow("signer: place of 40")
            << u"firmante"_s << QStringList() << u"lugar"_s
            << u"CIUDAD AUTONOMA DE BUENOS AIRES, PALERMO"_s << u"Text1_3"_s << u"Text1_2"_s
            << u"socio"_s << u"en_caracter_de"_s << u"SOCIO"_s;
        QTest::newRow("main data: name of 40")
            << u"FrmContri"_s << QStringList() << u"razon_social"_s
            << u"LA ESTRELLA DEL SUR SOCIEDAD ANONIMA Y CIA"_s << u"Text1_0"_s << u"TDBMask1_2"_s
            << u"30700000016"_s << u"cuit"_s << u"30700000016"_s;
        QTest::newRow("main data: agent type not in the list")
            << u"FrmContri"_s << QStringList() << u"tipo_cont"_s << u"SOCIEDAD DE HECHO"_s
            << QString() << u"TDBMask1_2"_s << u"30700000016"_s << u"cuit"_s << u"30700000016"_s;
    }
    void formScreens() {
        QFETCH(QString, screen);
        QFETCH(QStringList, before);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, shownIn);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, changed);
        // The base values go in first, so that the value under test wins when both name the same
        // column.
        store(before);
        store({column + u'=' + value});
        // Taken after both writes and before the screen exists, so any difference found later
        // comes from the screen.
        const Record stored = contri();
        QVERIFY(show(factory(screen)(fx.ctx->editorServices(), testAgent)));
        // QLineEdit cuts its text to maxLength, so this holds only if the field's limit leaves
        // room for the whole stored value.
        if (!shownIn.isEmpty())
            QCOMPARE(find<QLineEdit>(fx.editor, shownIn)->text(), value);
        type(find(fx.editor, field), typed);
        click(find<QPushButton>(fx.editor, "Command1_0"));
        // No message and a closed screen are required before the row is read again, so the
        // comparisons below are about an accepted change.
        EXPECT_NO_MESSAGE(fx.messages);
        QVERIFY(fx.closed());

        const Record saved = contri();
        const QStringList names = schema::contriFields();
        const int changedOrdinal = int(names.indexOf(changed));
        // QTEST compares with the "written" column of the data row directly, which is why it is
        // not fetched above.
        QTEST(saved.text(changedOrdinal), "written");
        // Compared with the literal from the data row. Had the value been altered while being
        // stored, both records would agree and the loop below would not notice.
        QCOMPARE(saved.text(int(names.indexOf(column))), value);
        // Every other value as it was (null and empty read alike).
        for (int i = 0; i < names.size(); ++i) {
            // The changed column is left out because it was checked above and is meant to differ.
            if (i != changedOrdinal)
                QVERIFY2(
                    saved.text(i) == stored.text(i),
                    qPrintable(names.at(i) + u": "_s + stored.text(i) + u" -> "_s + saved.text(i)));
        }
    }

    // The same for a grid screen's row taken into its fields by Modify.
    void gridScreen_data() {
        QTest::addColumn<int>("column"); // of rubroIV
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shownIn"); // its field, when it shows it whole
        namespace m = schema::rubroIV;
        QTest::newRow("name of 45")
            << int(m::ape_nom) << QVariant(u"PEREZ JUAN CARLOS DE LA SANTISIMA TRINIDAD SA"_s)
            << u"Text1_0"_s;
        // Kept as a number, but compared as text: the field must show "123456789", without group
        // separators.
        QTest::newRow("document of 9 digits")
            << int(m::nrodoc) << QVariant(qlonglong(123456789)) << u"TDBNumber1_2"_s;
        QTest::newRow("document type not in the list")
            << int(m::tipodoc) << QVariant(u"CUIL"_s) << QString();
    }
    void gridScreen() {
        QFETCH(int, column);
        QFETCH(QVariant, value);
        QFETCH(QString, shownIn);
        namespace m = schema::rubroIV;
        ChildRowRepository members(db(), tables::rubroIV());
        // constFirst() needs a list that is not empty, so the agent inserted by init() must come
        // with at least one rubroIV row.
        const StoredRow before = members.list(testAgent).constFirst();
        Row row = before.record.values();
        // This changed copy is both what is written and what the saved row is later compared with.
        row[column] = value;
        members.update(before.id, row);
        QVERIFY(show(new FrmIntegrantes(fx.ctx->editorServices(), testAgent)));
        // The row is clicked first so that Modify has a current row to take into the fields.
        clickRow(find<QTableView>(fx.editor, "DBGrid1"), 0);
        click(find<QPushButton>(fx.editor, "Command1_2")); // Modify
        if (!shownIn.isEmpty())
            QCOMPARE(find<QLineEdit>(fx.editor, shownIn)->text(), value.toString());
        type(find(fx.editor, "Text1_6"), u"gerente"_s);
        click(find<QPushButton>(fx.editor, "Command1_4")); // Accept
        EXPECT_NO_MESSAGE(fx.messages);

        // Read again from the repository, so the comparison is with stored data and not with what
        // the grid shows.
        const Row saved = members.list(testAgent).constFirst().record.values();
        QCOMPARE(saved.at(m::cargo_ocupa).toString(), u"GERENTE"_s);
        for (int i = 0; i < saved.size(); ++i) {
            // Both sides are compared as text, so null equals empty and a number equals the same
            // digits held as a string.
            if (i != m::cargo_ocupa)
                QVERIFY2(saved.at(i).toString() == row.at(i).toString(),
                         qPrintable(tables::rubroIV().columns.at(i) + u": "_s +
                                    row.at(i).toString() + u" -> "_s + saved.at(i).toString()));
        }
    }
};

// TstSavedData has Q_OBJECT in a .cpp, so its moc code is included below it.
QTEST_MAIN(TstSavedData)
#include "tst_datos_guardados.moc"
