#pragma once

#include <string>

#include "records/golfer_record.h"

// What golf-import says of a golfer it stores: the record as it will stand, and what changes in
// a record already there.

// The rounds a record holds: up to the last round that is not 0 and 0.
int RoundsHeld(const GolferRecord& record);

// "2 rounds, 2 scores to date, handicap 17, date 12-01-26", and ", marked for deletion".
std::string StoredSummary(const GolferRecord& record);

// Each field that differs, old → new, in the record's order ("first name \"Tom\" →
// \"Thomas\", 12 rounds dropped"); empty when nothing does.
std::string Changes(const GolferRecord& before, const GolferRecord& after);
