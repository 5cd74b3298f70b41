#pragma once

#include "DdjjCli.h"

namespace reten {

class Clock;

namespace cli {

// `ddjj copia --destino CARPETA [--base RUTA]`: writes a consistent copy of
// the base, with the same key, as CARPETA/RETEN-AAAA-MM-DD.MDB (the date of
// `reloj`) and prints its path.
int copia(const QStringList &args, Contexto &ctx, const Clock &reloj);
// `ddjj restaurar ARCHIVO [--base RUTA]`: replaces the base by the copy
// ARCHIVO, keeping the replaced file as RETEN.MDB.anterior; a file that is
// not a copy of the program's database is refused (exit 6) and nothing changes.
int restaurar(const QStringList &args, Contexto &ctx);
void registrarComandosCopia(Programa &programa, const Clock &reloj);

} // namespace cli
} // namespace reten
