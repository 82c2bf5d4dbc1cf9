#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "roster/merge.h"
#include "sheets/import_types.h"

// What the arguments of golf-import ask for.
struct ImportRequest {
  bool DryRun = false;
  ExistingGolfer Existing = ExistingGolfer::Refuse;
  bool Deleted = false;
  CellRules Rules;
  std::vector<std::string> Keys;
  std::string Path;
};

struct CommandLine;

// The import itself: reads the input, checks every golfer against GOLF.DAT and, with no refusal,
// writes the new GOLF.DAT under the lock. Returns the exit status as RunImport does; line is
// the program's, for a failure to write standard output.
int ImportGolfers(const ImportRequest& request, const CommandLine& line, std::istream& in,
                  std::ostream& out, std::ostream& err);

// The roster import and the restore as a job: the golfers of the sheet (or of DELETED.DTA) merged
// with GOLF.DAT's records as existing says; no file, lock or stream.
MergeResult ImportRoster(const std::vector<GolferRecord>& records, const ImportSource& source,
                         ExistingGolfer existing);
