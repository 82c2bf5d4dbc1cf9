#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/import_types.h"

// The lines the purge appends to DELETED.DTA: 46 items, the key, date, last and first name and
// mark between double quotes with nothing escaped, then the handicap and the twenty rounds.
struct DeletedLine {
  enum class Form { Whole, Ambiguous, Broken } Shape = Form::Broken;
  std::vector<std::string> Texts;  // items 1 to 5, code-page-437 bytes as written
  std::vector<int16_t> Numbers;    // items 6 to 46
  std::string Why;                 // for a line that is not whole
};

// One line without its line end. A text holding "\",\"" makes the items impossible to tell
// apart: such a line is Ambiguous, never guessed at.
DeletedLine ReadDeletedLine(std::string_view line);

// The golfers to restore: those whose key matches one of keys (as golf matches a typed key), or
// every golfer when keys is empty; a golfer purged more than once comes back from its last line.
// Restored golfers are unmarked, their count of scores the rounds the line holds.
void ReadDeletedGolfers(std::string_view text, const std::vector<std::string>& keys,
                        ImportSource& source);
