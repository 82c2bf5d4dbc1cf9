#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/import_types.h"

// Whether a sheet is JSON (an array, after a byte-order mark and blanks) rather than CSV.
bool LooksLikeJson(std::string_view text);

// The golfers of a JSON array of objects as golf-export writes it: members KeyName, Date,
// LastName, FirstName, Marked, TotalScores, Handicap, Rounds (an array of objects with Score and
// CourseRating) and Reserved; RecordNumber, RecomputedHandicap and DateISO are read and ignored.
void ReadJsonGolfers(std::string_view text, ImportSource& source);

// The objects of a JSON array, each member as a value under the name it is given, for a sheet
// whose members are read by name (golf-import --scores). What is not an array of objects is
// refused in refusals, and so is an array of more than most objects, read no further. Only the
// members wanted (by name, line and the object's number from 1) are kept; the others are checked
// as JSON and read past.
struct JsonRow {
  long Line = 0;
  std::vector<FieldValue> Members;  // Label is the member's name
};
std::vector<JsonRow> ReadJsonRows(
    std::string_view text, const std::string& name, std::vector<Finding>& refusals, size_t most,
    const std::function<bool(const std::string&, long, size_t)>& wanted);
