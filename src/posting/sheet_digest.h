#pragma once

#include <string>
#include <vector>

#include "records/posting_log.h"
#include "sheets/score_sheet.h"

// What makes two sheets the same competition, or the same sheet.

// keys: each row's key as found in GOLF.DAT (PostedKeys), beside the rows.

// The SHA-256 of the rows as they are posted: each golfer's key found, score, course rating and
// date as stored (from the row, or from --rating and --date), the golfers sorted by key, each
// one's own rows in their order. A sheet re-sorted, saved again by a spreadsheet, with other line
// ends or with a name written another way says the same; next week's sheet with a new date, or
// this one with another rating, does not.
std::string SheetDigest(const std::vector<ScoreRow>& rows, const std::vector<std::string>& keys);

// The golfers of a sheet, each with the rounds the sheet gives them in order, by key.
struct SheetGolfer {
  std::string Key;
  std::vector<LoggedRound> Rows;
};
std::vector<SheetGolfer> SheetGolfers(const std::vector<ScoreRow>& rows,
                                      const std::vector<std::string>& keys);

// Whether a sheet of these golfers looks like a corrected copy of an earlier posting: at least
// half of them have, in that posting, a round of a date their rows give too, or the same scores
// on the same dates (the course ratings aside). Returns how many of the sheet's golfers' rows
// differ from the posting's, or -1 when it is not a copy.
int RowsDifferingFromCopy(const std::vector<SheetGolfer>& sheet,
                          const std::vector<LoggedGolfer>& posted);
