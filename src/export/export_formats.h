#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/file_check.h"
#include "export/html_board.h"
#include "records/golfer_record.h"

// What one run of golf-export carries from the first record to the last: the output, the
// file's name and, at the end, what was read.
struct ExportJob {
  std::ostream* Out = nullptr;
  std::ostream* Err = nullptr;
  std::string Path;
  long long RecordsRead = 0;   // set before End
  size_t TailBytes = 0;        // set before End: a partial record after the last whole one
  bool ByteOrderMark = false;  // --bom
  BoardSettings Board;         // --title, --by and the date the page is made
  FileCheck Check;
  std::vector<BoardGolfer> Held;  // the board sorts its golfers, so it writes them at the end
  bool Enough = false;            // set by a format that reads no further
};

// One output of golf-export: the long option that chooses it, how the usage and the help name
// it, and what it writes before the first record, for each record, and after the last. End gives
// the exit status (0, or 1 where a check found something).
struct ExportFormat {
  const char* Option;         // without its "--"
  std::string_view Synopsis;  // its part of the usage line
  std::string_view Help;      // its lines of --help
  void (*Start)(ExportJob& job);
  void (*Record)(ExportJob& job, long long recordNumber, const GolferRecord& record);
  int (*End)(ExportJob& job);
};

std::span<const ExportFormat> ExportFormats();
