#pragma once

#include "console/console.h"
#include "records/golfer_record.h"
#include "records/key_index.h"

// The purge, once the operator has chosen it: the golfers marked for deletion are appended to
// DELETED.DTA, the others copied in key order into a new GOLF.DAT, which takes the old one's
// place, and the index is rebuilt from it. The progress stands on the work area.
void PurgeMarkedRecords(Console& con, FileTable& files, GolferStore& store, GolferRecord& record);
