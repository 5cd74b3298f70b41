#pragma once

#include <QString>

namespace reten {

// The database password setting. Default "KOVAL"; a changed value lives in
// the operating system's credential store (service "AgentesRetencion", key
// "ClaveBase"), never in a plain-text file. The store is asked for a short
// moment only; without one the default is used. The value is never logged.
QString claveBase();

// Help-line text of the status bar: key "LineaConsultas" of the settings of
// organization "AgentesRetencion", application "reten" (on Linux
// ~/.config/AgentesRetencion/reten.conf).
QString lineaConsultas();

} // namespace reten
