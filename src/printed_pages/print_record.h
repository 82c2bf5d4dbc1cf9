#pragma once

#include "console/console.h"
#include "records/golfer_record.h"
#include "screen_kit/screen_kit.h"

// Prints the record shown by browse or view: the name block, and with All the scores too. A
// cancel leaves the screen empty, a print the title frame with an empty work area; the caller
// puts back its title.
void PrintRecord(Console& con, KitState& kit, const GolferRecord& record);

// Waits for any key once the operator has seen the printer finish; no clock is shown. Returns
// the key, upper-cased, the cursor left hidden.
std::string WaitPrinted(Console& con, KitState& kit);
