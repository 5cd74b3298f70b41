#pragma once

#include "platform/ErrorReport.h"
#include "screens/common/LookupDialog.h"

#include <QString>

#include <optional>

class QWidget;

namespace reten {

class Database;

// "Tabla General de Facultades": the modal lookup of the faculties a company
// member may hold. A grid of every row of facultades in code order, columns
// "Cod." and "Descripción", and a search box by code. Double click, Enter or
// the assign button hand the current faculty's code back; Esc or the close
// button hand nothing back.
namespace facultades {

LookupOptions options();

// Shows the lookup over `parent` and gives the code chosen; nothing when the
// user closed it or the faculties could not be read (reported).
std::optional<QString> choose(Database &db, const FailureReport &report, QWidget *parent = nullptr);

} // namespace facultades
} // namespace reten
