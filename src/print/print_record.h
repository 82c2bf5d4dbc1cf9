#pragma once

#include "console/console.h"
#include "records/golfer_record.h"
#include "screen_kit/screen_kit.h"

// Prints the record shown by browse or view: the name block, and with All the scores too.
void PrintRecord(Console& con, KitState& kit, const GolferRecord& record);
