/*
 * Checks amounts on two levels: the functions that turn text into whole centavos and back, called
 * directly, and an AmountField driven by keys, paste and focus. Each slot named with _data fills
 * the rows for the slot of the same name, where -1 centavos stands for no amount. The field tests
 * start from showField, which builds a fresh window and parks the focus on a second field, so that
 * entering and leaving the amount are real focus changes. cleanup destroys that window after each
 * row. Typed characters that do not fit are dropped silently, while a refused paste emits
 * entryRefused with a message.
 */
#include "support/ScreenHarness.h"
#include "validation/Importes.h"
#include "validation/fields/AmountField.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {

// The decimal separator comes first and the group separator second, so 123456 centavos is shown as
// 1.234,56 here and as 1,234.56 with the next constant.
const NumericSeparators argentine{u","_s, u"."_s};
const NumericSeparators english{u"."_s, u","_s};
// With these settings 123456 centavos is shown as 1234,56, and a text with points between the
// thousands is refused.
const NumericSeparators withoutGroups{u","_s, QString()};

// The settings of a row, by name.
NumericSeparators separators(const QString &name) {
    if (name == u"en"_s)
        return english;
    if (name == u"sin miles"_s)
        return withoutGroups;
    // Any name but the two above gives the Argentine settings; the rows that want them write "ar".
    return argentine;
}

} // namespace

// Lets the failure travel through QVariant as a column of the data table. It stands at global
// scope, outside the unnamed namespace, and before the first use of the type in addColumn and
// QFETCH.
Q_DECLARE_METATYPE(amounts::Failure)

// An amount field and a field after it, to leave it to.
class AmountWindow : public QWidget {
  public:
    AmountWindow() {
        auto *layout = new QVBoxLayout(this);
        // Adding the fields to the layout makes them children of the window, which then deletes
        // them. The member initialisers have already created both by the time this body runs.
        layout->addWidget(amount);
        layout->addWidget(other);
    }
    AmountField *amount = new AmountField;
    InputField *other = new InputField;
};

// Amounts read from text and written back as whole centavos, and the field
// that types them.
class TstAmountField : public QObject {
    Q_OBJECT

    std::unique_ptr<AmountWindow> window;

    // Gives the shown field without the focus and with no amount set. The pointer belongs to the
    // window and is valid only until cleanup or the next call.
    AmountField *showField(const NumericSeparators &s = argentine) {
        window = std::make_unique<AmountWindow>();
        window->amount->setSeparators(s);
        window->show();
        window->activateWindow();
        // Widgets get focus events only in the active window, so without this wait the later focus
        // changes could do nothing. The function has to return a field, and the QVERIFY family
        // returns without a value, hence the abort.
        if (!QTest::qWaitForWindowActive(window.get()))
            qFatal("the window does not become active");
        // Activating a window can give the focus to its first field. Moving it away makes a later
        // setFocus on the amount a real entry, with its change of form and its selection.
        leave();
        return window->amount;
    }
    void leave() { window->other->setFocus(); }

  private slots:
    // Qt Test calls this after every data row, also when a check returned early, so no field
    // carries its state into the next row. For rows that show no window the reset does nothing.
    void cleanup() { window.reset(); }

    void read_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("centavos"); // -1: no amount
        QTest::addColumn<amounts::Failure>("failure");
        using F = amounts::Failure;
        const qint64 none = -1;
        QTest::newRow("empty") << u"ar"_s << u""_s << none << F::NoFailure;
        // Blank text is not a failure, yet it gives no amount either: the row expects NoFailure
        // with an empty optional, unlike "0", which gives an amount of zero.
        QTest::newRow("blanks") << u"ar"_s << u"  "_s << none << F::NoFailure;
        QTest::newRow("zero") << u"ar"_s << u"0"_s << qint64(0) << F::NoFailure;
        QTest::newRow("zero, two decimals") << u"ar"_s << u"0,00"_s << qint64(0) << F::NoFailure;
        QTest::newRow("whole") << u"ar"_s << u"12"_s << qint64(1200) << F::NoFailure;
        QTest::newRow("one decimal") << u"ar"_s << u"12,5"_s << qint64(1250) << F::NoFailure;
        QTest::newRow("two decimals") << u"ar"_s << u"12,05"_s << qint64(1205) << F::NoFailure;
        QTest::newRow("decimals only") << u"ar"_s << u",5"_s << qint64(50) << F::NoFailure;
        QTest::newRow("separator last") << u"ar"_s << u"12,"_s << qint64(1200) << F::NoFailure;
        // A lone decimal separator counts as zero whole units and no decimals, so it is an amount
        // of 0 rather than a format failure.
        QTest::newRow("separator alone") << u"ar"_s << u","_s << qint64(0) << F::NoFailure;
        QTest::newRow("leading zeros") << u"ar"_s << u"0000012,5"_s << qint64(1250) << F::NoFailure;
        QTest::newRow("grouped") << u"ar"_s << u"1.234,56"_s << qint64(123456) << F::NoFailure;
        QTest::newRow("grouped, blanks around")
            << u"ar"_s << u" 1.234,56 "_s << qint64(123456) << F::NoFailure;
        QTest::newRow("grouped whole") << u"ar"_s << u"1.234"_s << qint64(123400) << F::NoFailure;
        // The largest amount is 999999999 units, that is 99999999900 centavos. This row and the
        // next reach it exactly, and the row after them exceeds it by one centavo.
        QTest::newRow("largest grouped")
            << u"ar"_s << u"999.999.999,00"_s << amounts::Maximum << F::NoFailure;
        QTest::newRow("largest plain")
            << u"ar"_s << u"999999999"_s << amounts::Maximum << F::NoFailure;
        QTest::newRow("one centavo over") << u"ar"_s << u"999.999.999,01"_s << none << F::Maximum;
        QTest::newRow("ten digits") << u"ar"_s << u"1.000.000.000"_s << none << F::Maximum;
        // Twenty-three digits do not fit in a qint64, so this row would catch a reader that
        // overflows before it compares with the maximum.
        QTest::newRow("beyond 64 bits")
            << u"ar"_s << u"99999999999999999999999"_s << none << F::Maximum;
        QTest::newRow("other convention") << u"ar"_s << u"1,234.56"_s << none << F::Format;
        QTest::newRow("point as decimal") << u"ar"_s << u"1234.56"_s << none << F::Format;
        // A point groups thousands here, so exactly three digits must follow it. "12.5" is
        // therefore refused rather than read as 12,50 or 125.
        QTest::newRow("short group") << u"ar"_s << u"12.5"_s << none << F::Format;
        QTest::newRow("group broken by an edit") << u"ar"_s << u"1.23,5"_s << none << F::Format;
        // The first group may hold one to three digits; with four, the text is neither plain nor
        // properly grouped.
        QTest::newRow("long first group") << u"ar"_s << u"1234.567"_s << none << F::Format;
        QTest::newRow("two separators") << u"ar"_s << u"1..234"_s << none << F::Format;
        QTest::newRow("two decimal separators") << u"ar"_s << u"12,3,4"_s << none << F::Format;
        QTest::newRow("letters") << u"ar"_s << u"abc"_s << none << F::Format;
        QTest::newRow("letter after digits") << u"ar"_s << u"12a"_s << none << F::Format;
        QTest::newRow("currency symbol") << u"ar"_s << u"$ 12"_s << none << F::Format;
        QTest::newRow("blank inside") << u"ar"_s << u"1 234"_s << none << F::Format;
        // These are Arabic-Indic digits, which Unicode also classes as decimal digits. Only 0 to 9
        // make an amount, so a check based on the Unicode class would let this row through.
        QTest::newRow("other digits") << u"ar"_s << u"١٢"_s << none << F::Format;
        // A well-formed negative amount has its own failure, apart from Format, because the user
        // gets a different message for it.
        QTest::newRow("negative") << u"ar"_s << u"-1"_s << none << F::Negative;
        QTest::newRow("negative decimals") << u"ar"_s << u"-0,50"_s << none << F::Negative;
        QTest::newRow("three decimals") << u"ar"_s << u"12,345"_s << none << F::Decimals;
        QTest::newRow("en: grouped") << u"en"_s << u"1,234.56"_s << qint64(123456) << F::NoFailure;
        QTest::newRow("en: the Argentine form") << u"en"_s << u"1.234,56"_s << none << F::Format;
        QTest::newRow("no grouping: plain")
            << u"sin miles"_s << u"1234,56"_s << qint64(123456) << F::NoFailure;
        QTest::newRow("no grouping: grouped")
            << u"sin miles"_s << u"1.234,56"_s << none << F::Format;
    }
    void read() {
        QFETCH(QString, settings);
        QFETCH(QString, text);
        QFETCH(qint64, centavos);
        QFETCH(amounts::Failure, failure);
        const amounts::Reading reading = amounts::read(text, separators(settings));
        QCOMPARE(reading.failure, failure);
        // The -1 of the row becomes an empty optional, so a reading that failed must also carry no
        // centavos.
        QCOMPARE(reading.centavos, centavos < 0 ? std::nullopt : std::optional<qint64>(centavos));
    }

    void write_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("edited");
        QTest::newRow("zero") << u"ar"_s << qint64(0) << u"0,00"_s << u"0,00"_s;
        QTest::newRow("five centavos") << u"ar"_s << qint64(5) << u"0,05"_s << u"0,05"_s;
        QTest::newRow("hundreds") << u"ar"_s << qint64(99999) << u"999,99"_s << u"999,99"_s;
        QTest::newRow("thousands") << u"ar"_s << qint64(123456) << u"1.234,56"_s << u"1234,56"_s;
        QTest::newRow("largest") << u"ar"_s << amounts::Maximum << u"999.999.999,00"_s
                                 << u"999999999,00"_s;
        // Totals may exceed the largest amount that can be entered, so writing has to work over
        // the whole qint64 range: 9223372036854775807 centavos end in 758,07.
        QTest::newRow("largest total")
            << u"ar"_s << std::numeric_limits<qint64>::max() << u"92.233.720.368.547.758,07"_s
            << u"92233720368547758,07"_s;
        QTest::newRow("negative") << u"ar"_s << qint64(-123456) << u"-1.234,56"_s << u"-1234,56"_s;
        // The smallest qint64 has no positive counterpart, so code that negates the value before
        // writing its digits would overflow on this row.
        QTest::newRow("smallest") << u"ar"_s << std::numeric_limits<qint64>::min()
                                  << u"-92.233.720.368.547.758,08"_s << u"-92233720368547758,08"_s;
        QTest::newRow("en") << u"en"_s << qint64(123456) << u"1,234.56"_s << u"1234.56"_s;
        QTest::newRow("no grouping")
            << u"sin miles"_s << qint64(123456) << u"1234,56"_s << u"1234,56"_s;
    }
    void write() {
        QFETCH(QString, settings);
        QFETCH(qint64, centavos);
        const NumericSeparators s = separators(settings);
        QTEST(amounts::display(centavos, s), "shown");
        QTEST(amounts::editable(centavos, s), "edited");
        // Only amounts in this range can be read back: the negative rows and the totals above the
        // maximum are written but would be refused by read. Within it, both the grouped and the
        // plain form must return the same centavos.
        if (centavos >= 0 && centavos <= amounts::Maximum) {
            QCOMPARE(amounts::read(amounts::display(centavos, s), s).centavos, centavos);
            QCOMPARE(amounts::read(amounts::editable(centavos, s), s).centavos, centavos);
        }
    }

    void messages_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("other convention")
            << u"1,234.56"_s
            << u"\"1,234.56\" no es un importe: escriba los miles con \".\" y los decimales con "
               u"\",\" (por ejemplo 1.234,56)."_s;
        QTest::newRow("negative") << u"-5"_s << u"El importe no puede ser negativo."_s;
        // With the Argentine settings the comma is the decimal separator, so "1,234" is one unit
        // with three decimals, not one thousand two hundred thirty-four.
        QTest::newRow("decimals") << u"1,234"_s << u"El importe admite solo dos decimales."_s;
        QTest::newRow("largest") << u"1.000.000.000"_s << u"El importe máximo es 999.999.999,00."_s;
    }
    void messages() {
        QFETCH(QString, text);
        const amounts::Reading reading = amounts::read(text, argentine);
        // Guards the next step: the message is built from the failure of this reading, so each row
        // must hold a text that read refuses.
        QVERIFY(!reading.accepted());
        const Message m = amounts::message(text, reading.failure, argentine);
        QTEST(m.text, "message");
        QCOMPARE(m.title, u"Atención"_s);
        QCOMPARE(m.icon, MessageIcon::Exclamation);
    }

    // Keys typed into the field: what it holds while typing, its amount and
    // what it shows once left.
    void typing_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("centavos"); // -1: no amount
        QTest::addColumn<QString>("shown");
        // A typed point stands for the decimal separator, as on a numeric keypad, so groups cannot
        // be typed; they appear when the field is left.
        QTest::newRow("point becomes the decimal comma")
            << u"ar"_s << u"1234.56"_s << u"1234,56"_s << qint64(123456) << u"1.234,56"_s;
        QTest::newRow("comma typed") << u"ar"_s << u"7,5"_s << u"7,5"_s << qint64(750) << u"7,50"_s;
        QTest::newRow("letters refused")
            << u"ar"_s << u"1a2b3"_s << u"123"_s << qint64(12300) << u"123,00"_s;
        QTest::newRow("minus refused") << u"ar"_s << u"-5"_s << u"5"_s << qint64(500) << u"5,00"_s;
        QTest::newRow("plus refused") << u"ar"_s << u"+5"_s << u"5"_s << qint64(500) << u"5,00"_s;
        QTest::newRow("third decimal refused")
            << u"ar"_s << u"12,345"_s << u"12,34"_s << qint64(1234) << u"12,34"_s;
        // The first point becomes the comma, the second is dropped because there is already one,
        // and the 5 then follows as a decimal.
        QTest::newRow("second separator refused")
            << u"ar"_s << u"1..5"_s << u"1,5"_s << qint64(150) << u"1,50"_s;
        QTest::newRow("tenth digit refused") << u"ar"_s << u"1234567890"_s << u"123456789"_s
                                             << qint64(12345678900) << u"123.456.789,00"_s;
        // The check runs at each key: 999999999,0 still equals the maximum, so the 0 stays, while
        // the final 1 would make it one centavo over and is dropped.
        QTest::newRow("over the largest refused")
            << u"ar"_s << u"999999999,01"_s << u"999999999,0"_s << amounts::Maximum
            << u"999.999.999,00"_s;
        QTest::newRow("nothing") << u"ar"_s << u""_s << u""_s << qint64(-1) << u""_s;
        QTest::newRow("en: the point stays")
            << u"en"_s << u"1234.5"_s << u"1234.5"_s << qint64(123450) << u"1,234.50"_s;
    }
    void typing() {
        QFETCH(QString, settings);
        QFETCH(QString, keys);
        QFETCH(qint64, centavos);
        AmountField *field = showField(separators(settings));
        QSignalSpy refused(field, &InputField::entryRefused);
        test::type(field, keys);
        // Compared before the field is left, because leaving rewrites the text: 7,5 becomes 7,50.
        QTEST(field->text(), "typed");
        leave();
        QCOMPARE(field->value(), centavos < 0 ? std::nullopt : std::optional<qint64>(centavos));
        QTEST(field->text(), "shown");
        QCOMPARE(refused.count(), 0); // a keystroke is refused without a word
    }

    // A refused keystroke is dropped alone: typed over the selected amount
    // (as the field is entered) it leaves the amount and its selection, so
    // the next digit replaces the amount; keys that arrive in one event (typed
    // faster than the field takes them) keep all but the refused ones.
    void refusedKeyAloneIsDropped_data() {
        QTest::addColumn<qint64>("centavos");    // -1: an empty field
        QTest::addColumn<QStringList>("events"); // the text of each key event
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected"); // after the last event
        // The minus must leave 12,34 selected; had it cleared the selection, the 5 would be
        // inserted into the old amount instead of replacing it.
        QTest::newRow("minus, then a digit, over the amount")
            << qint64(1234) << QStringList{u"-"_s, u"5"_s} << u"5"_s << QString();
        QTest::newRow("refused letter keeps the selection")
            << qint64(1234) << QStringList{u"a"_s} << u"12,34"_s << u"12,34"_s;
        QTest::newRow("minus and digit in one event")
            << qint64(-1) << QStringList{u"-5"_s} << u"5"_s << QString();
        QTest::newRow("minus and digit in one event, over the amount")
            << qint64(1234) << QStringList{u"-5"_s} << u"5"_s << QString();
        QTest::newRow("letter between digits in one event")
            << qint64(-1) << QStringList{u"1a2"_s} << u"12"_s << QString();
        QTest::newRow("point in one event")
            << qint64(-1) << QStringList{u"1.5"_s} << u"1,5"_s << QString();
        // Filtering goes character by character within the event: 1, the comma, 2 and 3 are kept,
        // and only the 4, a third decimal, is dropped.
        QTest::newRow("third decimal in one event")
            << qint64(-1) << QStringList{u"1,234"_s} << u"1,23"_s << QString();
    }
    void refusedKeyAloneIsDropped() {
        QFETCH(qint64, centavos);
        QFETCH(QStringList, events);
        AmountField *field = showField();
        // The amount is set before the focus arrives, since entering the field is what selects its
        // content for the first event to type over.
        field->setValue(centavos < 0 ? std::nullopt : std::optional<qint64>(centavos));
        QSignalSpy refused(field, &InputField::entryRefused);
        field->setFocus();
        for (const QString &text : events)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text, Qt::NoModifier);
        QTEST(field->text(), "typed");
        QTEST(field->selectedText(), "selected");
        QCOMPARE(refused.count(), 0);
    }

    // A pasted text is taken when it is written with the regional
    // separators; anything else is refused with a message and the field
    // keeps what it had.
    void pasting_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<QString>("message");
        // The groups are accepted in the pasted text but removed from the field, which has the
        // focus and so shows the plain form.
        QTest::newRow("regional form")
            << u"1.234,56"_s << u"1234,56"_s << qint64(123456) << QString();
        QTest::newRow("plain") << u"1500"_s << u"1500"_s << qint64(150000) << QString();
        QTest::newRow("copied with a line break")
            << u"1.234,56\n"_s << u"1234,56"_s << qint64(123456) << QString();
        QTest::newRow("other convention")
            << u"1,234.56"_s << u"0,00"_s << qint64(0)
            << u"\"1,234.56\" no es un importe: escriba los miles con \".\" y los decimales con "
               u"\",\" (por ejemplo 1.234,56)."_s;
        // Unlike a typed point, a pasted one is not turned into a comma: the text must already
        // follow the regional form, and 0,00 stays in the field.
        QTest::newRow("point as decimal")
            << u"1234.56"_s << u"0,00"_s << qint64(0)
            << u"\"1234.56\" no es un importe: escriba los miles con \".\" y los decimales con "
               u"\",\" (por ejemplo 1.234,56)."_s;
        QTest::newRow("negative") << u"-10,00"_s << u"0,00"_s << qint64(0)
                                  << u"El importe no puede ser negativo."_s;
        QTest::newRow("letters")
            << u"diez"_s << u"0,00"_s << qint64(0)
            << u"\"diez\" no es un importe: escriba los miles con \".\" y los decimales con "
               u"\",\" (por ejemplo 1.234,56)."_s;
    }
    void pasting() {
        QFETCH(QString, pasted);
        QFETCH(QString, message);
        AmountField *field = showField();
        // A known amount makes both outcomes visible: an accepted paste replaces 0,00, and a
        // refused one leaves it there.
        field->setValue(0);
        QSignalSpy refused(field, &InputField::entryRefused);
        field->setFocus();
        QCOMPARE(field->selectedText(), field->text()); // typed over as a whole
        test::paste(field, pasted);
        QTEST(field->text(), "typed");
        // Every row ends with an amount in the field, either the pasted one or the earlier 0, so
        // the optional holds a value here.
        QTEST(*field->value(), "centavos");
        if (message.isEmpty()) {
            QCOMPARE(refused.count(), 0);
            return;
        }
        // One paste gives one signal, whose first argument is the message to show. The field
        // itself opens no box, so the test reads the text from the signal.
        QCOMPARE(refused.count(), 1);
        const auto shown = refused.first().first().value<Message>();
        QCOMPARE(shown.text, message);
        QCOMPARE(shown.title, u"Atención"_s);
    }

    // Shown by the pattern without the focus, edited plain with it.
    void focusSwitchesTheForm() {
        AmountField *field = showField();
        field->setValue(12345678);
        QCOMPARE(field->text(), u"123.456,78"_s);
        field->setFocus();
        QCOMPARE(field->text(), u"123456,78"_s);
        QCOMPARE(field->selectedText(), u"123456,78"_s);
        // typeMore does not empty the field first, so getting 5,5 alone proves that the selection
        // made on entry was replaced.
        test::typeMore(field, u"5.5"_s); // replaces the selection
        QCOMPARE(field->text(), u"5,5"_s);
        leave();
        QCOMPARE(field->text(), u"5,50"_s);
        QCOMPARE(field->value(), std::optional<qint64>(550));
        field->setValue(std::nullopt);
        QCOMPARE(field->text(), u""_s);
        QVERIFY(field->isEmpty());

        // Clicked into, it is typed over as well.
        field->setValue(0);
        // A mouse press in a line edit normally places the cursor and clears the selection, so
        // selecting on focus alone would not be enough to pass this.
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(field->selectedText(), u"0,00"_s);
        // keyClicks sends the keys without clearing the field, so 1500 can stand alone only if the
        // first digit replaced 0,00.
        QTest::keyClicks(field, u"1500"_s);
        QCOMPARE(field->text(), u"1500"_s);
    }
};

// Widgets and focus need a QApplication, which this main creates before it runs the slots. The
// include after it is needed because the class with Q_OBJECT is defined in a source file, not in a
// header.
QTEST_MAIN(TstAmountField)
#include "tst_amountfield.moc"
