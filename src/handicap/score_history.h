#pragma once

#include "handicap/work_lists.h"
#include "records/golfer_record.h"

// The record's twenty pairs and the working lists, positions 1 to 20; 21 to 30 are never copied.
void LoadPairs(WorkLists& lists, const GolferRecord& record);
void StorePairs(const WorkLists& lists, GolferRecord& record);

// Adds a new most recent pair to a record whose pairs the lists hold: the older pairs move one
// position down and the oldest (position 20) is dropped, the count goes up by one with no limit
// of 20, and the handicap is computed afresh. The lists and the record then hold the same pairs.
void PushScore(WorkLists& lists, GolferRecord& record, Round newPair);

// The same rule for a record alone, as golf-import posts a round: its pairs are taken into
// working lists of their own first.
void AddRound(GolferRecord& record, Round newPair);
