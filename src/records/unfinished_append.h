#pragma once

#include <optional>
#include <string>

// What an append cut off by a crash or a power failure leaves at the end of a data file: a tail
// shorter than a record (the write torn), or a last record of zero bytes only (a file system that
// kept the new size without the data). Neither is a record any program reported stored: that one
// reached its sync whole, and a record golf writes is never all zero bytes, its key being blanks
// at the least.
struct UnfinishedAppend {
  bool ZeroRecord = false;  // the last whole record is all zero bytes
  size_t TailBytes = 0;     // bytes after the last whole record
  bool Found() const { return ZeroRecord || TailBytes != 0; }
};

// At start-up, under the run lock: cuts an unfinished append off the data file, and gives what to
// say on standard error; nothing when the file ends in a whole record, or changed meanwhile.
std::optional<std::string> CutUnfinishedAppend(const std::string& path);
