#pragma once

#include <cstddef>

#include "roster/merge.h"
#include "sheets/findings_report.h"
#include "sheets/import_types.h"

// The findings of a roster import or a restore and, on a dry run, what becomes of each golfer;
// tailBytes: the partial record GOLF.DAT ends in.
void Describe(ImportReport& report, const ImportSource& source, const MergeResult& merge,
              size_t tailBytes, bool dryRun, bool deleted);

// After a real run: one line a golfer whose record was replaced or updated, saying what changed.
void DescribeChanges(ImportReport& report, const ImportSource& source, const MergeResult& merge);
