#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "import/data_swap.h"
#include "import/import_types.h"
#include "import/merge.h"

// What a run of golf-import says: its findings and, on a dry run, one line a golfer, in the order
// of the input.
struct ImportReport {
  struct Entry {
    long Line;
    bool ToOut;
    std::string Text;
  };
  std::vector<Entry> Entries;

  void Finding(const ::Finding& f, bool note);
  void Print(std::ostream& out, std::ostream& err);
};

void Describe(ImportReport& report, const ImportSource& source, const MergeResult& merge,
              const DataRead& data, bool dryRun, bool deleted);

// After a real run: one line a golfer whose record was replaced or updated, saying what changed.
void DescribeChanges(ImportReport& report, const ImportSource& source, const MergeResult& merge);
