/*
 * Drives a screen as a user would, by sending key and mouse events to its widgets, and checks the
 * messages the recording double collected. A widget, item or cell that cannot be found ends the
 * program through qFatal, while a wrong message is an ordinary test failure, reported at the
 * caller's source location. The helpers for modal boxes act from inside the event processing that
 * the box or dialog keeps running.
 */
#include "ScreenHarness.h"

#include "validation/fields/MaskedField.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace reten::test {

namespace {

// Gives class and object name, as in QPushButton "Command1_0", and accepts null so that it can be
// used in any failure text.
QString describe(const QObject *object) {
    if (!object)
        return u"(none)"_s;
    return QString::fromLatin1(object->metaObject()->className()) + u" \""_s +
           object->objectName() + u'"';
}

QString iconName(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::None:
        return u"None"_s;
    case MessageIcon::Information:
        return u"Information"_s;
    case MessageIcon::Exclamation:
        return u"Exclamation"_s;
    case MessageIcon::Critical:
        return u"Critical"_s;
    case MessageIcon::Question:
        return u"Question"_s;
    }
    // Reached only by a value outside the enumerators.
    return QString();
}

QString buttonsName(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return u"Ok"_s;
    case MessageButtons::YesNo:
        return u"YesNo"_s;
    case MessageButtons::OkCancel:
        return u"OkCancel"_s;
    }
    return QString();
}

bool same(const QString &current, const QString &expected, const char *what,
          const std::source_location &where) {
    const QByteArray currentName = QByteArray("shown ") + what;
    const QByteArray expectedName = QByteArray("expected ") + what;
    // A mismatch is recorded as a failure but does not leave the test function; the caller has to
    // act on the false result.
    return QTest::qCompare(current, expected, currentName.constData(), expectedName.constData(),
                           where.file_name(), int(where.line()));
}

// QTest::keyClicks covers ASCII only; other characters (ñ, á...) are typed
// as a keyboard with those keys types them.
void typeKeys(QWidget *widget, const QString &text) {
    for (const QChar c : text) {
        // Beyond ASCII the key code is the upper-case character: ñ (U+00F1) is sent with key 0xD1,
        // which is Qt::Key_Ntilde, and with "ñ" as its text.
        if (c.unicode() < 128)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
}

} // namespace

// Looks among the descendants of root at any depth, not at root itself. Never returns null, and
// the object returned is of the given type or derived from it.
QObject *findObject(const QObject *root, const QString &name, const QMetaObject &type) {
    if (!root)
        qFatal("find: no root to look for %s \"%s\" in", type.className(), qPrintable(name));
    QObject *found = root->findChild<QObject *>(name);
    if (!found)
        qFatal("find: no widget named \"%s\" in %s", qPrintable(name), qPrintable(describe(root)));
    if (!type.cast(found))
        qFatal("find: %s in %s is not a %s", qPrintable(describe(found)),
               qPrintable(describe(root)), type.className());
    return found;
}

void type(QWidget *field, const QString &text) {
    field->setFocus();
    // Tried first, because the second branch would also accept a masked field that derives from
    // QLineEdit. The old content is cleared directly, without key events; only the new text
    // arrives as typing.
    if (auto *masked = qobject_cast<MaskedField *>(field)) {
        masked->clearValue();
        masked->setCursorPosition(0);
    } else if (auto *line = qobject_cast<QLineEdit *>(field)) {
        line->clear();
    }
    typeKeys(field, text);
}

// Clears nothing, so the keys act on the text, cursor and selection the field already has.
void typeMore(QWidget *field, const QString &text) {
    field->setFocus();
    typeKeys(field, text);
}

void paste(QWidget *field, const QString &text) {
    // Replaces the clipboard's content and leaves the text there afterwards.
    QGuiApplication::clipboard()->setText(text);
    field->setFocus();
    QTest::keySequence(field, QKeySequence::Paste);
}

void choose(QComboBox *list, const QString &text) {
    // The match is exact, including letter case, and takes the first of equal items.
    const int index = list->findText(text);
    if (index < 0)
        qFatal("choose: %s has no item \"%s\"", qPrintable(describe(list)), qPrintable(text));
    list->setFocus();
    // Choosing through the popup makes the list emit its activated signals, as for a user;
    // setCurrentIndex() on the list would not.
    list->showPopup();
    QAbstractItemView *popup = list->view();
    popup->setCurrentIndex(list->model()->index(index, list->modelColumn()));
    QTest::keyClick(popup, Qt::Key_Return);
    // Also trips when a slot run by the choice has moved the list to another item.
    if (list->currentIndex() != index)
        qFatal("choose: %s did not take \"%s\"", qPrintable(describe(list)), qPrintable(text));
}

void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

namespace {
QPoint centreOf(QAbstractItemView *view, const QModelIndex &index) {
    if (!index.isValid() || index.model() != view->model())
        qFatal("click: no such item in %s", qPrintable(describe(view)));
    // Scrolling comes first because visualRect() is in viewport coordinates and changes with it.
    // For the same reason the clicks go to viewport(), not to the view.
    view->scrollTo(index);
    return view->visualRect(index).center();
}
QModelIndex cell(QAbstractItemView *view, int row, int column) {
    // Without a parent index this reaches top-level rows only; nested items go through clickItem()
    // with their own index.
    const QModelIndex index = view->model()->index(row, column);
    if (!index.isValid())
        qFatal("clickRow: %s has no cell %d, %d", qPrintable(describe(view)), row, column);
    return index;
}
} // namespace

void clickRow(QAbstractItemView *view, int row, int column) {
    clickItem(view, cell(view, row, column));
}

void doubleClickRow(QAbstractItemView *view, int row, int column) {
    doubleClickItem(view, cell(view, row, column));
}

void clickItem(QAbstractItemView *view, const QModelIndex &index) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centreOf(view, index));
}

void doubleClickItem(QAbstractItemView *view, const QModelIndex &index) {
    // Worked out once, so both presses land on the same point even if the first click changes the
    // view.
    const QPoint at = centreOf(view, index);
    // As the system delivers it: a click, then the second press as a double
    // click, and its release.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
}

void press(QWidget *widget, int key, Qt::KeyboardModifiers modifiers) {
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key(key), modifiers);
}

// processEvents() does not carry out deleteLater(), so those deletions are forced in between. The
// first pass lets waiting events request them, and the last delivers what the deletions posted.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The hook stays in place for each later message, since RecordingMessages::clear() does not remove
// it. It runs before the message is recorded.
void holdInputWhileShown(RecordingMessages &messages, const QString &typedMeanwhile) {
    messages.whileShown = [typedMeanwhile] {
        // Guarded, because the window may be destroyed while events are processed below.
        const QPointer<QWidget> behind = QApplication::activeWindow();
        QDialog box;
        box.setModal(true);
        box.show();
        QCoreApplication::processEvents();
        for (const QChar c : typedMeanwhile) {
            // The keys are posted to the box's native window, which exists only once the box has
            // been shown, and are delivered while it is still modal. "a\r" posts four events, a
            // press and a release for each character; only the return has a real key code.
            const int key = c == u'\r' ? Qt::Key_Return : Qt::Key_unknown;
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(box.windowHandle(),
                                            new QKeyEvent(type, key, Qt::NoModifier, QString(c)));
        }
        QCoreApplication::processEvents();
        box.hide();
        // Closed, the box gives the window behind it the focus back.
        if (behind) {
            behind->activateWindow();
            if (!QTest::qWaitForWindowActive(behind))
                QTest::qFail("the window behind the box did not become active again", __FILE__,
                             __LINE__);
        }
    };
}

bool takeMessage(RecordingMessages &messages, const Message &expected, MessageButtons buttons,
                 const std::source_location &where) {
    // What the program posted to itself runs first: a message it shows once
    // the input waiting has been delivered is shown by now.
    QCoreApplication::sendPostedEvents();
    if (messages.shown.isEmpty()) {
        const QByteArray text = "no message was shown; expected \"" + expected.text.toUtf8() +
                                "\" (" + expected.title.toUtf8() + ")";
        QTest::qFail(text.constData(), where.file_name(), int(where.line()));
        return false;
    }
    // Takes the oldest message, so a test checks them in the order shown. It is removed even when
    // it does not match, and the comparison stops at the first difference.
    const RecordingMessages::Shown shown = messages.shown.takeFirst();
    return same(shown.text, expected.text, "text", where) &&
           same(shown.title, expected.title, "title", where) &&
           same(iconName(shown.icon), iconName(expected.icon), "icon", where) &&
           same(buttonsName(shown.buttons), buttonsName(buttons), "buttons", where);
}

bool takeNoMessage(RecordingMessages &messages, const std::source_location &where) {
    QCoreApplication::sendPostedEvents();
    if (messages.shown.isEmpty())
        return true;
    // The message stays in the list, unlike in takeMessage().
    const RecordingMessages::Shown &shown = messages.shown.constFirst();
    const QByteArray text =
        "unexpected message \"" + shown.text.toUtf8() + "\" (" + shown.title.toUtf8() + ")";
    QTest::qFail(text.constData(), where.file_name(), int(where.line()));
    return false;
}

// Create it before the call that opens the dialog: that call blocks, and the timer then fires
// inside the dialog's own event loop. A dialog already open at construction is remembered in
// before_ and passed over.
OnNextModal::OnNextModal(std::function<void(QDialog *)> action)
    : action_(std::move(action)), before_(QApplication::activeModalWidget()) {
    timer_.setInterval(0);
    // The connection holds this object's address, so the object must stay where it was
    // constructed.
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
}

OnNextModal::~OnNextModal() { timer_.stop(); }

void OnNextModal::poll() {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || dialog == before_ || !dialog->isVisible())
        return;
    // Stopped before the action, which may itself process events and would otherwise enter poll()
    // again.
    timer_.stop();
    ran_ = true;
    // The action may close and destroy the dialog, so it is tested through the guard afterwards.
    const QPointer<QDialog> guard(dialog);
    action_(dialog);
    if (guard && guard->isVisible()) {
        if (!QTest::currentTestFailed())
            QTest::qFail("the dialog was left open", __FILE__, __LINE__);
        // Closed even after a failure, so that the blocked call returns and the test can finish.
        guard->reject();
    }
}

} // namespace reten::test
