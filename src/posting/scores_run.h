#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "sheets/score_sheet.h"

// What golf-import --scores, --unpost and --postings are asked for.
struct ScoresRequest {
  enum class Job { Post, TakeBack, Replace, List } Does = Job::Post;
  std::string Path;       // the sheet (--scores or --unpost); "-" for standard input
  std::string InsteadOf;  // Replace: the sheet whose posting it takes the place of
  bool DryRun = false;
  bool Again = false;  // post a sheet whose contents were posted before
  ScoreSheetRules Rules;
};

struct CommandLine;

// Posts a results sheet to GOLF.DAT in the current folder under golf's lock, takes a posting
// back, or both at once, all or nothing, and records it in POSTED.LOG; or lists the postings.
// Returns the exit status as RunImport does; line is the program's, for a failure to write
// standard output.
int PostScoresRun(const ScoresRequest& request, const CommandLine& line, std::istream& in,
                  std::ostream& out, std::ostream& err);
