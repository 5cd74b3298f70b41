/*
 * Defines the declaration's tables, each as a function-local static built on first call. Every
 * call returns the same object, and other code relies on this by comparing tables by address.
 */
#include "Tables.h"

#include "Fields.h"

using namespace Qt::StringLiterals;

namespace reten {

namespace tables {

const TableDefinition &contri() {
    static const TableDefinition t{u"contri"_s, u"nro_agente"_s, schema::contriFields()};
    return t;
}

const TableDefinition &rubroII() {
    static const TableDefinition t{u"rubroII"_s, u"Nro Agente"_s, schema::rubroIIFields()};
    return t;
}

const TableDefinition &rubroIII() {
    static const TableDefinition t{u"rubroIII"_s, u"Nro Agente"_s, schema::rubroIIIFields()};
    return t;
}

// The owning agent's number sits under a different column name here than in the other child
// tables, so callers should go through agentColumn.
const TableDefinition &rubroIV() {
    static const TableDefinition t{u"rubroIV"_s, u"nro_exento"_s, schema::rubroIVFields()};
    return t;
}

const TableDefinition &anexo1() {
    static const TableDefinition t{u"anexo1"_s, u"Nro Agente"_s, schema::anexo1Fields()};
    return t;
}

// The stored pointers stay valid because they refer to statics. This order differs from the
// catalogue's section order.
const QVector<const TableDefinition *> &children() {
    static const QVector<const TableDefinition *> list = {&rubroII(), &rubroIII(), &anexo1(),
                                                          &rubroIV()};
    return list;
}

} // namespace tables

} // namespace reten
