#include "SectionEditor.h"

#include "validation/fields/InputField.h"
#include "validation/fields/KeyRules.h"

#include <QMdiSubWindow>

using namespace Qt::StringLiterals;

namespace reten {

SectionEditor::SectionEditor(const EditorServices &services, QString agentNumber,
                             QWidget *parent)
    : QWidget(parent), services_(services), agentNumber_(std::move(agentNumber)) {
    setAttribute(Qt::WA_DeleteOnClose);
}

void SectionEditor::closeEditor() {
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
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

QString SectionEditor::indexed(const QString &name, int index) {
    return name + u'_' + QString::number(index);
}

} // namespace reten
