#pragma once

#include "console/console.h"
#include "records/golfer_record.h"
#include "screen_kit/screen_kit.h"

// Prints the record shown by browse or view: the name block, and with All the scores too. The
// answer to the choice is left in LastKey, or the key that let the scores go after it.
void PrintRecord(Console& con, KitState& kit, const GolferRecord& record);

// Waits for any key once the operator has seen the printer finish; no clock is shown. Leaves
// the key, upper-cased, in LastKey and the cursor hidden.
void WaitPrinted(Console& con, KitState& kit);
