#pragma once

#include <QString>

namespace reten {

// The database password setting. Default "KOVAL"; a changed value lives in
// the operating system's credential store, never in a plain-text file.
QString claveBase();

// Help-line text of the status bar (an ordinary setting).
QString lineaConsultas();

} // namespace reten
