/*
 * Turns Enter, Esc or a chosen key into a focus move or a callback, by two routes. A field with
 * its own keyPressEvent() passes the event to handleEnterEscape(); for other widgets
 * enterAdvances() and onKey() hang an event filter on them. Both routes test Enter with
 * isEnterPress() and move the focus with advanceFocus().
 */
#include "KeyRules.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace reten {

namespace {

bool isEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// No modifier but the keypad's, which the keypad's keys carry.
bool unmodified(const QKeyEvent *event) { return !(event->modifiers() & ~Qt::KeypadModifier); }

// Child of the widget it watches, so the filter and its action are destroyed with the widget and
// the caller keeps no handle.
class KeyAction : public QObject {
  public:
    KeyAction(QWidget *widget, int key, std::function<void()> action)
        : QObject(widget), key_(key), action_(std::move(action)) {
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *keyEvent = static_cast<const QKeyEvent *>(event);
        // Return or keypad Enter as `key_` stands for both keys; any other key must match exactly.
        const bool match = isEnterKey(key_) ? isEnterPress(keyEvent)
                                            : keyEvent->key() == key_ && unmodified(keyEvent);
        if (!match)
            return false;
        action_();
        return true;
    }

  private:
    int key_;
    std::function<void()> action_;
};

} // namespace

void advanceFocus(QWidget *from, QWidget *next) {
    if (next) {
        next->setFocus(Qt::TabFocusReason);
        return;
    }
    // The window's own Tab handling decides the next field, so the order is
    // the Tab order whatever kind of widget `from` is.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // A widget that takes no focus hands the Tab to its nearest ancestor that does, or at the
    // latest to the window.
    QWidget *target = from;
    while (target && !target->isWindow() && target->focusPolicy() == Qt::NoFocus)
        target = target->parentWidget();
    if (target) {
        // QWidget::event() turns a Tab into focusNextPrevChild(true).
        QCoreApplication::sendEvent(target, &tab);
    }
}

bool isEnterPress(const QKeyEvent *event) { return isEnterKey(event->key()) && unmodified(event); }

bool handleEnterEscape(QWidget *field, QKeyEvent *event, QWidget *next,
                       const std::function<void()> &onEscape,
                       const std::function<void()> &onEnter) {
    if (isEnterPress(event)) {
        event->accept();
        // Runs while the field still has the focus; advanceFocus() comes after it.
        if (onEnter)
            onEnter();
        advanceFocus(field, next);
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        onEscape();
        return true;
    }
    return false;
}

void enterAdvances(QWidget *widget, QWidget *next) {
    // The pointer turns null when the next widget is destroyed. `hasNext` tells that apart from
    // "none given": Enter then does nothing instead of falling back to the Tab order.
    QPointer<QWidget> explicitNext(next);
    const bool hasNext = next != nullptr;
    new KeyAction(widget, Qt::Key_Return, [widget, explicitNext, hasNext] {
        if (hasNext && !explicitNext)
            return;
        advanceFocus(widget, explicitNext);
    });
}

void onKey(QWidget *widget, int key, std::function<void()> action) {
    new KeyAction(widget, key, std::move(action));
}

} // namespace reten
