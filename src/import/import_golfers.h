#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "import/import_types.h"
#include "import/merge.h"

// What the arguments of golf-import ask for.
struct ImportRequest {
  bool DryRun = false;
  ExistingGolfer Existing = ExistingGolfer::Refuse;
  bool Deleted = false;
  CellRules Rules;
  std::vector<std::string> Keys;
  std::string Path;
};

// The import itself: reads the input, checks every golfer against GOLF.DAT and, with no refusal,
// writes the new GOLF.DAT under the lock. Returns the exit status as RunImport does.
int ImportGolfers(const ImportRequest& request, std::istream& in, std::ostream& out,
                  std::ostream& err);
