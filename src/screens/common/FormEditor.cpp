/*
 * Carries a screen over the agent's own row from reading to closing. loadAgentRow() fills the
 * bound widgets and hands the row to loaded(); accept() goes through check() and save() before it
 * tells the host and closes. Store access runs under failureReport(), and a failure leaves the
 * screen open. Fields must be bound before the row is loaded.
 */
#include "FormEditor.h"

#include "platform/Messages.h"
#include "store/AgentRepository.h"

#include <QHBoxLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace reten {

bool FormEditor::loadAgentRow() {
    // The outer optional is empty when the read failed, the inner one when the agent has no row.
    const auto row =
        attemptValue(failureReport(), [this] { return AgentRepository(db()).load(agentNumber()); });
    if (!row)
        return true;
    if (!*row) {
        messages().inform(u"No se encontró el Nro. de Agente"_s, u"Atención"_s,
                          MessageIcon::Exclamation);
        // Queued, so the screen closes from the event loop after the caller has returned.
        QMetaObject::invokeMethod(this, &FormEditor::closeEditor, Qt::QueuedConnection);
        return false;
    }
    fields_.load(**row);
    loaded(**row);
    return true;
}

FormButtons FormEditor::addButtonRow(QVBoxLayout *layout, std::initializer_list<FormButton> buttons,
                                     bool enterPresses) {
    // By FormButton::Purpose.
    static constexpr QStyle::StandardPixmap icons[] = {QStyle::SP_DialogApplyButton,
                                                       QStyle::SP_ArrowBack, QStyle::SP_TrashIcon};
    // Captions, icons and button pointers are indexed by Purpose and must keep its order.
    static constexpr const char16_t *captions[] = {u"&Aceptar", u"&Volver", u"&Borrar"};
    FormButtons made;
    QPushButton **const madeByPurpose[] = {&made.acceptButton, &made.backButton,
                                           &made.deleteButton};
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (const FormButton &b : buttons) {
        auto *button = new QPushButton(style()->standardIcon(icons[b.what]),
                                       QString::fromUtf16(captions[b.what]), this);
        button->setObjectName(indexed(u"Command1"_s, b.index));
        button->setToolTip(b.toolTip);
        button->setAutoDefault(enterPresses);
        row->addWidget(button);
        *madeByPurpose[b.what] = button;
    }
    layout->addSpacing(8);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return made;
}

bool FormEditor::clearColumns(const QVector<int> &columns) {
    if (!attempt(failureReport(), [&] { AgentRepository(db()).clear(agentNumber(), columns); }))
        return false;
    // Only after the store succeeded; after a failure the old values are still there to keep.
    fields_.forgetStored(columns);
    return true;
}

QString FormEditor::save() {
    AgentRepository(db()).update(agentNumber(), fields_.values());
    return agentNumber();
}

bool FormEditor::accept() {
    if (!check())
        return false;
    const std::optional<QString> saved = attemptValue(failureReport(), [this] { return save(); });
    if (!saved) {
        saveFailed();
        return false;
    }
    // save() may return another number than the screen opened with, so it is taken over before the
    // host hears of it.
    setAgentNumber(*saved);
    emit agentSaved(*saved);
    closeEditor();
    return true;
}

} // namespace reten
