#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/golfer_record.h"
#include "sheets/import_types.h"

// A competition's results sheet for golf-import --scores: CSV with a header row, or a JSON array
// of objects with the same names. Each row is one round of one golfer: KeyName, or LastName and
// FirstName, or one Name ("First Last" or "Last, First"), to make the key as the roster import
// does; Score; CourseRating; and a Date.

// What the command line gives the whole sheet.
struct ScoreSheetRules {
  std::optional<int16_t> Rating;    // for rows without a course rating
  std::string RatingRounded;        // --rating as given, when it had a fraction rounded away
  std::optional<std::string> Date;  // mm-dd-yy, for rows without a date
};

struct ScoreRow {
  long Line = 0;
  // The key as golf compares a typed one (code page 437, letters upper-cased, no trailing
  // blanks); empty when the row names no golfer it can store.
  std::string Key;
  Round Posted;
  std::optional<std::string> Date;  // mm-dd-yy
  bool Refused = false;
};

struct ScoreSheet {
  std::string Name;  // as the messages name it
  std::vector<ScoreRow> Rows;
  std::vector<Finding> Refusals;
  std::vector<Finding> Notes;
  // What the sheet says, row by row (the golfer's key, the score, and the course rating and date
  // it gives itself), as read: the same results saved again by a spreadsheet, with other line
  // ends, quotes, blanks or order of columns, say the same.
  std::string Contents;
};

ScoreSheet ReadScoreSheet(std::string_view text, const std::string& name,
                          const ScoreSheetRules& rules);

// A date as the sheet or --date may write it, mm-dd-yy or YYYY-MM-DD, as golf shows dates
// (mm-dd-yy); nothing, with why in problem, for anything else.
std::optional<std::string> ReadScoreDate(const std::string& text, std::string& problem);
