#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "sheets/import_types.h"

// A message as the terminal may be sent it: the input's control bytes (an Esc would start a
// terminal sequence, a line end would split the message), the C1 controls and bytes that are not
// UTF-8 are written as \xNN.
std::string ShownToTerminal(const std::string& text);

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

// The last line of a refused run: golfers refused and reasons apart (one golfer may have
// several, a file refusal none), or the refusals alone when golfers is 0; held is what GOLF.DAT
// holds still, unless there is none (missing).
std::string RefusedLine(int golfers, size_t refusals, size_t held, bool missing);
