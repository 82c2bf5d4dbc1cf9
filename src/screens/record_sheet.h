#pragma once

#include "console/console.h"
#include "records/golfer_record.h"

// Draws the record on rows 5 to 18 of the work area. Clears nothing and waits for nothing.
void ShowRecordSheet(Console& con, const GolferRecord& record);
