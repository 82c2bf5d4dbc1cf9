#pragma once

#include <string>
#include <vector>

#include "records/golfer_record.h"
#include "sheets/import_types.h"
#include "sheets/score_sheet.h"

// A results sheet posted to the golfers of GOLF.DAT: each row's round added to its golfer as
// golf's Add Scores adds it, the rows of one golfer in the order of the sheet, oldest first.

struct PostedGolfer {
  std::string Key;  // as golf compares it, code page 437
  long Line = 0;    // the golfer's first row
  GolferRecord Before;
  GolferRecord After;
  std::vector<Round> Added;        // in the order added; the last is now round 1
  std::vector<std::string> Dates;  // the date each added round gave the record ("" for none)
};

struct ScorePosting {
  std::vector<GolferRecord> Records;  // the new GOLF.DAT: the old records, in their order
  std::vector<PostedGolfer> Golfers;  // in the order of their first rows
  std::vector<Finding> Refusals;
  int Rounds = 0;
  // Each row's key as PostedKeys gives it, found with the same look-ups.
  std::vector<std::string> Keys;
};

ScorePosting PostScores(std::vector<GolferRecord> records, const ScoreSheet& sheet);

// Each row's key as the posting finds it in the records: the row's own, or the other key of its
// name that matches (the row's own where none or several do).
std::vector<std::string> PostedKeys(const std::vector<GolferRecord>& records,
                                    const ScoreSheet& sheet);

// "BAKER BOB (80, 72) (81, 71)": the golfer's key (UTF-8) and the rounds added, for the log.
std::string PostedRounds(const PostedGolfer& golfer);

// The line said for a golfer, after "sheet:line: ": "BAKER BOB: would add (80, 72): scores to
// date 12 → 13, handicap 11 → 10".
std::string PostingLineFor(const PostedGolfer& golfer, bool dryRun);
