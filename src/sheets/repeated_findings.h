#pragma once

#include <vector>

#include "sheets/import_types.h"

// One message for one cause: findings of a sheet that say the same of the same column on many
// rows are said once, with how many rows and the first of their lines; said of one row more
// than once (each round of a row), once.
void SayOnce(std::vector<Finding>& findings);
