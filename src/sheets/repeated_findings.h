#pragma once

#include <string>
#include <vector>

#include "sheets/import_types.h"

// One message for one cause: findings of a sheet that say the same of the same column on many
// rows are said once, with how many rows and the first of their lines; said of one row more
// than once (each round of a row), once.
void SayOnce(std::vector<Finding>& findings);

// "2, 5 and 9", or the first five of many and "and 4 more": the lines of rows said together.
std::string ShownLines(const std::vector<long>& lines);
