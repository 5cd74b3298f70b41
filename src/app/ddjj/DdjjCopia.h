#pragma once

#include "DdjjCli.h"

namespace reten {

class Clock;

namespace cli {

// `ddjj copia --destino CARPETA [--base RUTA]`: writes a consistent copy of
// the base, with the same key, as CARPETA/RETEN-AAAA-MM-DD.MDB (the date of
// `clock`; RETEN-AAAA-MM-DD-2.MDB and on when that name is taken) and prints
// its path.
int runCopy(const QStringList &args, Context &ctx, const Clock &clock);
// `ddjj restaurar ARCHIVO [--base RUTA]`: replaces the base's agents by the
// rows of the copy ARCHIVO (restoreCopy()), keeping the replaced contents
// as RETEN.MDB.anterior, and prints what it took and left out. Refused (exit
// 6, nothing changes) while the program or another restore holds the base's
// lock, and for a file that is no copy of the program's database or holds a
// row the program would not store.
int runRestore(const QStringList &args, Context &ctx);
void registerCopyCommands(Program &program, const Clock &clock);

} // namespace cli
} // namespace reten
