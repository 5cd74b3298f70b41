#pragma once

// The table definitions are the declaration's own (declaration/Tables.h); the
// repositories of this folder read and write through them.
#include "declaration/Tables.h"
