#pragma once

#include "DdjjCli.h"

namespace reten {

class Clock;

namespace cli {

// `ddjj copia --destino CARPETA [--base RUTA]`: writes a consistent copy of
// the base, with the same key, as CARPETA/RETEN-AAAA-MM-DD.MDB (the date of
// `clock`; RETEN-AAAA-MM-DD-2.MDB and on when that name is taken) and prints
// its path. With `--agente NNNNNN` (CARPETA then is the current folder by
// default) only that agent's rows, as CARPETA/AGENTE-NNNNNN-AAAA-MM-DD.MDB
// (sendAgent()); exit 2 when there is no such agent.
int runCopy(const QStringList &args, Context &ctx, const Clock &clock);
// `ddjj restaurar ARCHIVO [--base RUTA]`: replaces the base's agents by the
// rows of the copy ARCHIVO (restoreCopy()), keeping the replaced contents
// as RETEN.MDB.anterior, and prints what it took and left out. Refused (exit
// 6, nothing changes) while the program or another restore holds the base's
// lock, and for a file that is no copy of the program's database or holds a
// row the program would not store.
int runRestore(const QStringList &args, Context &ctx);
// `ddjj incorporar ARCHIVO [--base RUTA] [--reemplazar]`: adds the agent of
// the file ARCHIVO (written by `copia --agente`) to the base; an agent number
// already there is replaced only with --reemplazar (else exit 4, nothing
// changes), and the agent as it was is kept beside the base. Refused (exit 6)
// as `restaurar` is: while the program holds the base's lock, and for a file
// that is not exactly one agent as the program writes it.
int runIncorporate(const QStringList &args, Context &ctx, const Clock &clock);
void registerCopyCommands(Program &program, const Clock &clock);
// Every command but `imprimir`, which the program lists and its print module
// runs.
void registerCommands(Program &program, const Clock &clock);

} // namespace cli
} // namespace reten
