#pragma once

#include "platform/ErrorReport.h"
#include "screens/common/LookupDialog.h"

#include <QString>

#include <optional>

class QWidget;

namespace reten {

class Database;

// "Actividades": the modal lookup of the gross-income activities. A grid of
// every row of Actividades in code order, a search box by code ("Text1_0")
// and one by description ("Text1_1", at most 50 characters): typing moves
// the grid to the first activity whose column starts with the text, blanks
// at either end left out, letters in any case. Double click, Enter or the
// assign button hand the current activity back; the close button hands none.
namespace Busca_act {

struct Activity {
    QString code;
    QString description;
};

LookupOptions options();

// Shows the lookup over `parent` and gives the activity chosen; nothing when
// the user closed it or the activities could not be read (reported).
std::optional<Activity> choose(Database &db, const FailureReport &report,
                               QWidget *parent = nullptr);

} // namespace Busca_act
} // namespace reten
