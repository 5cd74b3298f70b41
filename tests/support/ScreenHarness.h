#pragma once

#include "support/RecordingMessages.h"

#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <source_location>

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QDialog;
class QModelIndex;
class QObject;
class QWidget;

// Driving a screen as the user does: finding its widgets by object name,
// typing, choosing, clicking, pressing keys, and checking the messages it
// shows through a RecordingMessages.
namespace reten::test {

// The descendant of `root` named `name` that is a `type`. A missing widget
// (or one of another type) aborts the test program with both names: the
// screen cannot be driven further.
QObject *findObject(const QObject *root, const QString &name, const QMetaObject &type);

template <typename T = QWidget> T *find(const QObject *root, const QString &name) {
    return static_cast<T *>(findObject(root, name, T::staticMetaObject));
}
template <typename T = QWidget> T *find(const QObject *root, const char *name) {
    return find<T>(root, QString::fromUtf8(name));
}

// Focuses the field, empties it and types `text` key by key (any letters,
// not only ASCII).
void type(QWidget *field, const QString &text);
// Types `text` key by key where the field's cursor is, keeping its content.
void typeMore(QWidget *field, const QString &text);
// Puts `text` on the clipboard and pastes it where the field's cursor is
// with the platform's paste keys (Ctrl+V), as a user pastes.
void paste(QWidget *field, const QString &text);
// Chooses the item shown as `text` through the list's popup, as a user picks
// it with the keyboard; a missing item aborts the test program.
void choose(QComboBox *list, const QString &text);
void click(QAbstractButton *button);
// Clicks (double-clicks) the cell of `row` in `column` of a grid or list,
// scrolled into view first.
void clickRow(QAbstractItemView *view, int row, int column = 0);
void doubleClickRow(QAbstractItemView *view, int row, int column = 0);
// The same for any item of the view, a tree's nested nodes included.
void clickItem(QAbstractItemView *view, const QModelIndex &index);
void doubleClickItem(QAbstractItemView *view, const QModelIndex &index);
// Focuses the widget and presses `key` in it.
void press(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Delivers the queued events, deferred deletions included.
void settle();

// From now on each message of `messages` takes the user's input as the real
// modal box does: while it shows, the input events already waiting for the
// program's windows (posted to them, as the system queues them) are
// delivered, blocked from the screen behind it, and then `typedMeanwhile`
// is typed into the box, a key event per character ("\r" is Enter): what the
// user types before taking the box in.
void holdInputWhileShown(RecordingMessages &messages, const QString &typedMeanwhile = {});

// Takes the oldest message not yet taken from `messages` and compares it
// with the expected one; on a difference the test fails at the caller's line
// showing both. False when the test failed.
bool takeMessage(RecordingMessages &messages, const Message &expected, MessageButtons buttons,
                 const std::source_location &where);
// Fails when a message is left that no expectation took.
bool takeNoMessage(RecordingMessages &messages, const std::source_location &where);

// The next message shown, with its text, title and icon, an OK box.
#define EXPECT_MESSAGE(messages, text, title, icon)                                                \
    do {                                                                                           \
        if (!::reten::test::takeMessage(messages, ::reten::Message{text, title, icon},             \
                                        ::reten::MessageButtons::Ok,                               \
                                        std::source_location::current()))                          \
            return;                                                                                \
    } while (false)
// The next message shown is a Yes/No question; answer it beforehand with
// messages.answerNext(MessageAnswer::Yes) (unanswered questions get No).
#define EXPECT_QUESTION(messages, text, title, icon)                                               \
    do {                                                                                           \
        if (!::reten::test::takeMessage(messages, ::reten::Message{text, title, icon},             \
                                        ::reten::MessageButtons::YesNo,                            \
                                        std::source_location::current()))                          \
            return;                                                                                \
    } while (false)
// The next message shown is an OK/Cancel question (answer with Ok or Cancel).
#define EXPECT_OK_CANCEL(messages, text, title, icon)                                              \
    do {                                                                                           \
        if (!::reten::test::takeMessage(messages, ::reten::Message{text, title, icon},             \
                                        ::reten::MessageButtons::OkCancel,                         \
                                        std::source_location::current()))                          \
            return;                                                                                \
    } while (false)
#define EXPECT_NO_MESSAGE(messages)                                                                \
    do {                                                                                           \
        if (!::reten::test::takeNoMessage(messages, std::source_location::current()))              \
            return;                                                                                \
    } while (false)

// Runs `action` once the next modal dialog is showing: the way to drive a
// dialog that exec() runs. Create it before the call that opens the dialog.
// The action is to close the dialog; should it leave the dialog open, the
// test fails and the dialog is rejected, so that exec() returns instead of
// waiting for ever. Watching stops on destruction.
class OnNextModal {
  public:
    explicit OnNextModal(std::function<void(QDialog *)> action);
    ~OnNextModal();
    OnNextModal(const OnNextModal &) = delete;
    OnNextModal &operator=(const OnNextModal &) = delete;

    bool ran() const { return ran_; }

  private:
    void poll();

    std::function<void(QDialog *)> action_;
    QPointer<QWidget> before_;
    QTimer timer_;
    bool ran_ = false;
};

} // namespace reten::test
