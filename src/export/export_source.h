#pragma once

#include <optional>
#include <string>

#include "records/golfer_record.h"

// A data file opened for reading only: no lock is taken and nothing is written, so a copy of golf
// may work on the file meanwhile.
struct ExportSource {
  std::string Path;
  int Fd = -1;
  long long RecordsRead = 0;  // whole records read so far; the last one read has this number
  size_t TailBytes = 0;       // at the end: the bytes of a partial record after the last one
};

// Nothing when the file is open; otherwise the message saying why it cannot be read.
std::optional<std::string> OpenExportSource(const std::string& path, ExportSource& source);

enum class ReadOutcome { Record, End, Error };

// The next whole record; at the end, TailBytes holds what was left over. On a read error the
// message says why.
ReadOutcome ReadNextRecord(ExportSource& source, RecordBytes& bytes, std::string& error);

void CloseExportSource(ExportSource& source);
