#include "Deletion.h"

#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "store/AgentRepository.h"
#include "store/ChildRowRepository.h"
#include "store/Database.h"

using namespace Qt::StringLiterals;

namespace reten {

namespace {

void inform(Messages &messages, const QString &text) {
    messages.inform(text, textoBorrado::Titulo, MessageIcon::Exclamation);
}

bool confirm(Messages &messages, const QString &text) {
    return messages.ask(text, textoBorrado::Titulo, MessageIcon::Exclamation);
}

} // namespace

void borrarAgente(Database &db, const QString &agentNumber, const SectionCatalogue &catalogue) {
    AgentRepository(db).remove(agentNumber, catalogue.childTables());
}

Borrado borrarSeccion(Database &db, const QString &agentNumber, const QString &nodeText,
                      const SectionCatalogue &catalogue) {
    const Section *section = catalogue.sectionByCaption(nodeText);
    if (!section)
        return Borrado::Nada;
    if (!section->clearable)
        return Borrado::Rechazado;

    AgentRepository agents(db);
    Transaction unit(db);
    if (section->childTable)
        ChildRowRepository(db, *section->childTable).removeAllFor(agentNumber);
    else
        agents.clearColumns(agentNumber, section->columnsFor(agents.agentType(agentNumber)));
    unit.commit();
    return Borrado::Vaciado;
}

ResultadoBorrado borrarAgenteSeleccionado(Messages &messages, Database &db, bool hayAgentes,
                                          const QString &agentNumber,
                                          const SectionCatalogue &catalogue) {
    if (!hayAgentes) {
        inform(messages, textoBorrado::SinAgentes);
        return ResultadoBorrado::SinAgentes;
    }
    return attemptValue(errorReporter(messages),
                        [&] {
                            if (!AgentRepository(db).exists(agentNumber))
                                return ResultadoBorrado::NoEncontrado;
                            if (!confirm(messages, textoBorrado::PreguntaAgente))
                                return ResultadoBorrado::NoConfirmado;
                            borrarAgente(db, agentNumber, catalogue);
                            return ResultadoBorrado::Borrado;
                        })
        .value_or(ResultadoBorrado::Fallo);
}

ResultadoBorrado borrarItemSeleccionado(Messages &messages, Database &db, bool hayAgentes,
                                        const QString &agentNumber, const QString &nodeText,
                                        const SectionCatalogue &catalogue) {
    if (nodeText.isEmpty() || nodeText == catalogue.rootCaption()) {
        inform(messages, textoBorrado::SinItem);
        return ResultadoBorrado::SinItem;
    }
    if (!confirm(messages, textoBorrado::PreguntaItem))
        return ResultadoBorrado::NoConfirmado;
    if (!hayAgentes) {
        inform(messages, textoBorrado::SinAgentes);
        return ResultadoBorrado::SinAgentes;
    }
    return attemptValue(errorReporter(messages),
                        [&] {
                            if (!AgentRepository(db).exists(agentNumber))
                                return ResultadoBorrado::NoEncontrado;
                            switch (borrarSeccion(db, agentNumber, nodeText, catalogue)) {
                            case Borrado::Rechazado:
                                inform(messages, textoBorrado::UsarBorrarAgente);
                                return ResultadoBorrado::Rechazado;
                            case Borrado::Nada:
                                return ResultadoBorrado::SinEfecto;
                            case Borrado::Vaciado:
                                break;
                            }
                            return ResultadoBorrado::Borrado;
                        })
        .value_or(ResultadoBorrado::Fallo);
}

} // namespace reten
