#pragma once

#include "records/data_swap.h"
#include "roster/merge.h"
#include "sheets/findings_report.h"
#include "sheets/import_types.h"

// The findings of a roster import or a restore and, on a dry run, what becomes of each golfer.
void Describe(ImportReport& report, const ImportSource& source, const MergeResult& merge,
              const DataRead& data, bool dryRun, bool deleted);

// After a real run: one line a golfer whose record was replaced or updated, saying what changed.
void DescribeChanges(ImportReport& report, const ImportSource& source, const MergeResult& merge);
