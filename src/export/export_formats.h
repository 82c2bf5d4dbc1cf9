#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/file_check.h"
#include "export/html_board.h"
#include "records/golfer_record.h"

// What one run of golf-export carries from the first record to the last: the output, the
// files' names and, at the end, what was read.
struct ExportJob {
  std::ostream* Out = nullptr;
  std::ostream* Err = nullptr;
  std::vector<std::string> Paths;  // the files, read one after the other
  std::string Path;                // the one being read
  // The files' clubs by file, where the output has a Club column (several files, or --club);
  // else empty.
  std::vector<std::string> Clubs;
  int Club = 0;                // the number of the file being read
  long long Written = 0;       // records given to the format so far, over every file
  long long RecordsRead = 0;   // set before End
  size_t TailBytes = 0;        // set before End: a partial record after the last whole one
  bool ByteOrderMark = false;  // --bom
  BoardSettings Board;         // --title, --by, --committee and when the page is made
  FileCheck Check;
  std::vector<BoardGolfer> Held;     // the board sorts its golfers, so it writes them at the end
  std::vector<ClubHistory> History;  // the board's: each file's POSTED.LOG, by club number
  bool Enough = false;               // set by a format that reads no further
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

// The club of the file being read, where the output has a Club column.
std::optional<std::string_view> ClubOf(const ExportJob& job);
