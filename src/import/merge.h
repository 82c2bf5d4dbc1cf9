#pragma once

#include <string>
#include <vector>

#include "import/import_types.h"

// What becomes of one golfer of the input.
struct GolferOutcome {
  enum class Kind { Added, Replaced, Refused } Result = Kind::Refused;
  long Line = 0;
  std::string Key;       // as stored, without trailing blanks
  int RecordNumber = 0;  // for Added and Replaced: its number in the new GOLF.DAT
};

struct MergeResult {
  std::vector<GolferRecord> Records;  // the new GOLF.DAT
  std::vector<GolferOutcome> Outcomes;
  std::vector<Finding> Refusals;
  int Added = 0;
  int Replaced = 0;
};

// The records there before, in their order and with their reserved bytes, then the golfers of
// the input in its order. A golfer whose key is in the file already is refused, or with replace
// takes that record's place, keeping its record number (and its reserved bytes, unless the
// input gives them). Refused golfers of the input are listed as refused.
MergeResult MergeGolfers(const std::vector<GolferRecord>& existing, const ImportSource& source,
                         bool replace);
