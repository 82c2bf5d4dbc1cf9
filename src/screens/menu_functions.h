#pragma once

#include "records/golfer_record.h"
#include "screens/shared_state.h"

// The seven functions of the main menu. Each runs its screens and returns to the menu.
void AddRecords(SharedState& state, GolferRecord& RecordBuffer);
void BrowseRecords(SharedState& state, GolferRecord& RecordBuffer);
void ChangeRecords(SharedState& state, GolferRecord& RecordBuffer);
void CorrectScores(SharedState& state, GolferRecord& RecordBuffer);
void PrintAllRecords(SharedState& state, GolferRecord& RecordBuffer);
void ViewRecord(SharedState& state, GolferRecord& RecordBuffer);
void FilterData(SharedState& state, GolferRecord& RecordBuffer);
