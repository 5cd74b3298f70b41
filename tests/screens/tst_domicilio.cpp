/*
 * Tests the one screen class that edits an agent's fiscal or special address, by typing, choosing
 * and clicking as a user would and then comparing the fields, the messages and the stored columns.
 * Each test gets a new copy of a model database with one agent whose address is still null;
 * store() puts an address there directly, open() shows the screen, and stored() and shown() read
 * both sides back in the same ten-value order. The central rule is that CAPITAL FEDERAL takes its
 * street from the lookup, with a number range to respect, while another province has its address
 * typed freely. Many checks look at the focus, so the helpers wait until the screen is the active
 * window again after a dialog or a list has closed.
 */
#include "screens/Domicilio/Domicilio.h"
#include "shell/widgets/AppContext.h"
#include "store/AgentRepository.h"
#include "store/Declaration.h"
#include "store/Schema.h"
#include "support/FixedClock.h"
#include "support/Fixtures.h"
#include "support/RecordingMessages.h"
#include "support/ScreenHarness.h"
#include "validation/fields/InputField.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace f = reten::schema::contri;
using addresses::AddressKind;
// Lets the enum serve as a column type in the test data tables. The macro has to stand at global
// scope, outside any namespace.
Q_DECLARE_METATYPE(reten::addresses::AddressKind)

// The ten values of one address, in the order of the screens' Text1 array
// (0 to 9, the province in 5).
using Address = QStringList;

// The fiscal and special address screens driven as the user drives them,
// with the real street lookup over the shipped nomenclator.
class TstAddress : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Records the messages instead of showing them, and supplies the answers to questions.
    RecordingMessages messages;
    // A fixed moment, so that no result depends on the day the tests are run.
    FixedClock clock{QDateTime(QDate(2001, 8, 15), QTime(10, 0))};
    std::unique_ptr<AppContext> ctx;
    // Becomes null when the screen is deleted, which is how closed() recognises that it has gone.
    QPointer<Domicilio> screen;
    // The agent numbers reported by agentSaved; an empty list means that the screen announced no
    // save.
    QStringList saved;

    const QString agent = u"011116"_s;
    // A complete address in the capital. Its number 1500 lies within the range 1301 to 1800 that
    // the lookup gives for this street.
    const Address ohiggins{u"16009"_s,
                           u"O'HIGGINS"_s,
                           u"1500"_s,
                           u"3"_s,
                           u"B"_s,
                           u"CAPITAL FEDERAL"_s,
                           u"CAPITAL FEDERAL"_s,
                           u"1426"_s,
                           u"4555-0000"_s,
                           u"OFICINA@AGENTE.COM.AR"_s};
    // An address in another province, in the form in which the screen stores it: the street code
    // is one blank, not an empty text, and the floor, the apartment and the e-mail are empty.
    const Address salta{u" "_s,     u"AV. BELGRANO"_s, u"1234"_s, u""_s,         u""_s,
                        u"SALTA"_s, u"SALTA"_s,        u"4400"_s, u"0387-421"_s, u""_s};

    Database &db() { return ctx->db(); }
    // A missing row yields an empty Record instead of a failure.
    Record contri() { return loadContri(db(), agent).value_or(Record()); }
    // The stored address of one kind; a null column reads "(null)".
    Address stored(AddressKind tipo) {
        // Keeps null apart from an empty text, because the tests need the difference: a deleted or
        // untouched address is null, while a field accepted empty is stored as empty text.
        const Record row = contri();
        Address values;
        for (int ordinal : addresses::columns(tipo))
            values << (row.isPresent(ordinal) ? row.text(ordinal) : u"(null)"_s);
        return values;
    }
    // Writes through the repository and not through the screen, so the starting data does not rest
    // on the code being tested. The address must have ten values, since they are read by index.
    void store(AddressKind tipo, const Address &address) {
        ColumnValues values;
        for (int i = 0; i < addresses::AddressFieldCount; ++i)
            values.append({addresses::columns(tipo)[i], address.at(i)});
        AgentRepository(db()).update(agent, values);
    }

    void open(AddressKind tipo) {
        // The screen goes away by itself once it closes; one that is still open at the end is
        // deleted in cleanup().
        screen = new Domicilio(ctx->editorServices(), agent, tipo);
        // The test object is the context of the connection, and the recorded numbers are later
        // compared as a list, so a second save would be noticed.
        connect(screen, &SectionEditor::agentSaved, this, [this](const QString &n) { saved << n; });
        screen->show();
        screen->activateWindow();
        // Focus and keyboard checks need an active window, so opening is complete only after this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(screen));
    }
    bool closed() {
        // Pending events are handled first, so that a deletion still waiting in the event loop has
        // taken place before the pointer is read.
        settle();
        return screen.isNull();
    }

    TextField *text(int i) { return find<TextField>(screen, u"Text1_"_s + QString::number(i)); }
    // The number range of the chosen street is kept in hidden fields: index 0 holds the lowest
    // number and 1 the highest. Both are empty while no street has been chosen.
    QString limit(int i) {
        return find<QLineEdit>(screen, u"Text2_"_s + QString::number(i))->text();
    }
    QComboBox *province() { return find<QComboBox>(screen, "Combo1"); }
    QPushButton *button(const char *name) { return find<QPushButton>(screen, name); }
    // Returns an empty text when no widget has the focus, so a comparison fails cleanly instead of
    // using a null pointer.
    QString focused() const {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // What the screen shows, as the address columns hold it.
    Address shown() {
        Address values;
        for (int i = 0; i < addresses::AddressFieldCount; ++i) {
            // The two kinds keep the province in different places: the fiscal screen in its list,
            // the special one in the hidden Text1_5.
            if (i == addresses::ProvinceField && screen->kind() == AddressKind::Fiscal)
                values << province()->currentText();
            else
                values << text(i)->text();
        }
        return values;
    }
    void accept() {
        click(button("Command1_0"));
        settle();
    }
    // Chooses a street through the lookup button, typing `typed` in its
    // search box (empty: Esc, nothing chosen).
    void lookup(const QString &typed, bool choose = true) {
        // Set up before the click, since the lookup is modal and the click returns only after the
        // driver has closed it.
        OnNextModal driver([&](QDialog *dialog) {
            type(find<QLineEdit>(dialog, "Text1"), typed);
            if (choose)
                click(find<QPushButton>(dialog, "Command1_0"));
            else
                press(find<QLineEdit>(dialog, "Text1"), Qt::Key_Escape);
        });
        click(button("Command2"));
        QVERIFY(driver.ran());
        settle();
        // The offscreen platform gives the activation back only when asked.
        screen->activateWindow();
        // The wait matters to callers that ask for the focus straight afterwards: without an
        // active window there is no focused field to compare.
        QTRY_COMPARE(QApplication::activeWindow(), screen.data());
    }
    // Chooses a province in the list as the user does.
    void chooseProvince(const QString &entry) {
        choose(province(), entry);
        settle();
        // The offscreen platform leaves the activation with the closed list;
        // it goes back to the screen as on a desktop.
        screen->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), screen.data());
    }
    // Leaves the number field as Tab does and lets its check run.
    void leaveNumber() {
        // The range check belongs to leaving the field, so a test that only types a number has not
        // triggered it yet.
        press(text(addresses::DoorNumberField), Qt::Key_Tab);
        settle();
    }
    // Whether the fiscal screen shows the configuration of CAPITAL FEDERAL
    // (the street from the lookup) or that of another province (typed).
    void verifyConfiguration(bool capital) {
        // In the capital the code field is enabled while the name and postal code are locked,
        // because they come from the lookup. In another province it is the reverse, and the lookup
        // and the frame are disabled as well. The locality can be typed in both cases.
        QCOMPARE(text(0)->isEnabled(), capital);
        QCOMPARE(text(1)->isLocked(), capital);
        QCOMPARE(text(7)->isLocked(), capital);
        QVERIFY(!text(6)->isLocked());
        QCOMPARE(find<QFrame>(screen, "Frame1")->isEnabled(), capital);
        QCOMPARE(button("Command2")->isEnabled(), capital);
    }

  private slots:
    // The model database is built once; the tests work on copies of it.
    void initTestCase() { QVERIFY(test::createModelDatabase(dir)); }
    void init() {
        screen.clear();
        messages.clear();
        saved.clear();
        // A new context per test. It refers to the recorder and the clock of this object, which
        // outlive it.
        ctx.reset(new AppContext{messages, clock});
        // A fresh copy keeps the changes of one test, including the trigger of databaseFailure(),
        // away from the others.
        ctx->database = test::openModelCopy(dir);
        QVERIFY(ctx->database);
        // The row is created with the name alone, so the address columns start as null. Several
        // tests rely on this to show that nothing was written.
        test::insertAgent(db(), agent, {{u"razon_social"_s, u"AGENTE SA"_s}});
    }
    void cleanup() {
        // The screen uses services of the context, so it has to go before the context does. If it
        // has already closed itself the pointer is null and the delete does nothing.
        delete screen.data();
        ctx.reset();
    }

    void fiscalScreenAsOpened() {
        open(AddressKind::Fiscal);
        QCOMPARE(screen->windowTitle(), u"Domicilio Fiscal"_s);
        QCOMPARE(screen->objectName(), u"domiciliofiscal"_s);
        QStringList items;
        for (int i = 0; i < province()->count(); ++i)
            items << province()->itemText(i);
        // The capital stands first and the provinces follow alphabetically. The spelling matters
        // as well as the order, because a stored province is matched against these entries.
        QCOMPARE(items, (QStringList{u"CAPITAL FEDERAL"_s,
                                     u"BUENOS AIRES"_s,
                                     u"CATAMARCA"_s,
                                     u"CHACO"_s,
                                     u"CHUBUT"_s,
                                     u"CORDOBA"_s,
                                     u"CORRIENTES"_s,
                                     u"ENTRE RIOS"_s,
                                     u"FORMOSA"_s,
                                     u"JUJUY"_s,
                                     u"LA PAMPA"_s,
                                     u"LA RIOJA"_s,
                                     u"MENDOZA"_s,
                                     u"MISIONES"_s,
                                     u"NEUQUEN"_s,
                                     u"RIO NEGRO"_s,
                                     u"SALTA"_s,
                                     u"SAN JUAN"_s,
                                     u"SAN LUIS"_s,
                                     u"SANTA CRUZ"_s,
                                     u"SANTA FE"_s,
                                     u"SANTIAGO DEL ESTERO"_s,
                                     u"TIERRA DEL FUEGO"_s,
                                     u"TUCUMAN"_s}));
        QVERIFY(!province()->isEditable());
        QCOMPARE(province()->currentText(), u"CAPITAL FEDERAL"_s);
        verifyConfiguration(true);
        QCOMPARE(shown(), (Address{{}, {}, {}, {}, {}, u"CAPITAL FEDERAL"_s, {}, {}, {}, {}}));
        // Max lengths of Text1(0) to Text1(9); 32767 is no limit.
        const QList<int> lengths{5, 32767, 5, 3, 4, 20, 20, 6, 12, 40};
        for (int i = 0; i < addresses::AddressFieldCount; ++i)
            QCOMPARE(text(i)->maxLength(), lengths.at(i));
        QVERIFY(text(2)->streetNumberFilter());
        QVERIFY(text(5)->isHidden());
        for (int i = 0; i < 3; ++i)
            QVERIFY(find(screen, u"Text2_"_s + QString::number(i))->isHidden());
        // Neither answer is selected in advance. Accepting without a choice is allowed and leaves
        // the special address alone, as anotherProvinceStoresABlankCode() shows.
        QVERIFY(!find<QRadioButton>(screen, "Option1_0")->isChecked());
        QVERIFY(!find<QRadioButton>(screen, "Option1_1")->isChecked());
        QCOMPARE(find<QRadioButton>(screen, "Option1_0")->text(), u"Si"_s);
        QCOMPARE(find<QRadioButton>(screen, "Option1_1")->text(), u"No"_s);
        QCOMPARE(find<QLabel>(screen, "Label2")->text(),
                 u"¿ Exportar el Domicilio Fiscal al Domicilio  Especial ?"_s);
        QCOMPARE(button("Command1_0")->toolTip(), u"Aceptar los Cambios"_s);
        QCOMPARE(button("Command1_1")->toolTip(), u"Volver a la Pantalla Inicial"_s);
        QCOMPARE(button("Command1_4")->toolTip(), u"Borrar el Domicilio Fiscal"_s);
        QCOMPARE(button("Command2")->toolTip(), QString());
        QCOMPARE(focused(), u"Combo1"_s);
        // Enter goes through the fields in their order, locked ones included.
        QStringList order{focused()};
        // Ten key presses add ten names to the starting one. Text1_5 does not appear because it is
        // hidden, and the chain ends here at the first answer button.
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            order << focused();
        }
        QCOMPARE(order, (QStringList{u"Combo1"_s, u"Text1_0"_s, u"Text1_1"_s, u"Text1_2"_s,
                                     u"Text1_3"_s, u"Text1_4"_s, u"Text1_6"_s, u"Text1_7"_s,
                                     u"Text1_8"_s, u"Text1_9"_s, u"Option1_0"_s}));
        // Gives any check started by leaving the number field time to run; with no street chosen
        // it must stay silent.
        settle();
        EXPECT_NO_MESSAGE(messages);
    }

    void specialScreenAsOpened() {
        store(AddressKind::Special, ohiggins);
        open(AddressKind::Special);
        QCOMPARE(screen->windowTitle(), u"Domicilio Especial"_s);
        QCOMPARE(screen->objectName(), u"domicilioEspecial"_s);
        // The special screen has neither the province list nor the question about copying, which
        // is why shown() reads its province from a text field.
        QVERIFY(!screen->findChild<QComboBox *>());
        QVERIFY(!screen->findChild<QRadioButton *>());
        QCOMPARE(shown(), ohiggins);
        QVERIFY(text(5)->isHidden());
        // Code, name and postal code are locked even with a stored address; they change through
        // the lookup.
        for (int i : {0, 1, 7})
            QVERIFY(text(i)->isLocked());
        for (int i : {2, 3, 4, 6, 8, 9})
            QVERIFY(!text(i)->isLocked());
        // The name is limited to 30 characters here, while the fiscal screen sets no limit for it.
        QCOMPARE(text(1)->maxLength(), 30);
        QCOMPARE(button("Command1_2")->toolTip(), u"Borrar el Domicilio Especial"_s);
        QVERIFY(button("Command2")->isEnabled());
        QCOMPARE(focused(), u"Text1_0"_s);
        QStringList order{focused()};
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            order << focused();
        }
        // Unlike on the fiscal screen, the postal code (7) comes before the locality (6).
        QCOMPARE(order,
                 (QStringList{u"Text1_0"_s, u"Text1_1"_s, u"Text1_2"_s, u"Text1_3"_s, u"Text1_4"_s,
                              u"Text1_7"_s, u"Text1_6"_s, u"Text1_8"_s, u"Text1_9"_s}));
        settle();
        EXPECT_NO_MESSAGE(messages); // the loaded number is not compared
    }

    // The stored province chooses the list entry and the configuration; the
    // loaded fields are kept.
    void provinceOnLoading_data() {
        // A variant is used so that a null column and an empty text can be separate rows.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("entry");
        QTest::newRow("null") << QVariant() << u"CAPITAL FEDERAL"_s;
        QTest::newRow("empty") << QVariant(u""_s) << u"CAPITAL FEDERAL"_s;
        QTest::newRow("not in the list") << QVariant(u"CABA"_s) << u"CAPITAL FEDERAL"_s;
        // The comparison with the list respects case: "Salta" is not the entry "SALTA", so the
        // screen falls back to the first entry.
        QTest::newRow("another spelling") << QVariant(u"Salta"_s) << u"CAPITAL FEDERAL"_s;
        QTest::newRow("in the list") << QVariant(u"SALTA"_s) << u"SALTA"_s;
        QTest::newRow("the last entry") << QVariant(u"TUCUMAN"_s) << u"TUCUMAN"_s;
    }
    void provinceOnLoading() {
        QFETCH(QVariant, stored);
        QFETCH(QString, entry);
        store(AddressKind::Fiscal, salta);
        // Replaces just the province of the stored address, with a value that may be null or
        // unknown to the list.
        AgentRepository(db()).update(agent, {{f::provf, stored}});
        open(AddressKind::Fiscal);
        QCOMPARE(province()->currentText(), entry);
        verifyConfiguration(entry == u"CAPITAL FEDERAL"_s);
        // The rest of the address must come through untouched, even where the province falls back
        // to the capital. Loading must therefore not empty the fields as a change made by the user
        // does.
        Address expected = salta;
        expected[addresses::ProvinceField] = entry;
        QCOMPARE(shown(), expected);
        EXPECT_NO_MESSAGE(messages);
    }

    // Another province empties the address and types it freely; its street
    // code is a single blank. The special address is left as it was.
    void anotherProvinceStoresABlankCode() {
        // Both addresses start out equal, so an unwanted write to the special one would show at
        // the end.
        store(AddressKind::Fiscal, ohiggins);
        store(AddressKind::Special, ohiggins);
        open(AddressKind::Fiscal);
        chooseProvince(u"SALTA"_s);
        // The province change clears the other fields at once and puts the single blank into the
        // code, before anything is typed.
        QCOMPARE(shown(), (Address{u" "_s, {}, {}, {}, {}, u"SALTA"_s, {}, {}, {}, {}}));
        QCOMPARE(limit(0), QString());
        verifyConfiguration(false);
        // Typed in lower case; the stored address is expected in capitals.
        type(text(1), u"av. belgrano"_s);
        type(text(2), u"1234"_s);
        type(text(6), u"salta"_s);
        type(text(7), u"4400"_s);
        type(text(8), u"0387-421"_s);
        accept();
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(closed());
        QCOMPARE(saved, QStringList{agent});
        // The floor, apartment and e-mail were not typed after the change. They must be stored as
        // empty text, since a null column would read "(null)".
        QCOMPARE(stored(AddressKind::Fiscal), salta);
        QCOMPARE(stored(AddressKind::Special), ohiggins);
    }

    // "Si": the accepted address is the special address too, in the same
    // update; a choice made under CAPITAL FEDERAL counts after a change.
    void yesWritesBothAddresses_data() {
        QTest::addColumn<bool>("thenSaltaProvince");
        QTest::newRow("CAPITAL FEDERAL") << false;
        QTest::newRow("then SALTA") << true;
    }
    void yesWritesBothAddresses() {
        QFETCH(bool, thenSaltaProvince);
        // The special address starts with other data, so it is the copy that has to make it equal
        // to the fiscal one.
        store(AddressKind::Special, salta);
        open(AddressKind::Fiscal);
        lookup(u"o'h"_s);
        QCOMPARE(shown(), (Address{u"16009"_s,
                                   u"O'HIGGINS"_s,
                                   {},
                                   {},
                                   {},
                                   u"CAPITAL FEDERAL"_s,
                                   u"CAPITAL FEDERAL"_s,
                                   u"1426"_s,
                                   {},
                                   {}}));
        // The lookup also brings the street's range, here 1301 to 1800, and moves the focus on to
        // the number, the next value the user has to supply.
        QCOMPARE(limit(0), u"1301"_s);
        QCOMPARE(limit(1), u"1800"_s);
        QCOMPARE(focused(), u"Text1_2"_s);
        type(text(2), u"1500"_s);
        type(text(3), u"3"_s);
        type(text(4), u"b"_s);
        type(text(8), u"4555-0000"_s);
        type(text(9), u"oficina@agente.com.ar"_s);
        // Chosen before the possible change of province, because the second row tests that the
        // answer survives that change.
        click(find<QRadioButton>(screen, "Option1_0"));
        Address expected = ohiggins;
        if (thenSaltaProvince) {
            chooseProvince(u"SALTA"_s);
            QVERIFY(find<QRadioButton>(screen, "Option1_0")->isChecked());
            // Retypes name, number, locality and postal code, which the change of province
            // emptied; the code is the blank set by the screen.
            for (int i : {1, 2, 6, 7})
                type(text(i), salta.at(i));
            expected = salta;
            // The phone typed earlier was lost with the change and is not typed again. This also
            // sets the result apart from the address stored at the start, whose phone was
            // 0387-421, so the check on the special address proves that it was rewritten.
            expected[addresses::PhoneField] = QString();
        }
        accept();
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(closed());
        QCOMPARE(stored(AddressKind::Fiscal), expected);
        QCOMPARE(stored(AddressKind::Special), expected);
    }

    void noLeavesTheSpecialAddress() {
        store(AddressKind::Special, salta);
        store(AddressKind::Fiscal, ohiggins);
        open(AddressKind::Fiscal);
        // With "No" an unchanged fiscal address is saved again as it was, and the special one
        // keeps its own data.
        click(find<QRadioButton>(screen, "Option1_1"));
        accept();
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(stored(AddressKind::Fiscal), ohiggins);
        QCOMPARE(stored(AddressKind::Special), salta);
    }

    // The number of a street chosen in the lookup, when the field is left:
    // both limits are valid; outside them the message, the number emptied
    // and focused.
    void streetHeight_data() {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("refused");
        QTest::newRow("lowest") << qint64(100) << qint64(1999) << u"100"_s << false;
        QTest::newRow("highest") << qint64(100) << qint64(1999) << u"1999"_s << false;
        // 99 is one below the lower limit of 100 and 2000 one above the upper limit of 1999, so an
        // error by one in either comparison would show.
        QTest::newRow("below") << qint64(100) << qint64(1999) << u"99"_s << true;
        QTest::newRow("above") << qint64(100) << qint64(1999) << u"2000"_s << true;
        // A colon is accepted in a number, and the text stays exactly as typed.
        QTest::newRow("colon") << qint64(100) << qint64(1999) << u"150:"_s << false;
        // An empty number is not a wrong height; that it is missing is reported when the screen is
        // accepted.
        QTest::newRow("empty") << qint64(100) << qint64(1999) << u""_s << false;
        // A range of 0 to 0 means a street without numbering, so the check lets any number pass.
        QTest::newRow("no numbering") << qint64(0) << qint64(0) << u"99999"_s << false;
    }
    void streetHeight() {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(QString, number);
        QFETCH(bool, refused);
        // The same rule has to hold on both screens.
        for (AddressKind tipo : {AddressKind::Fiscal, AddressKind::Special}) {
            open(tipo);
            // Hands the street over directly, without the dialog, which lets the rows use ranges
            // of their own. The last two values are the limits.
            screen->assignStreet({u"1234"_s, u"CALLE"_s, u"1000"_s, from, to});
            type(text(2), number);
            leaveNumber();
            if (refused) {
                EXPECT_MESSAGE(messages,
                               u"Error en la Altura de la Calle, Verifique la tabla de calles"_s,
                               u"Atención"_s, MessageIcon::Exclamation);
                // A refused number is emptied and the focus returns to it, where Tab would
                // otherwise have moved on to Text1_3.
                QCOMPARE(text(2)->text(), QString());
                QCOMPARE(focused(), u"Text1_2"_s);
            } else {
                QCOMPARE(text(2)->text(), number);
                QCOMPARE(focused(), u"Text1_3"_s);
            }
            EXPECT_NO_MESSAGE(messages);
            // Open screens must be removed here, because the next open() overwrites the pointer
            // and cleanup() would then delete just the last one.
            delete screen.data();
        }
    }

    // Accepting with the focus still in the number field checks it, once.
    void acceptChecksTheHeight() {
        open(AddressKind::Fiscal);
        lookup(u"o'h"_s);
        type(text(2), u"2000"_s);
        // Called directly instead of by a click, so the focus is still in the number field and its
        // check on leaving has not run. accept() has to do the check itself: 2000 is above the
        // limit of 1800.
        QVERIFY(!screen->accept());
        // Lets a delayed check run too, if there is one; the second expectation below then proves
        // that the error was reported once.
        settle();
        EXPECT_MESSAGE(messages, u"Error en la Altura de la Calle, Verifique la tabla de calles"_s,
                       u"Atención"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(!closed());
        QCOMPARE(text(2)->text(), QString());
        // The code column is still null, so the refused accept wrote nothing.
        QCOMPARE(stored(AddressKind::Fiscal).at(0), u"(null)"_s);
        // 1800 is the upper limit itself and is accepted.
        type(text(2), u"1800"_s);
        accept();
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(closed());
        QCOMPARE(stored(AddressKind::Fiscal).at(2), u"1800"_s);
    }

    // A stored number is not compared with any range until a street is
    // chosen again in this visit.
    void reopenedAddressIsComparedOnlyAfterTheLookup() {
        Address outside = ohiggins;
        // 9999 lies outside the range 1301 to 1800 of this street, yet opening the screen must
        // raise no message, since the range is not stored with the address.
        outside[addresses::DoorNumberField] = u"9999"_s;
        store(AddressKind::Fiscal, outside);
        open(AddressKind::Fiscal);
        // Another number outside the street's range. It passes because no street has been chosen
        // in this visit.
        type(text(2), u"5"_s);
        leaveNumber();
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(text(2)->text(), u"5"_s);
        // Choosing the street keeps the number 5 but brings the range with it. When the field is
        // left again, 5 is below 1301 and is refused.
        lookup(u"o'h"_s);
        QCOMPARE(focused(), u"Text1_2"_s);
        QCOMPARE(text(2)->text(), u"5"_s);
        leaveNumber();
        EXPECT_MESSAGE(messages, u"Error en la Altura de la Calle, Verifique la tabla de calles"_s,
                       u"Atención"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        // Another province forgets the street's range.
        chooseProvince(u"SALTA"_s);
        // The same number that was just refused passes now, which shows that the old range is
        // gone.
        type(text(2), u"5"_s);
        leaveNumber();
        EXPECT_NO_MESSAGE(messages);
    }

    // The required fields, the message of each screen and where the focus
    // goes: the first empty of code (fiscal: only when enabled), name,
    // number, locality and postal code.
    void missingFields_data() {
        QTest::addColumn<int>("tipo");
        // Three cases share this column: an empty text fills the address from the lookup, "-"
        // leaves the screen as it was opened, and any other value is chosen as the province.
        QTest::addColumn<QString>("province"); // empty: the street from the lookup
        QTest::addColumn<QList<int>>("emptied");
        QTest::addColumn<QString>("focus");
        const int fiscal = int(AddressKind::Fiscal), special = int(AddressKind::Special);
        QTest::newRow("fiscal, nothing") << fiscal << u"-"_s << QList<int>{} << u"Text1_0"_s;
        QTest::newRow("fiscal, number") << fiscal << u""_s << QList<int>{2} << u"Text1_2"_s;
        // The positions are given out of order deliberately: the focus must follow the fixed order
        // of the check, number before locality, and not the order in which the fields were
        // emptied.
        QTest::newRow("fiscal, locality and number")
            << fiscal << u""_s << QList<int>{6, 2} << u"Text1_2"_s;
        QTest::newRow("fiscal, locality") << fiscal << u""_s << QList<int>{6} << u"Text1_6"_s;
        // The code field is disabled outside the capital, so the first missing field is the name.
        QTest::newRow("SALTA, nothing")
            << fiscal << u"SALTA"_s << QList<int>{7, 6, 2, 1} << u"Text1_1"_s;
        QTest::newRow("SALTA, postal code")
            << fiscal << u"SALTA"_s << QList<int>{7} << u"Text1_7"_s;
        QTest::newRow("special, nothing") << special << u"-"_s << QList<int>{} << u"Text1_0"_s;
        QTest::newRow("special, number") << special << u""_s << QList<int>{2} << u"Text1_2"_s;
        // The locality gets the focus ahead of the postal code, although Enter visits the two in
        // the opposite order on this screen.
        QTest::newRow("special, postal code and locality")
            << special << u""_s << QList<int>{7, 6} << u"Text1_6"_s;
    }
    void missingFields() {
        QFETCH(int, tipo);
        QFETCH(QString, province);
        QFETCH(QList<int>, emptied);
        QFETCH(QString, focus);
        open(AddressKind(tipo));
        if (province.isEmpty()) {
            // This street suits the purpose because its postal code can be typed, and so can be
            // emptied again, and because it has no numbering, so the number 10 raises no message.
            lookup(u"aerolineas"_s); // no postal code: it can be typed
            type(text(7), u"1107"_s);
            type(text(2), u"10"_s);
        } else if (province != u"-"_s) {
            chooseProvince(province);
            // Fills in what is required in another province; the fields listed in the row are then
            // emptied again.
            for (int i : {1, 2, 6, 7})
                type(text(i), salta.at(i));
        }
        for (int i : emptied)
            type(text(i), {});
        accept();
        // The two screens word the message with different blanks in text and title, and the
        // comparison is exact.
        if (AddressKind(tipo) == AddressKind::Fiscal)
            EXPECT_MESSAGE(messages, u"    Faltan Cargar Datos    "_s, u"Atención "_s,
                           MessageIcon::Exclamation);
        else
            EXPECT_MESSAGE(messages, u"Faltan Cargar Datos"_s, u"Atención"_s,
                           MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(focused(), focus);
        QVERIFY(!closed());
        // A null code shows that the refused accept did not write the address even in part.
        QCOMPARE(stored(AddressKind(tipo)).at(0), u"(null)"_s);
        QVERIFY(saved.isEmpty());
    }

    // The special address: street code, name and postal code come only
    // from the lookup; a street without postal code lets it be typed.
    void specialAddressThroughTheLookup() {
        open(AddressKind::Special);
        // Typing into the locked fields must leave no trace; the comparison below expects them
        // empty.
        for (int i : {0, 1, 7})
            type(text(i), u"123"_s);
        type(text(2), u"10"_s);
        type(text(6), u"palermo"_s);
        // The locality still reads in lower case at this point, before the screen has been
        // accepted.
        QCOMPARE(shown(), (Address{{}, {}, u"10"_s, {}, {}, {}, u"palermo"_s, {}, {}, {}}));
        accept();
        EXPECT_MESSAGE(messages, u"Faltan Cargar Datos"_s, u"Atención"_s, MessageIcon::Exclamation);
        QVERIFY(!closed());

        lookup(u"aerolineas"_s);
        // The lookup replaces the typed locality and fills in the province, but leaves the number
        // 10 alone. The postal code stays empty, as this street has none.
        QCOMPARE(shown(), (Address{u"1002"_s,
                                   u"AEROLINEAS ARGENTINAS"_s,
                                   u"10"_s,
                                   {},
                                   {},
                                   u"CAPITAL FEDERAL"_s,
                                   u"CAPITAL FEDERAL"_s,
                                   {},
                                   {},
                                   {}}));
        QVERIFY(!text(7)->isLocked());
        // A street with a postal code locks it again.
        lookup(u"o'h"_s);
        // The lock follows the street chosen last, so a code typed for one street cannot stay open
        // for editing under another.
        QVERIFY(text(7)->isLocked());
        QCOMPARE(text(7)->text(), u"1426"_s);
        lookup(u"aerolineas"_s);
        type(text(7), u"1107"_s);
        type(text(2), u"99999"_s); // a street without numbering takes any number
        accept();
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(closed());
        // Floor, apartment, phone and e-mail were left blank and are stored as empty text, not as
        // null.
        QCOMPARE(stored(AddressKind::Special), (Address{u"1002"_s,
                                                        u"AEROLINEAS ARGENTINAS"_s,
                                                        u"99999"_s,
                                                        {},
                                                        {},
                                                        u"CAPITAL FEDERAL"_s,
                                                        u"CAPITAL FEDERAL"_s,
                                                        u"1107"_s,
                                                        {},
                                                        {}}));
        // The special screen must not touch the fiscal address, which is still null.
        QCOMPARE(stored(AddressKind::Fiscal).at(0), u"(null)"_s);
    }

    void escapeInTheLookupChangesNothing() {
        store(AddressKind::Fiscal, ohiggins);
        open(AddressKind::Fiscal);
        // Text is typed in the search box but the dialog is left with Esc, so a search alone must
        // not alter the address.
        lookup(u"san"_s, false);
        QCOMPARE(shown(), ohiggins);
        // No street was taken over, so there is no range either and the stored number stays
        // unchecked.
        QCOMPARE(limit(0), QString());
        QCOMPARE(limit(1), QString());
        EXPECT_NO_MESSAGE(messages);
    }

    void deleteFiscal() {
        store(AddressKind::Fiscal, salta);
        store(AddressKind::Special, ohiggins);
        open(AddressKind::Fiscal);
        // No answer has been prepared for this first question, and the result must be the same as
        // refusing it: the row and the screen keep the address.
        click(button("Command1_4"));
        EXPECT_QUESTION(messages, u"Está seguro de Borrar ?"_s, u"Atención "_s,
                        MessageIcon::Exclamation);
        QCOMPARE(stored(AddressKind::Fiscal), salta);
        QCOMPARE(shown(), salta);

        // The answer has to be prepared before the click, because the question is asked while the
        // click is being handled.
        messages.answerNext(MessageAnswer::Yes);
        click(button("Command1_4"));
        EXPECT_QUESTION(messages, u"Está seguro de Borrar ?"_s, u"Atención "_s,
                        MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        // Deleting sets the ten address columns to null. The agent's row remains, as the special
        // address in it shows.
        QCOMPARE(stored(AddressKind::Fiscal), Address(10, u"(null)"_s));
        QCOMPARE(stored(AddressKind::Special), ohiggins);
        // The screen goes back to its state for a new address, including the configuration of the
        // capital, although a SALTA address was loaded.
        QCOMPARE(shown(), (Address{{}, {}, {}, {}, {}, u"CAPITAL FEDERAL"_s, {}, {}, {}, {}}));
        verifyConfiguration(true);
        QVERIFY(!closed());
    }

    void deleteSpecial() {
        store(AddressKind::Fiscal, salta);
        store(AddressKind::Special, ohiggins);
        open(AddressKind::Special);
        // Puts the screen into a state that the delete has to undo: without the lookup, the checks
        // on the lock and on the range below would pass by themselves.
        lookup(u"aerolineas"_s); // postal code opened, range 0 to 0
        messages.answerNext(MessageAnswer::Yes);
        click(button("Command1_2"));
        EXPECT_QUESTION(messages, u"Está seguro de borrar"_s, u"Atención"_s,
                        MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        // The columns must be null even though the screen was showing a street that had not been
        // saved.
        QCOMPARE(stored(AddressKind::Special), Address(10, u"(null)"_s));
        QCOMPARE(stored(AddressKind::Fiscal), salta);
        QCOMPARE(shown(), Address(10, QString()));
        // The postal code is locked again, because the street that had opened it is gone.
        QVERIFY(text(7)->isLocked());
        QCOMPARE(limit(0), QString());
        QVERIFY(!closed());
    }

    // Enter follows the field order to the accept button and, on it,
    // presses it: the stored address is saved with the change and the
    // screen closes.
    void enterOnTheAcceptButtonAccepts_data() {
        QTest::addColumn<AddressKind>("tipo");
        QTest::addColumn<QStringList>("chain"); // from the e-mail to the accept button
        QTest::newRow("fiscal") << AddressKind::Fiscal
                                << QStringList{u"Text1_9"_s, u"Option1_0"_s, u"Command1_0"_s};
        QTest::newRow("special") << AddressKind::Special
                                 << QStringList{u"Text1_9"_s, u"Command1_0"_s};
    }
    void enterOnTheAcceptButtonAccepts() {
        QFETCH(AddressKind, tipo);
        QFETCH(QStringList, chain);
        store(tipo, ohiggins);
        open(tipo);
        // The phone is the one change to be saved. The e-mail is then typed again with its old
        // value, just to leave the focus on Text1_9, where the chain starts.
        type(text(8), u"4555-1111"_s);
        type(text(9), ohiggins.at(9));
        QStringList followed{focused()};
        // Presses Enter once less than the chain has names: twice on the fiscal screen, once on
        // the special one. Testing closed() as well ends the loop if the screen goes away early,
        // when there would be no field to send the key to.
        while (!closed() && followed.size() < chain.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            followed << focused();
        }
        QCOMPARE(followed, chain);
        // This further Enter falls on the accept button itself and must press it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(closed());
        QCOMPARE(saved, QStringList{agent});
        Address expected = ohiggins;
        expected[addresses::PhoneField] = u"4555-1111"_s;
        QCOMPARE(stored(tipo), expected);
    }

    void backClosesWithoutSaving() {
        store(AddressKind::Fiscal, ohiggins);
        open(AddressKind::Fiscal);
        // Changes the province and the street first, so there is something to lose: going back
        // must discard both without a question.
        chooseProvince(u"SALTA"_s);
        type(text(1), u"otra"_s);
        click(button("Command1_1"));
        QVERIFY(closed());
        QCOMPARE(stored(AddressKind::Fiscal), ohiggins);
        QVERIFY(saved.isEmpty());
        EXPECT_NO_MESSAGE(messages);
    }

    // Pasted text keeps to the street-number filter.
    void pastedNumber() {
        open(AddressKind::Fiscal);
        type(text(2), u"12"_s);
        QApplication::clipboard()->setText(u"3a4"_s);
        // Text with a forbidden character is refused as a whole: "3a4" is not reduced to "34", and
        // the field keeps "12".
        text(2)->paste();
        QCOMPARE(text(2)->text(), u"12"_s);
        QApplication::clipboard()->setText(u"3:4"_s);
        text(2)->paste();
        // The text goes in behind the existing digits: "12" and "3:4" give "123:4", which is just
        // the five characters the field can hold.
        QCOMPARE(text(2)->text(), u"123:4"_s);
    }

    // A failed write or delete is reported; the row and the fields stay.
    void databaseFailure_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("accept") << u"accept"_s;
        QTest::newRow("delete") << u"delete"_s;
    }
    void databaseFailure() {
        QFETCH(QString, action);
        store(AddressKind::Fiscal, salta);
        // The trigger makes every later update of the table fail with a known text. It must come
        // after store(), whose own update it would stop as well.
        db().execScript(u"CREATE TRIGGER sin_cambios BEFORE UPDATE ON contri "
                        "BEGIN SELECT RAISE(ABORT, 'sin cambios'); END;"_s);
        open(AddressKind::Fiscal);
        type(text(1), u"otra calle"_s);
        if (action == u"accept"_s) {
            accept();
        } else {
            messages.answerNext(MessageAnswer::Yes);
            click(button("Command1_4"));
            EXPECT_QUESTION(messages, u"Está seguro de Borrar ?"_s, u"Atención "_s,
                            MessageIcon::Exclamation);
        }
        // The delete question has already been taken off the record at this point, so both actions
        // leave exactly one message, the error.
        QCOMPARE(messages.shown.size(), 1);
        // Only the beginning and the end are compared: the end is the trigger's text, and the
        // error number between them is left open.
        QVERIFY(messages.last().text.startsWith(u" ERROR  #"_s));
        QVERIFY(messages.last().text.endsWith(u"  : sin cambios"_s));
        QCOMPARE(messages.last().title, u"ERROR"_s);
        QVERIFY(!closed());
        // The old address must still be there whole, after a failed save as well as after a failed
        // delete.
        QCOMPARE(stored(AddressKind::Fiscal), salta);
        // The text typed by the user stays on the screen, in capitals by now, so the action can be
        // tried again without typing it anew.
        QCOMPARE(text(1)->text(), u"OTRA CALLE"_s);
        QCOMPARE(province()->currentText(), u"SALTA"_s);
        QVERIFY(saved.isEmpty());
    }
};

// Supplies main() with a QApplication, needed for widgets, focus and clipboard. The generated code
// included after it belongs to the Q_OBJECT class defined above.
QTEST_MAIN(TstAddress)
#include "tst_domicilio.moc"
