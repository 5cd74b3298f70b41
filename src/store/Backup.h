#pragma once

#include <QDate>
#include <QString>

namespace reten {

class Database;

// The name of the copy of the agent database made on `dia`:
// RETEN-2026-12-15.MDB.
QString nombreDeCopia(const QDate &dia);

// Writes a consistent copy of the open database `origen` as `destino`,
// encrypted with `clave` (the key `origen` was opened with), through the
// engine's online backup: the copy is one state of the file even while other
// connections write it. The file appears only when the copy is complete, and
// replaces one already there. Throws Error.
void copiarBase(Database &origen, const QString &destino, const QString &clave);

// Replaces the contents of the open database `base` by those of the copy
// `copia`, which must open with `clave` and hold the program's tables
// (Error 3049 otherwise, or 3029 for another key, and nothing changes).
// Beforehand the replaced contents are copied to archivoAnterior(path of
// `base`). The connection stays open and valid: its statements must be
// reset (no read under way). The replacement is one transaction: whole or
// not at all. Throws Error.
void restaurarBase(Database &base, const QString &copia, const QString &clave);

// The name the replaced file keeps: RETEN.MDB.anterior.
QString archivoAnterior(const QString &base);

} // namespace reten
