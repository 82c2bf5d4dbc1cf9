#pragma once

#include "console/console.h"
#include "records/golfer_record.h"

// Draws the record on rows 5 to 18 of the work area. Clears nothing and waits for nothing.
void ShowRecordSheet(Console& con, const GolferRecord& record);

// Blanks the places of the total and the handicap, so that the same record drawn again after
// either changed shows no digit left over from a longer number (150 becoming 5 would read "5 0").
void BlankSheetNumbers(Console& con);
