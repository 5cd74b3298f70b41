#include "SectionEditor.h"

#include "platform/Messages.h"
#include "platform/RegionalSettings.h"
#include "validation/fields/InputField.h"
#include "validation/fields/KeyRules.h"
#include "validation/fields/MaskedField.h"
#include "validation/fields/MultiLineTextField.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

// Whether a key press types a character (a blank included): text, and no
// Ctrl, Alt or Meta. Enter, Esc, Tab and Backspace type none.
bool typesCharacter(const QKeyEvent *key) {
    if (key->text().isEmpty() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QString text = key->text();
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.isPrint() || c.isSurrogate(); });
}

// While a refusal's box shows, the characters the user types go on to the
// field that refused: typed right after the refused one, they were meant
// for the field, not for a box the user has not yet taken in. The keys that
// answer the box (Enter, Esc) stay with it.
class TypingGoesOn : public QObject {
  public:
    explicit TypingGoesOn(QWidget *field) : field_(field) {
        if (field_)
            QCoreApplication::instance()->installEventFilter(this);
    }
    ~TypingGoesOn() override { QCoreApplication::instance()->removeEventFilter(this); }
    TypingGoesOn(const TypingGoesOn &) = delete;
    TypingGoesOn &operator=(const TypingGoesOn &) = delete;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (!field_ || watched == field_ ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (!typesCharacter(key))
            return false;
        if (event->type() == QEvent::KeyPress) {
            QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), key->text(),
                            key->isAutoRepeat(), ushort(key->count()));
            QCoreApplication::sendEvent(field_, &typed);
        }
        return true;
    }

  private:
    QPointer<QWidget> field_;
};

} // namespace

SectionEditor::SectionEditor(const EditorServices &services, QString agentNumber, QWidget *parent)
    : QWidget(parent), services_(services), agentNumber_(std::move(agentNumber)) {
    setAttribute(Qt::WA_DeleteOnClose);
}

void SectionEditor::closeEditor() {
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

const RegionalSettings &SectionEditor::regionalOf(const EditorServices &services) {
    static const FixedRegionalSettings argentine;
    return services.regional ? *services.regional : argentine;
}

FailureReport SectionEditor::errorReporter() const {
    return reten::errorReporter(services_.messages);
}

FailureReport SectionEditor::numberedErrorReporter() const {
    return reten::numberedErrorReporter(services_.messages);
}

void SectionEditor::closeOnEscape(std::initializer_list<QWidget *> widgets) {
    for (QWidget *widget : widgets) {
        if (auto *field = qobject_cast<InputField *>(widget))
            connect(field, &InputField::escapePressed, this, &SectionEditor::closeEditor);
        else
            onKey(widget, Qt::Key_Escape, [this] { closeEditor(); });
    }
}

void SectionEditor::enterMovesOn(std::initializer_list<QWidget *> widgets, QWidget *next) {
    for (QWidget *widget : widgets)
        enterAdvances(widget, next);
}

void SectionEditor::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    for (DateField *field : findChildren<DateField *>())
        connect(field, &DateField::dateRefused, this, &SectionEditor::reportRefusal,
                Qt::UniqueConnection);
    for (InputField *field : findChildren<InputField *>())
        connect(field, &InputField::entryRefused, this, &SectionEditor::reportEntryRefusal,
                Qt::UniqueConnection);
    for (MultiLineTextField *field : findChildren<MultiLineTextField *>())
        connect(field, &MultiLineTextField::entryRefused, this, &SectionEditor::reportEntryRefusal,
                Qt::UniqueConnection);
}

void SectionEditor::reportEntryRefusal(const Message &message) {
    // The refusal comes in the middle of a keystroke. The keys typed after
    // it that the system has already queued are delivered as soon as this one
    // is done, before the posted call below; a box opened here would take
    // them instead of the field.
    refusingField_ = qobject_cast<QWidget *>(sender());
    if (entryRefusals_.contains(message))
        return;
    entryRefusals_.append(message);
    if (entryRefusals_.size() == 1)
        QMetaObject::invokeMethod(this, &SectionEditor::showEntryRefusals, Qt::QueuedConnection);
}

void SectionEditor::showEntryRefusals() {
    const QList<Message> refusals = std::exchange(entryRefusals_, {});
    const TypingGoesOn typing(refusingField_);
    for (const Message &message : refusals)
        reportRefusal(message);
}

void SectionEditor::reportRefusal(const Message &message) {
    if (!isVisible())
        return; // a closing screen: the field reverts without a word
    // Where the focus is going: a button clicked away from the field.
    const QPointer<QAbstractButton> button =
        qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    services_.messages.inform(message);
    // The click is lost behind the box, which received its release: the
    // button it pressed comes back up.
    QMetaObject::invokeMethod(
        this,
        [button] {
            if (button && button->isDown() && QGuiApplication::mouseButtons() == Qt::NoButton)
                button->setDown(false);
        },
        Qt::QueuedConnection);
}

QString SectionEditor::indexed(const QString &name, int index) {
    return name + u'_' + QString::number(index);
}

} // namespace reten
