#pragma once

#include "handicap/work_lists.h"
#include "records/golfer_record.h"

// The screens' road to HandicapOfRounds: sets the record's Handicap from the pairs in the working
// lists, stores TotalScores limited to 20 and leaves the differentials taken in DiffList.
void ComputeHandicap(WorkLists& lists, GolferRecord& record);
