#pragma once

#include <string>
#include <vector>

#include "sheets/import_types.h"

// What becomes of a golfer of the input whose key name is in GOLF.DAT already.
enum class ExistingGolfer {
  Refuse,   // refused: nothing is written
  Replace,  // the input's golfer takes the record's place and number
  Update,   // only the fields the input gives change; the rounds only when it gives rounds
  Skip,     // left as it is
};

// What becomes of one golfer of the input.
struct GolferOutcome {
  enum class Kind { Added, Replaced, Updated, Unchanged, Skipped, Refused } Result = Kind::Refused;
  long Line = 0;
  std::string Key;       // as stored, without trailing blanks
  int RecordNumber = 0;  // but for Refused: its number in the new GOLF.DAT
  std::string Changes;   // for Replaced and Updated: each field that changes, old → new
};

struct MergeResult {
  std::vector<GolferRecord> Records;  // the new GOLF.DAT
  std::vector<GolferOutcome> Outcomes;
  std::vector<Finding> Refusals;
  std::vector<Finding> Notes;
  int Added = 0;
  int Replaced = 0;
  int Updated = 0;    // Unchanged golfers are not counted here
  int Unchanged = 0;  // updated with nothing that differs
  int Skipped = 0;
};

// The records there before, in their order and with their reserved bytes, then the golfers of
// the input in its order. A golfer whose key is in the file already is dealt with as existing
// says; a replaced or updated record keeps its number and its reserved bytes unless the input
// gives them. Refused golfers of the input are listed as refused.
MergeResult MergeGolfers(const std::vector<GolferRecord>& existing, const ImportSource& source,
                         ExistingGolfer existingGolfer);

// How many golfers the input had refused, by reader or merge.
int RefusedGolfers(const MergeResult& merge);
