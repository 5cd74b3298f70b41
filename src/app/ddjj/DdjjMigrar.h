#pragma once

#include "app/ddjj/DdjjCli.h"

namespace reten::cli {

// `ddjj migrar --a DIRECCION [--base RUTA]`: copies every row of the base
// (a file) into the empty database of a server, in one transaction, and
// checks every table's row count and every agent's DDJJ.TXT on both sides
// before it commits. Exit 0 with the counts written; 2 for bad arguments or a
// password that could not be had; 6 when anything failed or differed
// (nothing is left on the server then).
int migrar(const QStringList &args, Context &ctx);
void registerMigrationCommand(Program &program);

} // namespace reten::cli
