#pragma once

#include "Database.h"

#include <QString>
#include <memory>

namespace reten {

// Program-wide state, alive for the whole run. The connection is the only
// shared database object: screens read and write through it with their own
// queries instead of sharing cursors.
struct Variables {
    QString RutaAplicacion;              // application directory, no trailing separator
    QString AgenteActual;                // agent being modified in FrmContri; empty when adding
    QString FormularioLlamador;          // lower-case name of the screen that started a lookup
    QString ModoProceso = QStringLiteral("LISTOTODO");
    std::unique_ptr<Database> BaseDatos; // the one connection on RETEN.MDB
    QString BaseAbierta;                 // "SI" once BaseDatos is open
    int TotalHojas = 0;                  // Rubro V pages of the declaration being printed
};

namespace ModoProcesoValor {
inline const QString ListoTodo = QStringLiteral("LISTOTODO");
inline const QString ListoDdjj = QStringLiteral("LISTODDJJ");
inline const QString ArmoDkt = QStringLiteral("ARMODKT");
} // namespace ModoProcesoValor

} // namespace reten
