#pragma once

#include "purge/purge_marked_records.h"
#include "records/golfer_record.h"
#include "records/key_index.h"

// Opens the data file again after a purge, which sets RecordCount, and rebuilds the key index
// from it, reporting Indexing before the build and Indexed after it.
void ReindexFile(FileTable& files, GolferStore& store, GolferRecord& record,
                 const PurgeReport& report);
