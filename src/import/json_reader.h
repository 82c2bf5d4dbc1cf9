#pragma once

#include <string_view>

#include "import/import_types.h"

// The golfers of a JSON array of objects as golf-export writes it: members KeyName, Date,
// LastName, FirstName, Marked, TotalScores, Handicap, Rounds (an array of objects with Score and
// CourseRating) and Reserved; RecordNumber, RecomputedHandicap and DateISO are read and ignored.
void ReadJsonGolfers(std::string_view text, ImportSource& source);
