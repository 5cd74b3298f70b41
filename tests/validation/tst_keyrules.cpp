/*
 * Checks how Enter and Esc behave in one-line fields, multi-line fields and lists, by sending real
 * key clicks to a small window and then looking at where the focus went. The main test is
 * table-driven: its data function supplies field, key and modifiers along with the expected
 * outcome, and a fresh window is built for each row. Two further tests cover an explicitly set
 * next field, which replaces the one Tab would reach. Every test waits for its window to become
 * active before it relies on the focus.
 */
#include "validation/fields/InputField.h"
#include "validation/fields/KeyRules.h"
#include "validation/fields/MultiLineTextField.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace reten;

// A window with, in field order: a one-line field, a multi-line field (four
// characters at most), a list with Enter-advances and an Esc action, and a
// last field where the focus lands.
class KeysWindow : public QWidget {
  public:
    // The member initialisers have already created the four widgets without a parent; adding them
    // to the layout makes this window their owner. The order in this loop must agree with after(),
    // which spells out the same sequence by hand. The casts give the braced list a single element
    // type, which the range-for needs.
    KeysWindow() {
        auto *layout = new QVBoxLayout(this);
        for (QWidget *w : {static_cast<QWidget *>(line), static_cast<QWidget *>(remarks),
                           static_cast<QWidget *>(list), static_cast<QWidget *>(last)})
            layout->addWidget(w);
        list->addItems({u"NO"_s, u"SI"_s});
        enterAdvances(list);
        // All three Esc routes raise the same counter, so a test can compare one number whichever
        // field got the key.
        onKey(list, Qt::Key_Escape, [this] { ++escapes; });
        connect(line, &InputField::escapePressed, this, [this] { ++escapes; });
        connect(remarks, &MultiLineTextField::escapePressed, this, [this] { ++escapes; });
    }

    QWidget *field(const QString &name) const {
        if (name == u"line")
            return line;
        if (name == u"list")
            return list;
        // Both "multi" and "multiFull" end up here; they differ only in the text the test loads
        // first.
        return remarks;
    }
    // The field Tab leads to from `from`.
    QWidget *after(const QWidget *from) const {
        if (from == line)
            return remarks;
        if (from == remarks)
            return list;
        return last;
    }

    TextField *line = new TextField(30);
    MultiLineTextField *remarks = new MultiLineTextField(4);
    QComboBox *list = new QComboBox;
    TextField *last = new TextField(30);
    int escapes = 0;
};

class TstKeyRules : public QObject {
    Q_OBJECT

  private slots:
    // Each case starts with "ab" in the field having the focus, the caret at
    // the end.
    void enterAndEscape_data() {
        // The columns must keep the order and types that the row lambda below streams, since
        // values are matched to columns by position.
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("advances");
        QTest::addColumn<int>("escapes");
        QTest::addColumn<QString>("text");
        const int none = Qt::NoModifier;
        const int keypad = Qt::KeypadModifier;
        const int shift = Qt::ShiftModifier;
        const int control = Qt::ControlModifier;
        const int enter = Qt::Key_Enter;
        const int ret = Qt::Key_Return;
        const int esc = Qt::Key_Escape;
        const QString ab = u"ab"_s;
        auto row = [](const char *name, const QString &field, bool readOnly, int key, int modifiers,
                      bool advances, int escapes, const QString &text) {
            QTest::newRow(name) << field << readOnly << key << modifiers << advances << escapes
                                << text;
        };
        row("line Return", u"line"_s, false, ret, none, true, 0, ab);
        row("line keypad Enter", u"line"_s, false, enter, keypad, true, 0, ab);
        row("line Shift+Return stays", u"line"_s, false, ret, shift, false, 0, ab);
        row("line Ctrl+Return stays", u"line"_s, false, ret, control, false, 0, ab);
        row("line Esc", u"line"_s, false, esc, none, false, 1, ab);
        row("line Shift+Esc", u"line"_s, false, esc, shift, false, 1, ab);
        row("line read-only Return", u"line"_s, true, ret, none, true, 0, ab);
        // The break counts as two characters: "ab" plus "\r\n" makes 4, exactly the limit of the
        // field, so it is inserted and the focus still moves on.
        row("multi Return breaks the line", u"multi"_s, false, ret, none, true, 0, u"ab\r\n"_s);
        row("multi keypad Enter", u"multi"_s, false, enter, keypad, true, 0, u"ab\r\n"_s);
        row("multi Ctrl+Return stays", u"multi"_s, false, ret, control, false, 0, ab);
        row("multi Esc", u"multi"_s, false, esc, none, false, 1, ab);
        row("multi Shift+Esc", u"multi"_s, false, esc, shift, false, 1, ab);
        row("multi read-only Return", u"multi"_s, true, ret, none, true, 0, ab);
        // Here 3 + 2 = 5 would exceed the limit of 4, so the text stays "abc", yet the focus
        // advances all the same.
        row("multi full Return", u"multiFull"_s, false, ret, none, true, 0, u"abc"_s);
        row("list Return", u"list"_s, false, ret, none, true, 0, QString());
        row("list keypad Enter", u"list"_s, false, enter, keypad, true, 0, QString());
        row("list Shift+Return stays", u"list"_s, false, ret, shift, false, 0, QString());
        row("list Esc", u"list"_s, false, esc, none, false, 1, QString());
        // Unlike the two text fields, the list reacts to Esc only without Shift, so the counter
        // stays at 0.
        row("list Shift+Esc ignored", u"list"_s, false, esc, shift, false, 0, QString());
    }
    void enterAndEscape() {
        QFETCH(QString, field);
        QFETCH(bool, readOnly);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, advances);
        QFETCH(int, escapes);
        QFETCH(QString, text);
        KeysWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.line->setText(u"ab"_s);
        window.line->setReadOnly(readOnly);
        // Three characters leave no room for the two of a line break.
        window.remarks->setText(field == u"multiFull" ? u"abc"_s : u"ab"_s);
        // The caret has to be at the end so that a line break gives "ab\r\n" and does not land
        // before or inside the text.
        window.remarks->moveCursor(QTextCursor::End);
        window.remarks->setReadOnly(readOnly);
        QWidget *start = window.field(field);
        start->setFocus();
        QCOMPARE(QApplication::focusWidget(), start);

        QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(QFlag(modifiers)));

        QWidget *expected = advances ? window.after(start) : start;
        QCOMPARE(QApplication::focusWidget(), expected);
        QCOMPARE(window.escapes, escapes);
        // A list has no text to compare, so the empty text in its rows is not checked.
        if (start == window.line)
            QCOMPARE(window.line->text(), text);
        else if (start == window.remarks)
            QCOMPARE(window.remarks->text(), text);
    }

    void explicitNextField() {
        KeysWindow window;
        // The target is deliberately not the Tab successor: by default the one-line field leads to
        // remarks and remarks to the list, so landing on last proves that the explicit setting
        // wins.
        window.line->setNextField(window.last);
        window.remarks->setNextField(window.last);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        for (QWidget *start :
             {static_cast<QWidget *>(window.line), static_cast<QWidget *>(window.remarks)}) {
            start->setFocus();
            QTest::keyClick(start, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), window.last);
        }
    }

    // Enter in a list whose explicit next field is gone leaves the focus
    // where it is.
    void listExplicitNextGone() {
        KeysWindow window;
        auto *gone = new TextField(30, &window);
        auto *list = new QComboBox(&window);
        // This list is a separate one from window.list, which already has Enter-advances without
        // an explicit target.
        enterAdvances(list, gone);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        // Shows that the link works while the target exists; otherwise the second half would also
        // pass with a link that never worked.
        QCOMPARE(QApplication::focusWidget(), gone);
        delete gone;
        // The focus had moved to the deleted field, so it is put back on the list before the
        // second Return.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), list);
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
QTEST_MAIN(TstKeyRules)
#include "tst_keyrules.moc"
