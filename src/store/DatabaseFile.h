#pragma once

#include <QString>

namespace reten {

// The agent database's file name, as installed beside the programs.
inline const QString NombreArchivoBase = QStringLiteral("RETEN.MDB");

// The database file in `folder`, its name matched without regard to case
// (reten.mdb counts); empty when there is none.
QString buscarArchivoBase(const QString &folder);

} // namespace reten
