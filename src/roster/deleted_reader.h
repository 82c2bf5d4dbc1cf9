#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sheets/import_types.h"

// The golfers to restore: those whose key matches one of keys (as golf matches a typed key), or
// every golfer when keys is empty; a golfer purged more than once comes back from its last line.
// Restored golfers are unmarked, their count of scores the rounds the line holds.
void ReadDeletedGolfers(std::string_view text, const std::vector<std::string>& keys,
                        ImportSource& source);
