#pragma once

#include "store/Backup.h"

#include <QStringList>

#include <optional>

namespace reten {

// The rules of stored data each row of a backup copy meets before a restore
// writes it: every field holds what its column is declared to hold (a text,
// or a whole number; the two Annex I amounts are centavos, not negative and
// at most 999.999.999,00), a text has no control character and no character
// outside Windows-1252, and the owning agent's number has six digits. The
// widths of the entry screens are not checked: a copy the program made is
// always accepted. The problem names the table, the agent (or, when the
// agent number itself is wrong, the row) and the field.
std::optional<QString> checkCopyRow(const CopyTable &table, qint64 row, const Row &values);

// restoreDatabase() with the rules above.
RestoreReport restoreCopy(Database &base, const QString &copy, const QString &password,
                          const BackupHook &hook = {});

// What a restore took and what it left out, one sentence a line:
// "Agentes restaurados: 3.", "Tablas de referencia: las de la copia.",
// "La copia tenía 2 disparadores que no se copiaron.", ...
QStringList restoreLines(const RestoreReport &report);

} // namespace reten
