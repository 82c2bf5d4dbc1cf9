#pragma once

#include "handicap/work_lists.h"
#include "records/golfer_record.h"

// Sets the record's Handicap from the pairs in the working lists and stores TotalScores limited
// to 20.
void ComputeHandicap(WorkLists& lists, GolferRecord& record);
