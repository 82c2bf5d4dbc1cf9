#pragma once

#include "console/console.h"
#include "records/golfer_record.h"
#include "records/key_index.h"
#include "screen_kit/screen_kit.h"

// Main-menu option 7: removes the golfers marked for deletion, appending each to DELETED.DTA.
void FilterData(Console& con, FileTable& files, KitState& kit, GolferStore& store,
                GolferRecord& RecordBuffer);
