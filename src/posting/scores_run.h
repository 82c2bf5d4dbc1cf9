#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "sheets/score_sheet.h"

// What golf-import --scores is asked for.
struct ScoresRequest {
  std::string Path;  // the sheet; "-" for standard input
  bool DryRun = false;
  bool Again = false;  // post a sheet whose contents were posted before
  ScoreSheetRules Rules;
};

struct CommandLine;

// Posts a results sheet to GOLF.DAT in the current folder under golf's lock, all or nothing,
// and records it in POSTED.LOG. Returns the exit status as RunImport does; line is
// the program's, for a failure to write standard output.
int PostScoresRun(const ScoresRequest& request, const CommandLine& line, std::istream& in,
                  std::ostream& out, std::ostream& err);
