#include "Deletion.h"

#include "SectionTree.h"
#include "platform/Messages.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/errores1.h"

#include <QHash>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

struct ChildTable {
    QString table;
    QString keyField;
};

// Child tables in the order an agent's deletion empties them.
const QVector<ChildTable> &childTables() {
    static const QVector<ChildTable> tables = {
        {u"rubroII"_s, u"Nro Agente"_s},
        {u"rubroIII"_s, u"Nro Agente"_s},
        {u"anexo1"_s, u"Nro Agente"_s},
        {u"rubroIV"_s, u"nro_exento"_s},
    };
    return tables;
}

void deleteChildRows(Database &db, const ChildTable &child, const QString &agentNumber) {
    db.execute(u"DELETE FROM "_s + child.table + u" WHERE "_s + schema::quoted(child.keyField) +
                   u" = ?1"_s,
               {agentNumber});
}

void clearFields(Database &db, const QStringList &fields, const QString &agentNumber) {
    QStringList assignments;
    for (const QString &field : fields)
        assignments << schema::quoted(field) + u" = NULL"_s;
    db.execute(u"UPDATE contri SET "_s + assignments.join(u", "_s) + u" WHERE [nro_agente] = ?1"_s,
               {agentNumber});
}

QStringList contriRange(int first, int last) {
    return schema::contriFields().mid(first, last - first + 1);
}

bool agentExists(Database &db, const QString &agentNumber) {
    return db.exists(u"SELECT 1 FROM contri WHERE [nro_agente] = ?1"_s, {agentNumber});
}

void inform(Messages &messages, const QString &text) {
    messages.inform(text, textoBorrado::Titulo, MessageIcon::Exclamation);
}

bool confirm(Messages &messages, const QString &text) {
    return messages.ask(text, textoBorrado::Titulo, MessageIcon::Exclamation);
}

} // namespace

void borrarAgente(Database &db, const QString &agentNumber) {
    Transaction unit(db);
    for (const ChildTable &child : childTables())
        deleteChildRows(db, child, agentNumber);
    db.execute(u"DELETE FROM contri WHERE [nro_agente] = ?1"_s, {agentNumber});
    unit.commit();
}

Borrado borrarSeccion(Database &db, const QString &agentNumber, const QString &nodeText) {
    namespace c = schema::contri;
    // Fields of the sections kept in the agent's contri row, in clearing order.
    static const QHash<QString, QStringList> contriSections = {
        {seccion::DomicilioFiscal,
         {u"ccallef"_s, u"nombre_callef"_s, u"nro_puertaf"_s, u"pisof"_s, u"deptof"_s, u"provf"_s,
          u"localf"_s, u"cpf"_s, u"telef"_s, u"mailf"_s}},
        {seccion::DomicilioEspecial,
         {u"ccallep"_s, u"nombre_callep"_s, u"nro_puertap"_s, u"pisop"_s, u"deptop"_s, u"provp"_s,
          u"locap"_s, u"cpp"_s, u"telep"_s, u"mailp"_s}},
        {seccion::Firmante,
         {u"observaciones"_s, u"apenom_firmante"_s, u"en_caracter_de"_s, u"lugar"_s,
          u"fecha_firma"_s}},
    };
    static const QHash<QString, int> childSections = {
        {seccion::ActIngBrutos, 0},
        {seccion::ActRecaudacion, 1},
        {seccion::Anexo1, 2},
        {seccion::Integrantes, 3},
    };

    if (nodeText == seccion::DatosPrincipales)
        return Borrado::Rechazado;

    QStringList fields;
    if (nodeText == seccion::Persona) {
        const std::optional<Row> row =
            db.queryOne(u"SELECT [tipo_cont] FROM contri WHERE [nro_agente] = ?1"_s, {agentNumber});
        const bool sociedad = row && row->value(0).toString() == u"SOCIEDAD"_s;
        fields =
            sociedad ? contriRange(c::fecha_insc, c::duracion) : contriRange(c::sucesion, c::sexo);
    } else {
        fields = contriSections.value(nodeText);
    }

    Transaction unit(db);
    if (!fields.isEmpty()) {
        clearFields(db, fields, agentNumber);
    } else if (childSections.contains(nodeText)) {
        deleteChildRows(db, childTables()[childSections.value(nodeText)], agentNumber);
    } else {
        return Borrado::Nada;
    }
    unit.commit();
    return Borrado::Vaciado;
}

ResultadoBorrado borrarAgenteSeleccionado(Messages &messages, Database &db, bool hayAgentes,
                                          const QString &agentNumber) {
    if (!hayAgentes) {
        inform(messages, textoBorrado::SinAgentes);
        return ResultadoBorrado::SinAgentes;
    }
    try {
        if (!agentExists(db, agentNumber))
            return ResultadoBorrado::NoEncontrado;
        if (!confirm(messages, textoBorrado::PreguntaAgente))
            return ResultadoBorrado::NoConfirmado;
        borrarAgente(db, agentNumber);
    } catch (const Error &e) {
        ControlarError(messages, e);
        return ResultadoBorrado::Fallo;
    }
    return ResultadoBorrado::Borrado;
}

ResultadoBorrado borrarItemSeleccionado(Messages &messages, Database &db, bool hayAgentes,
                                        const QString &agentNumber, const QString &nodeText) {
    if (nodeText.isEmpty() || nodeText == seccion::Raiz) {
        inform(messages, textoBorrado::SinItem);
        return ResultadoBorrado::SinItem;
    }
    if (!confirm(messages, textoBorrado::PreguntaItem))
        return ResultadoBorrado::NoConfirmado;
    if (!hayAgentes) {
        inform(messages, textoBorrado::SinAgentes);
        return ResultadoBorrado::SinAgentes;
    }
    try {
        if (!agentExists(db, agentNumber))
            return ResultadoBorrado::NoEncontrado;
        switch (borrarSeccion(db, agentNumber, nodeText)) {
        case Borrado::Rechazado:
            inform(messages, textoBorrado::UsarBorrarAgente);
            return ResultadoBorrado::Rechazado;
        case Borrado::Nada:
            return ResultadoBorrado::SinEfecto;
        case Borrado::Vaciado:
            break;
        }
    } catch (const Error &e) {
        ControlarError(messages, e);
        return ResultadoBorrado::Fallo;
    }
    return ResultadoBorrado::Borrado;
}

} // namespace reten
