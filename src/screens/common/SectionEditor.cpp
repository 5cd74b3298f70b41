#include "SectionEditor.h"

#include "platform/Messages.h"
#include "platform/RegionalSettings.h"
#include "validation/fields/InputField.h"
#include "validation/fields/KeyRules.h"
#include "validation/fields/MaskedField.h"
#include "validation/fields/MultiLineTextField.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>

#include <utility>

using namespace Qt::StringLiterals;

namespace reten {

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

const RegionalSettings &SectionEditor::regional() const {
    static const FixedRegionalSettings argentinas;
    return services_.regional ? *services_.regional : argentinas;
}

FailureReport SectionEditor::controlarError() const {
    return reten::controlarError(services_.messages);
}

FailureReport SectionEditor::errorNumerado() const {
    return reten::errorNumerado(services_.messages);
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
    if (entryRefusals_.contains(message))
        return;
    entryRefusals_.append(message);
    if (entryRefusals_.size() == 1)
        QMetaObject::invokeMethod(this, &SectionEditor::showEntryRefusals, Qt::QueuedConnection);
}

void SectionEditor::showEntryRefusals() {
    const QList<Message> refusals = std::exchange(entryRefusals_, {});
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
