#include "FormEditor.h"

#include "platform/Messages.h"
#include "store/AgentRepository.h"

#include <QMetaObject>

using namespace Qt::StringLiterals;

namespace reten {

bool FormEditor::loadAgentRow() {
    const auto row =
        attemptValue(failureReport(), [this] { return AgentRepository(db()).load(agentNumber()); });
    if (!row)
        return true;
    if (!*row) {
        messages().inform(u"No se encontró el Nro. de Agente"_s, u"Atención"_s,
                          MessageIcon::Exclamation);
        QMetaObject::invokeMethod(this, &FormEditor::closeEditor, Qt::QueuedConnection);
        return false;
    }
    fields_.load(**row);
    loaded(**row);
    return true;
}

bool FormEditor::clearColumns(const QVector<int> &columns) {
    if (!attempt(failureReport(), [&] { AgentRepository(db()).clear(agentNumber(), columns); }))
        return false;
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
    setAgentNumber(*saved);
    emit agentSaved(*saved);
    closeEditor();
    return true;
}

} // namespace reten
