#include "Settings.h"

using namespace Qt::StringLiterals;

namespace reten {

QString claveBase() { return u"KOVAL"_s; }

QString lineaConsultas() { return QString(); }

} // namespace reten
