#pragma once

#include "console/console.h"
#include "records/golfer_record.h"
#include "records/key_index.h"
#include "screen_kit/screen_kit.h"

// Main-menu option 5: prints one line per golfer in key order; Esc stops it.
void PrintAllRecords(Console& con, FileTable& files, KitState& kit, GolferStore& store,
                     GolferRecord& RecordBuffer);
