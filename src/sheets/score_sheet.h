#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/golfer_record.h"
#include "sheets/import_types.h"
#include "sheets/name_cell.h"
#include "sheets/sheet_cells.h"

// A competition's results sheet for golf-import --scores: CSV with a header row, or a JSON array
// of objects with the same names. Each row is one golfer's rounds: KeyName, or LastName and
// FirstName, or one Name ("First Last" or "Last, First"; Player and the other names scoring apps
// give it), to make the key as the roster import does; Score (Gross, Strokes), and Score 2 and
// up for the rounds after the first; CourseRating (CR, Rating), for every round or one; a Date.

// What the command line gives the whole sheet.
struct ScoreSheetRules {
  std::optional<int16_t> Rating;    // for rows without a course rating
  std::string RatingRounded;        // --rating as given, when it had a fraction rounded away
  std::optional<std::string> Date;  // mm-dd-yy, for rows without a date
  // How a date such as 01/12/2026 is read; without it, as the rest of its column shows.
  DateOrder Dates = DateOrder::Unknown;
};

struct ScoreRow {
  long Line = 0;
  // The key as golf compares a typed one (code page 437, letters upper-cased, no trailing
  // blanks); empty when the row names no golfer it can store.
  std::string Key;
  // The other keys the name may have been stored by, which the posting tries too: a one-cell
  // name split other ways between first and last name ("Seán Mac Giolla Phádraig"), names
  // longer than golf's fields in full; and the name as given (UTF-8) for messages.
  std::vector<std::string> OtherKeys;
  std::string Given;
  // A row that names its golfer by name, not by a KeyName cell: every last and first name (code
  // page 437) the name may have been stored by, which the posting compares with the golfers'
  // stored names, so that two golfers of one name are never taken for each other.
  std::vector<NameParts> Names;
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
  // it gives itself), as read, in the order of its rows: what a POSTED.LOG line of the old form
  // names a sheet by (a posting names it by SheetDigest now).
  std::string Contents;
};

ScoreSheet ReadScoreSheet(std::string_view text, const std::string& name,
                          const ScoreSheetRules& rules);

// A date as the sheet or --date may write it (golf's mm-dd-yy, YYYY-MM-DD with or without a time,
// 13/03/2027, as the roster import reads a date cell), as golf shows dates (mm-dd-yy); nothing,
// with why in problem, for anything else.
std::optional<std::string> ReadScoreDate(const std::string& text, DateOrder order,
                                         std::string& problem);
