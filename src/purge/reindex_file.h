#pragma once

#include "console/console.h"
#include "records/golfer_record.h"
#include "records/key_index.h"

// Opens the data file again after a purge, which sets RecordCount, and rebuilds the key index
// from it, telling the operator on row 16.
void ReindexFile(Console& con, FileTable& files, GolferStore& store, GolferRecord& record);
