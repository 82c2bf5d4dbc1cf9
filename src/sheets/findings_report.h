#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "sheets/import_types.h"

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
