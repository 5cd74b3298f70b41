#pragma once

#include "store/Database.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace reten {

// The agent list as a spreadsheet opens it in an Argentine locale: CSV with
// ";" between fields (the comma is the decimal separator there), UTF-8 with
// a byte order mark and CR LF line ends. One header line, then one line per agent in agent-number
// order: number, name and CUIT as the grid shows them ("01111-6", "30-70000000-8"), "listo" or
// "incompleto" (the readiness check of `ddjj listar`), and the other columns the grid shows, in
// table order.

// The contri fields of the list: number, name and CUIT, then the other
// fields among `gridFields` (the grid's visible columns by field name, as
// kept in the settings), in table order.
QList<int> agentListFields(const QStringList &gridFields);

// `value` as one CSV field: in double quotes, each quote doubled, when it
// holds ";", a quote, a line feed or a carriage return; as it is otherwise.
QString csvField(const QString &value);

// Hands the list, a piece of text at a time, to `write`, which writes it in
// UTF-8; the first piece begins with the byte order mark (U+FEFF). One pass
// over the agents; nothing is held between them.
void writeAgentListCsv(Database &db, const QStringList &gridFields,
                       const std::function<void(const QString &)> &write);

// Writes the list to the file `path`, whole or not at all: a temporary in
// the same folder renamed into place when complete (a replaced file keeps
// its mode). Throws Error.
void saveAgentListCsv(Database &db, const QStringList &gridFields, const QString &path);

} // namespace reten
