#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "import/score_sheet.h"

// What golf-import --scores is asked for.
struct ScoresRequest {
  std::string Path;  // the sheet; "-" for standard input
  bool DryRun = false;
  bool Again = false;  // post a sheet whose contents were posted before
  ScoreSheetRules Rules;
};

// Posts a results sheet to GOLF.DAT in the current folder under golf's lock, all or nothing,
// and records it in POSTED.LOG. Returns the exit status as RunImport does.
int PostScoresRun(const ScoresRequest& request, std::istream& in, std::ostream& out,
                  std::ostream& err);
