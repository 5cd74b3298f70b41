/*
 * Drives the signer screen by typing and clicking, then judges it by three things: the messages
 * recorded, the state of the widgets and the row left in the database. Before each test and each
 * data row, init prepares the database and inserts two agents, one without signer data and one
 * complete, so the number a test opens decides whether the screen starts empty or filled. Most
 * tests open, fill, accept and then take the messages in the order they were shown; taking one
 * removes it, which is why a closing check for no message proves there was no second one.
 */
#include "AgentRowFixture.h"
#include "platform/ErrorReport.h"
#include "screens/firmante/firmante.h"
#include "store/Schema.h"
#include "validation/fields/InputField.h"
#include "validation/fields/MaskedField.h"
#include "validation/fields/MultiLineTextField.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace f = reten::schema::contri;

// What the user types; each member overrides one field of a valid signer.
struct Signature {
    // The texts are in lower case so that a test can tell the stored JUAN PEREZ from what was
    // typed.
    QString name = u"juan perez"_s;
    QString character = u"socio"_s;
    QString lugar = u"la plata"_s;
    // Digits only, as the mask supplies the separators: 12072001 is stored as 12/07/2001. It is
    // also the earliest date accepted, so one day less makes the entry invalid.
    QString date = u"12072001"_s;
};
// Lets a whole entry travel as one column through addColumn and QFETCH in checks.
Q_DECLARE_METATYPE(Signature)

// The signer screen driven as the user drives it.
class TstSigner : public QObject {
    Q_OBJECT

    AgentRowFixture<firmante> fx;

    // Inserted with nothing but tipo_cont, so a signer field found in its row must have been
    // written by the test.
    const QString withoutSigner = u"000000"_s;
    const QString complete = u"011116"_s;

    // Text1_0 is a multi-line field and not a TextField, so textBox(0) is no substitute for this
    // and the loops over textBox start at 1.
    MultiLineTextField *observaciones() { return find<MultiLineTextField>(fx.editor, "Text1_0"); }
    TextField *textBox(int i) {
        return find<TextField>(fx.editor, u"Text1_"_s + QString::number(i));
    }
    SignatureDateField *date() { return find<SignatureDateField>(fx.editor, "TDBMask1"); }
    // 0 accepts, 1 leaves without saving and 2 deletes the signer's data.
    QPushButton *button(int i) {
        return find<QPushButton>(fx.editor, u"Command1_"_s + QString::number(i));
    }
    // Goes through the button; sixDigitsAcceptedFromTheField calls the editor's own accept()
    // instead, to keep the focus in the date.
    void accept() { click(button(0)); }
    // Replaces what the four fields hold and leaves the remarks alone. The date comes last, so the
    // focus ends in TDBMask1, which sixDigitsAcceptedFromTheField relies on.
    void fill(const Signature &e) {
        type(textBox(1), e.name);
        type(textBox(2), e.character);
        type(textBox(3), e.lugar);
        type(date(), e.date);
    }

  private slots:
    // Runs once, before the first init, while init runs again for each data row.
    void initTestCase() { QVERIFY(fx.createModel()); }
    void init() {
        QVERIFY(fx.freshDatabase());
        insertAgent(fx.db(), withoutSigner, {{u"tipo_cont"_s, u"INDIVIDUAL"_s}});
        insertCompleteAgent(fx.db(), complete);
    }
    // Qt Test calls this even when a check has failed and returned early, so one failing test
    // leaves no editor behind for the next.
    void cleanup() { fx.cleanup(); }

    void initialState() {
        QVERIFY(fx.open(withoutSigner));
        QCOMPARE(fx.editor->windowTitle(), u"Datos del Firmante"_s);
        QCOMPARE(observaciones()->text(), u""_s);
        QCOMPARE(observaciones()->maxLength(), 150);
        // Entry 0 only fills the place of Text1_0, whose limit of 150 is checked above; thus index
        // i matches the box number.
        const int longitudes[] = {0, 24, 15, 30};
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(textBox(i)->text(), u""_s);
            QCOMPARE(textBox(i)->maxLength(), longitudes[i]);
        }
        QCOMPARE(date()->displayText(), u"__/__/____"_s);
        QCOMPARE(date()->toolTip(), u"Ingreso de fecha = 6 u 8 dígitos"_s);
        // Labels are looked up by their text, not by object name, so neither their order nor
        // further labels matter. QVERIFY2 prints the caption that is lacking.
        QStringList captions;
        for (const QLabel *label : fx.editor->findChildren<QLabel *>())
            captions << label->text();
        for (const QString &caption :
             {u"Observaciones:"_s, u"El que suscribe"_s, u"En su carácter de"_s,
              u", afirma que los datos consignados en este formulario son"_s,
              u"correctos y completos y que se ha confeccionado esta Declaración Jurada sin  "
              u"omitir  ni  falsear  dato"_s,
              u"alguno que deba contener, siendo fiel expresión de la verdad."_s, u"Lugar:"_s,
              u"Fecha:"_s})
            QVERIFY2(captions.contains(caption), qPrintable(caption));
        QCOMPARE(button(0)->toolTip(), u"Aceptar los Cambios"_s);
        QCOMPARE(button(1)->toolTip(), u"Volver a la pantalla inicial"_s);
        QCOMPARE(button(2)->toolTip(), u"Borrar Datos del Firmante"_s);
        QCOMPARE(fx.focused(), u"Text1_0"_s);
    }

    void loadsAStoredSigner() {
        QVERIFY(fx.open(complete));
        QCOMPARE(observaciones()->text(), u"SIN OBSERVACIONES"_s);
        QCOMPARE(textBox(1)->text(), u"PEREZ JUAN"_s);
        QCOMPARE(textBox(2)->text(), u"PRESIDENTE"_s);
        QCOMPARE(textBox(3)->text(), u"BUENOS AIRES"_s);
        QCOMPARE(date()->displayText(), u"15/08/2001"_s);
    }

    // The number in a row's name is the place of its check in the sequence. Rows 1 to 3 break the
    // following field too: row 2 empties both the character and the lugar but expects the message
    // for the character, so the order is tested along with the texts.
    void checks_data() {
        QTest::addColumn<Signature>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");
        Signature e;
        e.name = u""_s;
        e.character = u""_s;
        QTest::newRow("1 name") << e << u"Debe completar el campo: Nombre y Apellido"_s
                                << u"Atención"_s << u"Text1_1"_s;
        // Blanks alone count as an empty name here. The character is still empty from the row
        // before.
        e.name = u"   "_s;
        QTest::newRow("1 name of blanks") << e << u"Debe completar el campo: Nombre y Apellido"_s
                                          << u"Atención"_s << u"Text1_1"_s;
        e = {};
        e.character = u""_s;
        e.lugar = u""_s;
        QTest::newRow("2 capacity") << e << u"Debe completar el campo: Caracter del firmante"_s
                                    << u"Atención"_s << u"Text1_2"_s;
        e = {};
        e.lugar = u""_s;
        e.date = u""_s;
        QTest::newRow("3 place") << e << u"Debe completar el campo: Lugar"_s << u"Atención"_s
                                 << u"Text1_3"_s;
        e = {};
        // Nothing typed, the day before the limit in eight and in six digits, a date without its
        // year, and a day that February lacks although it falls after the limit.
        for (const QString &refused :
             {u""_s, u"11072001"_s, u"110701"_s, u"1207"_s, u"31022002"_s}) {
            e.date = refused;
            QTest::addRow("4 date '%s'", qPrintable(refused))
                << e << u"Fecha Incorrecta "_s << u"Atención"_s << u"TDBMask1"_s;
        }
    }
    void checks() {
        QFETCH(Signature, entry);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        QVERIFY(fx.open(withoutSigner));
        fill(entry);
        accept();
        EXPECT_MESSAGE(fx.messages, text, title, MessageIcon::Exclamation);
        // Only the first failed check may speak: in row 1 the character is empty as well, yet one
        // message is all there is.
        EXPECT_NO_MESSAGE(fx.messages);
        QCOMPARE(fx.focused(), focus);
        // The whole text selected, the caret at the start.
        auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        // The cast gives null if the focus is on something other than a line edit, so this stops
        // the test before the pointer is used.
        QVERIFY(field);
        QCOMPARE(field->selectedText(), field->displayText());
        // selectionStart() returns -1 when nothing is selected, as in an empty box. An empty date
        // still displays its mask and so does have a selection.
        if (!field->displayText().isEmpty())
            QCOMPARE(field->selectionStart(), 0);
        QCOMPARE(field->cursorPosition(), 0);
        QVERIFY(!fx.closed());
        // In rows 3 and 4 the character typed was valid, so its absence shows that a later refusal
        // also holds back the fields that had passed.
        QVERIFY(!fx.row(withoutSigner).isPresent(f::en_caracter_de));
        QVERIFY(fx.saved.isEmpty());
    }

    void signatureDateLimit_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("first day accepted") << u"12072001"_s << u"12/07/2001"_s;
        // The two-digit year is completed to four: 01 becomes 2001.
        QTest::newRow("six digits") << u"120701"_s << u"12/07/2001"_s;
        QTest::newRow("no upper bound") << u"31122030"_s << u"31/12/2030"_s;
    }
    void signatureDateLimit() {
        QFETCH(QString, typed);
        QVERIFY(fx.open(withoutSigner));
        Signature e;
        e.date = typed;
        fill(e);
        accept();
        EXPECT_NO_MESSAGE(fx.messages);
        // QTEST compares with the column of that name, so "stored" needs no QFETCH.
        QTEST(fx.row(withoutSigner).text(f::fecha_firma), "stored");
    }

    // Six digits accepted without leaving the date (the access key).
    void sixDigitsAcceptedFromTheField() {
        QVERIFY(fx.open(withoutSigner));
        Signature e;
        e.date = u"150801"_s;
        fill(e);
        QCOMPARE(fx.focused(), u"TDBMask1"_s);
        // Nothing has made the date lose the focus, so accepting must itself complete 150801 to
        // 15/08/2001 before checking and storing it.
        QVERIFY(fx.editor->accept());
        EXPECT_NO_MESSAGE(fx.messages);
        QCOMPARE(fx.row(withoutSigner).text(f::fecha_firma), u"15/08/2001"_s);
    }

    // Remarks on two lines: the CR LF break becomes two blanks; every text
    // is stored in upper case.
    void savesUpperCaseOnOneLine() {
        QVERIFY(fx.open(withoutSigner));
        typeMore(observaciones(), u"primera"_s);
        // Enter does two things in the remarks: it moves the focus to the next field and leaves a
        // break in the text. That break is where the two blanks expected below come from.
        press(observaciones(), Qt::Key_Return);
        QCOMPARE(fx.focused(), u"Text1_1"_s);
        observaciones()->setFocus();
        // Puts the second part after the break, wherever the caret was left.
        observaciones()->moveCursor(QTextCursor::End);
        typeMore(observaciones(), u"segunda línea"_s);
        fill({});
        accept();
        EXPECT_NO_MESSAGE(fx.messages);
        QVERIFY(fx.closed());
        // Exactly one entry: the number is reported once for one save.
        QCOMPARE(fx.saved, QStringList{withoutSigner});
        const Record r = fx.row(withoutSigner);
        QCOMPARE(r.text(f::observaciones), u"PRIMERA  SEGUNDA LÍNEA"_s);
        QCOMPARE(r.text(f::apenom_firmante), u"JUAN PEREZ"_s);
        QCOMPARE(r.text(f::en_caracter_de), u"SOCIO"_s);
        QCOMPARE(r.text(f::lugar), u"LA PLATA"_s);
        QCOMPARE(r.text(f::fecha_firma), u"12/07/2001"_s);
        // The other sections untouched.
        QCOMPARE(r.text(f::tipo_cont), u"INDIVIDUAL"_s);
    }

    // Pasted control characters and over-long texts never reach the row.
    void badInput() {
        QVERIFY(fx.open(complete));
        textBox(1)->setFocus();
        textBox(1)->selectAll();
        // insert() brings the text in at once, without key events. The tab becomes one blank and
        // CR LF two, and the cut at 24 characters falls after the f of "fuente":
        // 3+1+5+2+5+1+2+1+2+1+1.
        textBox(1)->insert(u"ana\tmaria\r\nlopez de la fuente y otros"_s);
        QCOMPARE(textBox(1)->text().size(), 24);
        observaciones()->setFocus();
        // With everything selected, the typing replaces the stored remarks instead of adding to
        // them.
        observaciones()->selectAllFromStart();
        typeMore(observaciones(), QString(160, u'x'));
        QCOMPARE(observaciones()->text().size(), 150);
        accept();
        EXPECT_NO_MESSAGE(fx.messages);
        const Record r = fx.row(complete);
        QCOMPARE(r.text(f::apenom_firmante), u"ANA MARIA  LOPEZ DE LA F"_s);
        QCOMPARE(r.text(f::observaciones), QString(150, u'X'));
    }

    // Characters the products cannot carry are left out as they are typed or
    // pasted, and the screen says so; the rest reaches the row.
    void charactersWithoutAByte() {
        QVERIFY(fx.open(complete));
        type(textBox(1), u"łukasz"_s);
        EXPECT_MESSAGE(fx.messages,
                       u"No se puede ingresar \"ł\": el archivo DDJJ.TXT no puede guardar ese "
                       "carácter."_s,
                       u"Atención"_s, MessageIcon::Exclamation);
        observaciones()->selectAllFromStart();
        // Three outcomes in one paste: tab and CR LF turn into blanks, Ł and ź are dropped and
        // named together in one message, and the escape character is dropped without a mention.
        // The euro sign and ó stay.
        paste(observaciones(), u"pagó\tcon €\r\nen Łódź\x1b"_s);
        EXPECT_MESSAGE(fx.messages,
                       u"No se pueden ingresar \"Łź\": el archivo DDJJ.TXT no puede guardar "
                       "esos caracteres."_s,
                       u"Atención"_s, MessageIcon::Exclamation);
        accept();
        EXPECT_NO_MESSAGE(fx.messages);
        const Record r = fx.row(complete);
        QCOMPARE(r.text(f::apenom_firmante), u"UKASZ"_s);
        QCOMPARE(r.text(f::observaciones), u"PAGÓ CON €  EN ÓD"_s);
    }

    // Keys typed right after a refused character reach its field: those
    // already waiting when it is refused before its box opens, those typed
    // into the box (before the user takes it in) through it; Enter answers
    // the box.
    void keysAfterARefusedCharacterReachTheField_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("waiting");         // keys queued before the first is taken
        QTest::addColumn<QString>("typed");           // keys typed one by one
        QTest::addColumn<QString>("typedIntoTheBox"); // "\r": Enter
        // In each row the keys add up to 1, ł, 2, 3 and only the moment of arrival differs, so the
        // same result, 123, is expected throughout.
        QTest::newRow("one line, waiting") << u"Text1_1"_s << u"1ł23"_s << QString() << QString();
        QTest::newRow("multi-line, waiting") << u"Text1_0"_s << u"1ł23"_s << QString() << QString();
        QTest::newRow("one line, into the box") << u"Text1_1"_s << QString() << u"1ł"_s << u"23"_s;
        QTest::newRow("multi-line, into the box, then Enter")
            << u"Text1_0"_s << QString() << u"1ł"_s << u"23\r"_s;
    }
    void keysAfterARefusedCharacterReachTheField() {
        QFETCH(QString, field);
        QFETCH(QString, waiting);
        QFETCH(QString, typed);
        QFETCH(QString, typedIntoTheBox);
        QVERIFY(fx.open(withoutSigner));
        // Set before any key is sent, since the box appears while the keys are being handled.
        holdInputWhileShown(fx.messages, typedIntoTheBox);
        QWidget *typedInto = find(fx.editor, field);
        typedInto->setFocus();
        QWindow *window = fx.editor->window()->windowHandle();
        // Posted events wait in the queue until events are processed, so 2 and 3 are already there
        // when ł is refused. They go to the window, not to the field, so that Qt picks the
        // receiver on delivery. The queue takes ownership of each event.
        for (const QChar c : waiting) {
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(
                    window, new QKeyEvent(type, Qt::Key_unknown, Qt::NoModifier, QString(c)));
        }
        typeMore(typedInto, typed);
        settle();
        EXPECT_MESSAGE(fx.messages,
                       u"No se puede ingresar \"ł\": el archivo DDJJ.TXT no puede guardar ese "
                       "carácter."_s,
                       u"Atención"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(fx.messages);
        const QString text = field == u"Text1_0"_s ? observaciones()->text() : textBox(1)->text();
        // Checks order as well as content: 2 and 3 must land after the 1, with no line break from
        // the Enter of the last row.
        QCOMPARE(text, u"123"_s);
        // An Enter that reached Text1_0 would have moved the focus to Text1_1.
        QCOMPARE(fx.focused(), field);
    }

    void enterOrder() {
        QVERIFY(fx.open(complete));
        const QStringList order{u"Text1_0"_s, u"Text1_1"_s,  u"Text1_2"_s,
                                u"Text1_3"_s, u"TDBMask1"_s, u"Command1_0"_s};
        // Each step presses Enter in one control and expects the next, so the last entry is only
        // ever a destination.
        for (qsizetype i = 0; i + 1 < order.size(); ++i) {
            press(find(fx.editor, order[i]), Qt::Key_Return);
            QCOMPARE(fx.focused(), order[i + 1]);
        }
        QCOMPARE(textBox(1)->text(), u"PEREZ JUAN"_s);
        EXPECT_NO_MESSAGE(fx.messages);
    }

    // Delete asks nothing: the screen empties at once and stays open.
    void deleteEmptiesAtOnce() {
        QVERIFY(fx.open(complete));
        click(button(2));
        EXPECT_NO_MESSAGE(fx.messages);
        QVERIFY(!fx.closed());
        QCOMPARE(observaciones()->text(), u""_s);
        for (int i = 1; i < 4; ++i)
            QCOMPARE(textBox(i)->text(), u""_s);
        QCOMPARE(date()->displayText(), u"__/__/____"_s);
        // The focus goes to the button that leaves the screen.
        QCOMPARE(fx.focused(), u"Command1_1"_s);
        const Record r = fx.row(complete);
        // The row itself survives with its other sections; only these five fields lose their
        // value.
        for (int c :
             {f::observaciones, f::apenom_firmante, f::en_caracter_de, f::lugar, f::fecha_firma})
            QVERIFY(!r.isPresent(c));
        QCOMPARE(r.text(f::razon_social), u"LA ESTRELLA DEL SUR SA"_s);
        click(button(1));
        QVERIFY(fx.closed());
    }

    void backLeavesTheRow() {
        QVERIFY(fx.open(complete));
        type(textBox(1), u"otro"_s);
        click(button(1));
        QVERIFY(fx.closed());
        EXPECT_NO_MESSAGE(fx.messages);
        QCOMPARE(fx.row(complete).text(f::apenom_firmante), u"PEREZ JUAN"_s);
    }

    // Uses create and not open, because the editor closes itself when the agent does not exist.
    void missingAgentCloses() {
        fx.create(u"999999"_s);
        EXPECT_MESSAGE(fx.messages, u"No se encontró el Nro. de Agente"_s, u"Atención"_s,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(fx.messages);
        QVERIFY(fx.closed());
    }

    // A failed write: the numbered error, then "No se puede realizar el
    // alta"; the screen stays open.
    void failedSaveKeepsTheScreen() {
        QVERIFY(fx.open(withoutSigner));
        fill({});
        // The row goes after the editor has loaded it, so loading succeeds and only the write
        // finds nothing to update.
        fx.db().execute(u"DELETE FROM contri WHERE [nro_agente] = ?1"_s, {withoutSigner});
        accept();
        EXPECT_MESSAGE(fx.messages,
                       u"N° de error 3021: No hay un registro activo para el agente 000000 "_s,
                       u"ERROR "_s, MessageIcon::Exclamation);
        // The messages are taken in order: the cause first, then the general notice.
        EXPECT_MESSAGE(fx.messages, u"      No se puede realizar el alta        "_s, u"Atención "_s,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(fx.messages);
        QVERIFY(!fx.closed());
        QVERIFY(fx.saved.isEmpty());
    }
};

// The Q_OBJECT class is defined in a .cpp, so its generated moc code is included at the end, where
// the class is already complete.
QTEST_MAIN(TstSigner)
#include "tst_firmante.moc"
