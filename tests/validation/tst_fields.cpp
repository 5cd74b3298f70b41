/*
 * Drives the entry fields with real key, focus and paste events and checks what they keep, show
 * and signal. Most tests open a fresh FieldsWindow, set options on its fields or add another
 * field, type, and then move the focus, because upper-casing, date checks and number clean-up
 * happen when a field is left. Refusals arrive as signals, which the tests collect in lists so
 * that both wording and count can be compared. The rest covers masks, the order Enter follows, the
 * focus helpers and the characters that Windows-1252 can hold.
 */
#include "support/ScreenHarness.h"
#include "validation/EntryText.h"
#include "validation/Windows1252.h"
#include "validation/fields/InputField.h"
#include "validation/fields/KeyRules.h"
#include "validation/fields/MaskedField.h"
#include "validation/fields/MultiLineTextField.h"
#include "validation/fields/NumberField.h"
#include "validation/fields/Seleccionar.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace reten;

// A window of fields in order: Text1_0, Text1_1, TDBMask1_0, a list, Text1_2.
class FieldsWindow : public QWidget {
  public:
    // The fields are created by their member initialisers before this body runs. Adding them to
    // the layout gives them the window as parent, so it deletes them, and puts them in its tab
    // order in the sequence listed. The casts give the list a single element type.
    FieldsWindow() {
        auto *layout = new QVBoxLayout(this);
        for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(second),
                           static_cast<QWidget *>(masked), static_cast<QWidget *>(list),
                           static_cast<QWidget *>(last)})
            layout->addWidget(w);
        // Tests find fields by these names: the focus helpers are called with the number after the
        // underscore, and enterAdvances looks up its starting field by the full name.
        first->setObjectName(u"Text1_0"_s);
        second->setObjectName(u"Text1_1"_s);
        masked->setObjectName(u"TDBMask1_0"_s);
        last->setObjectName(u"Text1_2"_s);
        list->addItems({u"NO"_s, u"SI"_s});
    }

    TextField *first = new TextField(30);
    TextField *second = new TextField(30);
    MaskedField *masked = new MaskedField(u"99999-9"_s);
    QComboBox *list = new QComboBox;
    TextField *last = new TextField(30);
};

class TstFields : public QObject {
    Q_OBJECT

  private:
    // Owns the window and, through Qt's parent links, the extra fields that tests create with
    // window.get() as parent.
    std::unique_ptr<FieldsWindow> window;

    // Keyboard focus goes to widgets of the active window, so the tests that type or move the
    // focus wait here until it is active.
    void showWindow() {
        window = std::make_unique<FieldsWindow>();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

  private slots:
    // Qt Test runs this after each test function and each data row, so no text, option or focus
    // carries over. Tests that never open a window just reset an empty pointer.
    void cleanup() { window.reset(); }

    // Each row separates what was typed, the value without separators, and the display with
    // separators and an underscore for each free place.
    void maskedValueAndDisplay_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("display");
        QTest::newRow("agent untouched") << u"99999-9"_s << u""_s << u""_s << u"_____-_"_s;
        QTest::newRow("agent full") << u"99999-9"_s << u"011116"_s << u"011116"_s << u"01111-6"_s;
        QTest::newRow("agent partial, letter refused")
            << u"99999-9"_s << u"12a3"_s << u"123"_s << u"123__-_"_s;
        // The mask has six places, so of 01111678 the first six digits are kept and 7 and 8 are
        // dropped; what is already there is not pushed out.
        QTest::newRow("agent overflow ignored")
            << u"99999-9"_s << u"01111678"_s << u"011116"_s << u"01111-6"_s;
        QTest::newRow("C.M. untouched") << u"999-999999-9"_s << u""_s << u""_s << u"___-______-_"_s;
        QTest::newRow("C.M. full")
            << u"999-999999-9"_s << u"9011234563"_s << u"9011234563"_s << u"901-123456-3"_s;
        QTest::newRow("I.B.L. untouched") << u"9999999-99"_s << u""_s << u""_s << u"_______-__"_s;
        QTest::newRow("CUIT untouched")
            << u"99-99999999-9"_s << u""_s << u""_s << u"__-________-_"_s;
        QTest::newRow("CUIT full")
            << u"99-99999999-9"_s << u"20000000001"_s << u"20000000001"_s << u"20-00000000-1"_s;
        // & takes letters as well as digits, and the slash is a fixed separator that is neither
        // typed nor part of the value.
        QTest::newRow("any character") << u"&&/99"_s << u"ab12"_s << u"ab12"_s << u"ab/12"_s;
        QTest::newRow("date") << u"99/99/9999"_s << u"1207"_s << u"1207"_s << u"12/07/____"_s;
        QTest::newRow("one letter, as typed") << u"A"_s << u"o"_s << u"o"_s << u"o"_s;
        QTest::newRow("one letter, digit refused") << u"A"_s << u"5R"_s << u"R"_s << u"R"_s;
        QTest::newRow("one letter untouched") << u"A"_s << u""_s << u""_s << u"_"_s;
    }
    void maskedValueAndDisplay() {
        QFETCH(QString, pattern);
        QFETCH(QString, typed);
        showWindow();
        MaskedField *field = window->masked;
        field->setMask(pattern);
        QCOMPARE(field->displayText(), field->emptyText());
        field->setFocus();
        // Typing must begin at the first place, wherever taking the focus has left the cursor.
        field->setCursorPosition(0);
        QTest::keyClicks(field, typed);
        QTEST(field->value(), "value");
        QTEST(field->displayText(), "display");
        QCOMPARE(field->isEmpty(), field->value().isEmpty());
    }

    void maskedSetValueAndMaskChange() {
        MaskedField field(u"999-999999-9"_s);
        field.setValue(u"9011234563"_s);
        QCOMPARE(field.displayText(), u"901-123456-3"_s);
        // The value is carried over into the new mask from the left. Ten digits meet nine places
        // here, so 9011234563 becomes 9011234-56 and the final 3 is lost.
        field.setMask(u"9999999-99"_s);
        QCOMPARE(field.mask(), u"9999999-99"_s);
        QCOMPARE(field.value(), u"901123456"_s);
        QCOMPARE(field.displayText(), u"9011234-56"_s);
        field.clearValue();
        QCOMPARE(field.value(), u""_s);
        QCOMPARE(field.displayText(), u"_______-__"_s);
        // A value shorter than the mask fills it from the left and leaves the other places open.
        field.setValue(u"12"_s);
        QCOMPARE(field.displayText(), u"12_____-__"_s);
    }

    void streetNumberFilter() {
        showWindow();
        TextField *field = window->first;
        // With this filter, typing adds digits and the colon and nothing else. It also swallows
        // Backspace, while Delete still works: from the start of 124: it leaves 24:.
        field->setStreetNumberFilter(true);
        field->setFocus();
        QTest::keyClicks(field, u"12a4"_s);
        QCOMPARE(field->text(), u"124"_s);
        QTest::keyClick(field, Qt::Key_Colon, Qt::NoModifier);
        QCOMPARE(field->text(), u"124:"_s);
        QTest::keyClicks(field, u"-. /;"_s);
        QCOMPARE(field->text(), u"124:"_s);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), u"124:"_s);
        field->setCursorPosition(0);
        QTest::keyClick(field, Qt::Key_Delete);
        QCOMPARE(field->text(), u"24:"_s);
        // Enter keeps its rule.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window->second);
    }

    void upperCaseOnLeaving() {
        showWindow();
        // The change needs both this option and the loss of focus: the first field keeps its small
        // letters while it has the focus, and the second, without the option, keeps them after it
        // is left.
        window->first->setUpperCaseOnLeave(true);
        window->first->setText(u"av. de mayo"_s);
        window->second->setText(u"av. de mayo"_s);
        window->first->setFocus();
        QCOMPARE(window->first->text(), u"av. de mayo"_s);
        window->second->setFocus();
        QCOMPARE(window->first->text(), u"AV. DE MAYO"_s);
        window->last->setFocus();
        QCOMPARE(window->second->text(), u"av. de mayo"_s);
    }

    // Upper-casing on leaving never makes a text the file cannot hold: a
    // letter whose capital has no Windows-1252 byte keeps its own form, and
    // no letter turns into two.
    void upperCaseKeepsWhatTheFileHolds_data() {
        QTest::addColumn<QString>("kind"); // text (one line, 6 wide), lines (multi-line, 6 long)
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        for (const QString &kind : {u"text"_s, u"lines"_s}) {
            // The kind goes in front of the row name, so the same five cases stay distinguishable
            // for the one-line and the multi-line field.
            const auto row = [&kind](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(kind + u": "_s + QString::fromUtf8(name)));
            };
            // The Unicode capital of the micro sign is the Greek letter Mu, which has no
            // Windows-1252 byte, so the sign stays as it is.
            row("micro sign") << kind << u"µ"_s << u"µ"_s;
            // A plain toUpper() would turn ß into SS, making STRASSE: seven characters in a field
            // that takes six.
            row("sharp s fills the field") << kind << u"straße"_s << u"STRAßE"_s;
            row("florin") << kind << u"ƒ"_s << u"ƒ"_s;
            row("y with diaeresis has a capital") << kind << u"ÿ"_s << u"Ÿ"_s;
            row("accents and ñ") << kind << u"ñandú"_s << u"ÑANDÚ"_s;
        }
    }
    void upperCaseKeepsWhatTheFileHolds() {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        showWindow();
        QWidget *field = nullptr;
        MultiLineTextField *lines = nullptr;
        if (kind == u"lines"_s) {
            field = lines = new MultiLineTextField(6, window.get());
            lines->setUpperCaseOnLeave(true);
        } else {
            auto *line = new TextField(6, window.get());
            line->setUpperCaseOnLeave(true);
            field = line;
        }
        window->layout()->addWidget(field);
        field->show();
        test::type(field, typed);
        window->first->setFocus();
        // The multi-line field is not a QLineEdit, so its text is read through its own pointer,
        // which is null for the one-line kind.
        const QString left = lines ? lines->text() : static_cast<QLineEdit *>(field)->text();
        QTEST(left, "left");
        QVERIFY(toWindows1252(left).has_value());
    }

    // Every character the file holds has a capital the file holds, of one
    // character (its own form when the set has no other).
    void capitalsOfTheWholeCharacterSet() {
        // Runs from the blank to the last byte value, leaving out the control characters below
        // 0x20 and DEL at 0x7F.
        for (int byte = 0x20; byte <= 0xFF; ++byte) {
            if (byte == 0x7F)
                continue;
            const QString c = fromWindows1252(QByteArray(1, char(byte)));
            if (c == u"\uFFFD"_s)
                continue; // one of the five unassigned bytes
            const QString capital = upperCased(c);
            QVERIFY2(capital.size() == 1 && toWindows1252(capital).has_value(),
                     qPrintable(c + u" -> "_s + capital));
            // Compares only where a one-character capital exists and has a byte: é must give É.
            // For ß the single-character mapping gives ß itself, and the capital of µ has no byte,
            // so both skip this comparison and rest on the check above.
            if (QChar::toUpper(c.at(0).unicode()) != c.at(0).unicode() &&
                toWindows1252(QString(QChar(QChar::toUpper(c.at(0).unicode())))))
                QCOMPARE(capital, c.toUpper()); // every other letter as usual
        }
    }

    void enterAdvances_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("explicitNext");
        QTest::newRow("text to text") << u"Text1_0"_s << u"Text1_1"_s << false;
        QTest::newRow("text to masked") << u"Text1_1"_s << u"TDBMask1_0"_s << false;
        QTest::newRow("masked to list") << u"TDBMask1_0"_s << u"list"_s << false;
        QTest::newRow("list to text") << u"list"_s << u"Text1_2"_s << false;
        // Without a next field, Enter follows the window order; with one set, it jumps straight
        // from Text1_0 to Text1_2.
        QTest::newRow("explicit next") << u"Text1_0"_s << u"Text1_2"_s << true;
    }
    void enterAdvances() {
        QFETCH(QString, from);
        QFETCH(QString, expected);
        QFETCH(bool, explicitNext);
        showWindow();
        window->list->setObjectName(u"list"_s);
        // The list is a plain QComboBox and gets the Enter rule from this free function. The
        // namespace is needed because the test method of the same name would hide it.
        reten::enterAdvances(window->list);
        if (explicitNext)
            window->first->setNextField(window->last);
        auto *start = window->findChild<QWidget *>(from);
        start->setFocus();
        QCOMPARE(QApplication::focusWidget(), start);
        if (auto *edit = qobject_cast<QLineEdit *>(start)) {
            edit->setText(u"x"_s);
            edit->setCursorPosition(1);
        }
        QTest::keyClick(start, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), expected);
        // The field itself received nothing.
        if (auto *edit = qobject_cast<TextField *>(start))
            QCOMPARE(edit->text(), u"x"_s);
    }

    void keypadEnterAdvancesToo() {
        showWindow();
        window->first->setFocus();
        // The keypad sends Key_Enter, a different key code from the Key_Return used in the other
        // tests, so it needs its own check.
        QTest::keyClick(window->first, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), window->second);
    }

    void escapeIsSignalled() {
        showWindow();
        QSignalSpy spy(window->masked, &InputField::escapePressed);
        window->masked->setFocus();
        QTest::keyClick(window->masked, Qt::Key_Escape);
        QCOMPARE(spy.count(), 1);
        bool listEscaped = false;
        // Input fields signal Escape themselves; a plain combo box has no such signal, so a
        // callback is attached to the key instead.
        onKey(window->list, Qt::Key_Escape, [&] { listEscaped = true; });
        window->list->setFocus();
        QTest::keyClick(window->list, Qt::Key_Escape);
        QVERIFY(listEscaped);
    }

    void decimalComma() {
        showWindow();
        // The option replaces the point while typing: 1234.56 becomes 1234,56. The second field
        // lacks it and keeps 1.5.
        window->first->setDecimalComma(true);
        window->first->setFocus();
        QTest::keyClicks(window->first, u"1234.56"_s);
        QCOMPARE(window->first->text(), u"1234,56"_s);
        window->second->setFocus();
        QTest::keyClicks(window->second, u"1.5"_s);
        QCOMPARE(window->second->text(), u"1.5"_s);
    }

    void selectOnEntry() {
        showWindow();
        window->second->setSelectOnEntry(true);
        window->second->setText(u"PEREZ"_s);
        window->first->setFocus();
        QTest::keyClick(window->first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->second);
        QCOMPARE(window->second->selectedText(), u"PEREZ"_s);
        // The cursor is at the start although the whole text is selected, so the selection runs
        // backwards; an ordinary selectAll() would leave it at 5, after PEREZ.
        QCOMPARE(window->second->cursorPosition(), 0);
    }

    void focusHelpers_data() {
        QTest::addColumn<bool>("mask");
        QTest::addColumn<int>("element");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text 1") << false << 1 << u"Text1_1"_s;
        QTest::newRow("text 2") << false << 2 << u"Text1_2"_s;
        QTest::newRow("mask 0") << true << 0 << u"TDBMask1_0"_s;
        // An element of -1 means a field whose name has no number: TDBMask1 rather than
        // TDBMask1_0.
        QTest::newRow("single mask") << true << -1 << u"TDBMask1"_s;
    }
    void focusHelpers() {
        QFETCH(bool, mask);
        QFETCH(int, element);
        QFETCH(QString, expected);
        showWindow();
        window->second->setText(u"ACASSUSO"_s);
        window->last->setText(u"12"_s);
        window->masked->setValue(u"0111"_s);
        auto *single = new MaskedField(u"99/99/9999"_s, window.get());
        single->setObjectName(u"TDBMask1"_s);
        single->setValue(u"1207"_s);
        // A child added to a window that is already visible stays hidden until shown, and a hidden
        // widget cannot take the focus.
        single->show();
        window->first->setFocus();
        if (mask)
            SeleccionarMascara(window.get(), element);
        else
            SeleccionarTexto(window.get(), element);
        auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(field);
        QCOMPARE(field->objectName(), expected);
        // The selection covers the whole display, separators and open places included: for the
        // mask holding 0111 that is 0111_-_.
        QCOMPARE(field->selectedText(), field->displayText());
        QCOMPARE(field->selectionStart(), 0);
        QCOMPARE(field->cursorPosition(), 0);
    }

    void dateField() {
        showWindow();
        auto *date = new DateField(window.get());
        // Both ends belong to the range, as the first two cases below show.
        date->setRange(QDate(1900, 1, 1), QDate(2001, 1, 1));
        window->layout()->addWidget(date);
        date->show();
        QCOMPARE(date->displayText(), u"__/__/____"_s);
        QCOMPARE(date->dateText(), u""_s);
        date->setDateText(u"12/07/1970"_s);
        QCOMPARE(date->date(), QDate(1970, 7, 12));

        // Why a refused date was refused, and what the field showed meanwhile.
        QStringList refused;
        // The signal comes before the field goes back to its last accepted date, so the handler
        // can still read the refused text from the display.
        connect(date, &DateField::dateRefused, date, [&](const Message &message) {
            QCOMPARE(message.title, u"Atención"_s);
            QCOMPARE(message.icon, MessageIcon::Exclamation);
            refused << message.text + u" ("_s + date->displayText() + u')';
        });
        struct Case {
            QString typed;
            QString kept;
            QString told; // "" when accepted
        };
        const QString outside = u"Fecha fuera de rango"_s, invalid = u"Fecha inválida"_s;
        // The order of the cases matters: a refused date falls back to the last accepted one. The
        // second case sets 01/01/2001, which the five refusals after it restore, and the last case
        // leaves the field empty for the steps after the loop.
        const QList<Case> cases{
            {u"01011900"_s, u"01/01/1900"_s, u""_s},                        // lowest accepted
            {u"01012001"_s, u"01/01/2001"_s, u""_s},                        // highest accepted
            {u"31121899"_s, u"01/01/2001"_s, outside + u" (31/12/1899)"_s}, // too early
            {u"02012001"_s, u"01/01/2001"_s, outside + u" (02/01/2001)"_s}, // too late
            {u"31022000"_s, u"01/01/2001"_s, invalid + u" (31/02/2000)"_s}, // no such day
            {u"1503"_s, u"01/01/2001"_s, invalid + u" (15/03/____)"_s},     // incomplete
            {u"00001990"_s, u"01/01/2001"_s, invalid + u" (00/00/1990)"_s}, // zeros
            {u""_s, u""_s, u""_s},                                          // emptied: accepted
        };
        for (const Case &c : cases) {
            refused.clear();
            date->setFocus();
            date->clearValue();
            date->setCursorPosition(0);
            QTest::keyClicks(date, c.typed);
            // Moving the focus away is what starts the check; typing alone reports nothing.
            window->first->setFocus();
            QCOMPARE(date->dateText(), c.kept);
            // Comparing the whole list also proves that a refusal is reported once, not twice.
            QCOMPARE(refused, c.told.isEmpty() ? QStringList() : QStringList{c.told});
        }
        // Another window taking the focus is not leaving the field: nothing
        // is said or reverted until the field is left.
        refused.clear();
        date->setFocus();
        date->clearValue();
        date->setCursorPosition(0);
        QTest::keyClicks(date, u"02012001"_s);
        // The event is made by hand and sent straight to the field, so the real focus stays there
        // and the later setFocus() on the first field still counts as leaving.
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(date, &away);
        QCOMPARE(date->displayText(), u"02/01/2001"_s);
        QVERIFY(refused.isEmpty());
        window->first->setFocus();
        QCOMPARE(refused, QStringList{outside + u" (02/01/2001)"_s});
        QCOMPARE(date->displayText(), u"__/__/____"_s);
        // commit() says it too, once: what an accept with the access key runs.
        refused.clear();
        date->setValue(u"31121850"_s);
        QVERIFY(!date->commit());
        // The first commit() refused the date and put back the last accepted content, which is
        // empty. An empty field is acceptable, so the second call succeeds and adds no message.
        QVERIFY(date->commit());
        QCOMPARE(refused, QStringList{outside + u" (31/12/1850)"_s});
        QCOMPARE(date->displayText(), u"__/__/____"_s);
        // Read before leaving (the accept button's access key): a date out of
        // range reads as what leaving keeps.
        date->setDateText(u"12/07/1970"_s);
        date->setFocus();
        date->clearValue();
        date->setCursorPosition(0);
        QTest::keyClicks(date, u"02012001"_s);
        // The display holds 02/01/2001, one day past the range, yet the reading is the accepted
        // 12/07/1970. A field that was emptied on purpose reads as empty, not as the old date.
        QCOMPARE(date->dateText(), u"12/07/1970"_s);
        date->clearValue();
        QCOMPARE(date->dateText(), u""_s);
    }

    void numberField() {
        showWindow();
        auto *number = new NumberField(99999, u"#####"_s, window.get());
        window->layout()->addWidget(number);
        number->show();
        QVERIFY(number->isEmpty());
        number->setFocus();
        // The sign, the letter and the point are dropped one by one while the digits around them
        // stay, leaving 123.
        QTest::keyClicks(number, u"-1a2.3"_s);
        QCOMPARE(number->text(), u"123"_s);
        // 4 and 5 still fit, but 6 would make 123456, above the maximum of 99999, so it is refused
        // and 12345 remains.
        QTest::keyClicks(number, u"456"_s);
        QCOMPARE(number->value(), std::optional<qint64>(12345));
        number->clear();
        number->setMaximum(300);
        QTest::keyClicks(number, u"3012"_s);
        QCOMPARE(number->text(), u"30"_s); // 301 and 302 exceed the maximum
        number->clear();
        // Leading zeros can be typed and go when the field is left.
        QTest::keyClicks(number, u"0045"_s);
        window->first->setFocus();
        QCOMPARE(number->text(), u"45"_s);
        QCOMPARE(number->value(), std::optional<qint64>(45));
        // A zero is still shown as 0 with a pattern made of # alone, while each 0 in a pattern
        // forces a digit, so 7 becomes 007.
        QCOMPARE(NumberField::format(0, u"##"_s), u"0"_s);
        QCOMPARE(NumberField::format(7, u"000"_s), u"007"_s);
    }

    void signatureDate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("six digits") << u"120701"_s << u"12/07/2001"_s;
        // A two-digit year gets its century when the field is left: 01 becomes 2001 and 99 becomes
        // 1999. Four digits alone are no date, and the field keeps them as typed.
        QTest::newRow("six digits, old year") << u"010199"_s << u"01/01/1999"_s;
        QTest::newRow("eight digits") << u"31122030"_s << u"31/12/2030"_s;
        QTest::newRow("untouched") << u""_s << u"__/__/____"_s;
        QTest::newRow("incomplete") << u"1207"_s << u"12/07/____"_s;
    }
    void signatureDate() {
        QFETCH(QString, typed);
        showWindow();
        auto *field = new SignatureDateField(window.get());
        window->layout()->addWidget(field);
        field->show();
        QCOMPARE(field->toolTip(), u"Ingreso de fecha = 6 u 8 dígitos"_s);
        field->setFocus();
        field->setCursorPosition(0);
        QTest::keyClicks(field, typed);
        window->first->setFocus();
        QTEST(field->displayText(), "shown");
    }

    void multiLineField() {
        showWindow();
        auto *remarks = new MultiLineTextField(12, window.get());
        remarks->setObjectName(u"Text1_3"_s);
        remarks->setUpperCaseOnLeave(true);
        window->layout()->addWidget(remarks);
        // The field joins the window after the others, so its place is set by hand: after Text1_2
        // and before Text1_0. That is why Enter leads to the first field.
        QWidget::setTabOrder(window->last, remarks);
        QWidget::setTabOrder(remarks, window->first);
        remarks->show();
        remarks->setFocus();
        QTest::keyClicks(remarks, u"sin obs"_s);
        // Enter puts the line break in and moves on.
        QTest::keyClick(remarks, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window->first);
        QCOMPARE(remarks->text(), u"SIN OBS\r\n"_s);
        // The limit counts the line break as two characters.
        remarks->setFocus();
        remarks->moveCursor(QTextCursor::End);
        QTest::keyClicks(remarks, u"abcdef"_s);
        // SIN OBS takes 7 characters and the line break 2, so 3 of the 12 are left and def is
        // refused. The letters are still small because the field has not been left again.
        QCOMPARE(remarks->text(), u"SIN OBS\r\nabc"_s);
        QSignalSpy escape(remarks, &MultiLineTextField::escapePressed);
        QTest::keyClick(remarks, Qt::Key_Escape);
        QCOMPARE(escape.count(), 1);
        remarks->setText(u"UNO\r\nDOS"_s);
        // The document keeps a bare \n, while text() gives \r\n; compare each with its own form.
        QCOMPARE(remarks->toPlainText(), u"UNO\nDOS"_s);
        window->first->setFocus();
        SeleccionarTexto(window.get(), 3);
        QCOMPARE(QApplication::focusWidget(), remarks);
        QCOMPARE(remarks->textCursor().position(), 0);
        // Qt reports a paragraph break inside a selection as U+2029, not as \n.
        QCOMPARE(remarks->textCursor().selectedText(), u"UNO\u2029DOS"_s);
        // A read-only field (shown as a label) takes no typing; Enter still moves on.
        remarks->setReadOnly(true);
        remarks->moveCursor(QTextCursor::End);
        QTest::keyClicks(remarks, u"xy"_s);
        QTest::keyClick(remarks, Qt::Key_Return);
        QCOMPARE(remarks->text(), u"UNO\r\nDOS"_s);
        QCOMPARE(QApplication::focusWidget(), window->first);
    }

    // What a field keeps of typed and pasted text, and what it says about
    // the characters it does not take.
    void entryRules_data() {
        QTest::addColumn<QString>("kind"); // text, lines (multi-line), masked ("&&&&&&")
        QTest::addColumn<QString>("how");  // type, paste, key (one key event with `input`)
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("refused"); // the message's text, "" for none
        // Builds the expected notice for a single character; the next helper builds the plural
        // form, which lists the refused characters side by side.
        const auto one = [](const QString &c) {
            return u"No se puede ingresar \""_s + c +
                   u"\": el archivo DDJJ.TXT no puede guardar ese carácter."_s;
        };
        const auto several = [](const QString &c) {
            return u"No se pueden ingresar \""_s + c +
                   u"\": el archivo DDJJ.TXT no puede guardar esos caracteres."_s;
        };
        // Each control character gives its own blank, so the tab becomes one and \r\n becomes two.
        QTest::newRow("pasted tab and line break become blanks")
            << u"text"_s << u"paste"_s << u"ana\tmaria\r\nlopez"_s << u"ana maria  lopez"_s
            << QString();
        // Escape and bell vanish without a message, but the printable rest of the sequence, [2J,
        // stays in the text.
        QTest::newRow("pasted escape sequence and bell")
            << u"text"_s << u"paste"_s << u"A\x1b[2JB\aC"_s << u"A[2JBC"_s << QString();
        QTest::newRow("pasted DEL and C1 controls")
            << u"text"_s << u"paste"_s << u"A\x7f\u0085\u009bB"_s << u"AB"_s << QString();
        // Ó has a Windows-1252 byte and stays. Ł and Ź have none, and one paste gives one message
        // naming both.
        QTest::newRow("pasted letters without a byte")
            << u"text"_s << u"paste"_s << u"ŁÓDŹ SA"_s << u"ÓD SA"_s << several(u"ŁŹ"_s);
        QTest::newRow("typed letter without a byte")
            << u"text"_s << u"type"_s << u"aŁb"_s << u"ab"_s << one(u"Ł"_s);
        // The emoji takes two UTF-16 units in a QString but counts as one character, so the
        // singular message is expected.
        QTest::newRow("pasted emoji")
            << u"text"_s << u"paste"_s << u"SOL \U0001F600"_s << u"SOL "_s << one(u"\U0001F600"_s);
        QTest::newRow("typed emoji")
            << u"text"_s << u"key"_s << u"\U0001F600"_s << QString() << one(u"\U0001F600"_s);
        QTest::newRow("euro sign and accents are taken")
            << u"text"_s << u"type"_s << u"ñandú €"_s << u"ñandú €"_s << QString();
        // A tab still becomes a blank here, but \r\n and a lone \r both count as a line break and
        // come back as \r\n.
        QTest::newRow("multi-line keeps line breaks")
            << u"lines"_s << u"paste"_s << u"uno\tdos\r\ntres\x1b\rcuatro"_s
            << u"uno dos\r\ntres\r\ncuatro"_s << QString();
        QTest::newRow("multi-line typed letter without a byte")
            << u"lines"_s << u"type"_s << u"aŁb"_s << u"ab"_s << one(u"Ł"_s);
        QTest::newRow("multi-line pasted ideographs")
            << u"lines"_s << u"paste"_s << u"中文"_s << QString() << several(u"中文"_s);
        QTest::newRow("multi-line typed emoji")
            << u"lines"_s << u"key"_s << u"\U0001F600"_s << QString() << one(u"\U0001F600"_s);
        // The & places would take any character by the mask alone; the file's character set still
        // applies on top of it.
        QTest::newRow("masked free positions")
            << u"masked"_s << u"type"_s << u"aŁb"_s << u"ab"_s << one(u"Ł"_s);
    }

    void entryRules() {
        QFETCH(QString, kind);
        QFETCH(QString, how);
        QFETCH(QString, input);
        QFETCH(QString, kept);
        QFETCH(QString, refused);
        showWindow();
        QStringList told;
        // Each refusal must carry the same title and icon; the text is collected for comparison at
        // the end.
        const auto record = [&told](const Message &m) {
            QCOMPARE(m.title, u"Atención"_s);
            QCOMPARE(m.icon, MessageIcon::Exclamation);
            told << m.text;
        };
        QWidget *field = nullptr;
        MultiLineTextField *lines = nullptr;
        MaskedField *masked = nullptr;
        if (kind == u"lines"_s) {
            field = lines = new MultiLineTextField(150, window.get());
            connect(lines, &MultiLineTextField::entryRefused, this, record);
        } else {
            InputField *line = nullptr;
            if (kind == u"masked"_s)
                line = masked = new MaskedField(u"&&&&&&"_s, window.get());
            else
                line = new TextField(30, window.get());
            field = line;
            connect(line, &InputField::entryRefused, this, record);
        }
        window->layout()->addWidget(field);
        field->show();
        if (how == u"paste"_s) {
            test::paste(field, input);
        } else if (how == u"key"_s) {
            field->setFocus();
            // The emoji is a surrogate pair, so it goes in as the text of one key event; typing it
            // unit by unit would split it.
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, input, Qt::NoModifier);
        } else {
            test::type(field, input);
        }
        const QString shown = lines    ? lines->text()
                              : masked ? masked->value()
                                       : static_cast<QLineEdit *>(field)->text();
        QCOMPARE(shown, kept);
        // Comparing the whole list catches a missing message, an unexpected one and a repeated
        // one.
        QCOMPARE(told, refused.isEmpty() ? QStringList() : QStringList{refused});
    }

    // A paste in the middle: the caret stays after what was pasted.
    void pasteKeepsTheCaretAfterThePastedText() {
        showWindow();
        window->first->setText(u"AC"_s);
        window->first->setFocus();
        window->first->setCursorPosition(1);
        test::paste(window->first, u"\tB\x1b"_s);
        QCOMPARE(window->first->text(), u"A BC"_s);
        // The tab became a blank and the escape was dropped, so two characters went in at position
        // 1 and the caret stands at 3, not at 4 as the pasted length would suggest.
        QCOMPARE(window->first->cursorPosition(), 3);
    }
};

// Widgets need a full QApplication, so this uses QTEST_MAIN and not the guiless form.
QTEST_MAIN(TstFields)
#include "tst_fields.moc"
