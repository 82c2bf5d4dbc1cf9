/*
 * Cuts a partial record, a last whole record of zero bytes, or both off the end of a data file.
 * The size gives the partial tail, the last whole record is read to see whether it is blank, and
 * the text returned tells what was cut.
 */
#include "records/unfinished_append.h"

#include <algorithm>
#include <vector>

#include "files/files.h"
#include "records/golfer_record.h"

namespace {

// What the end of a data file is: its last whole record (nothing when it has none) and how many
// bytes follow it.
UnfinishedAppend FindUnfinishedAppend(const unsigned char* lastRecord, size_t tailBytes) {
  UnfinishedAppend found;
  found.TailBytes = tailBytes;
  // A null lastRecord is never taken for a zero record, so a file without a whole record can lose
  // only its tail.
  found.ZeroRecord =
      lastRecord != nullptr && std::all_of(lastRecord, lastRecord + GolferRecordLength,
                                           [](unsigned char byte) { return byte == 0; });
  return found;
}

}  // namespace

std::optional<std::string> CutUnfinishedAppend(const std::string& path) {
  std::optional<FileFacts> facts = FactsOfFile(path);
  if (!facts || !facts->Regular) return std::nullopt;
  const int64_t tail = facts->Size % int64_t(GolferRecordLength);
  const int64_t whole = facts->Size - tail;
  std::vector<uint8_t> last;
  if (whole > 0) last = ReadFileBefore(path, whole, GolferRecordLength);
  // A read that came back short is passed as null, so a record not seen whole is not cut.
  const UnfinishedAppend found =
      FindUnfinishedAppend(last.size() == GolferRecordLength ? last.data() : nullptr, size_t(tail));
  if (!found.Found()) return std::nullopt;
  // With records of 100 bytes, a size of 1050 gives tail 50 and whole 1000; keep is 1000, or 900
  // when the last whole record is zero. At most one zero record goes in a call.
  const int64_t keep = whole - (found.ZeroRecord ? int64_t(GolferRecordLength) : 0);
  if (!CutBackFile(path, keep, *facts)) return std::nullopt;
  std::string what;
  if (found.ZeroRecord) what = "a record of zero bytes only";
  if (found.ZeroRecord && tail != 0) what += " and ";
  if (tail != 0) what += std::to_string(tail) + " bytes of a record";
  return "the end of " + path + " was an unfinished append (" + what +
         ", left by a crash or a power failure while a record was added; no program had said it "
         "was stored): it was cut off, and " +
         path + " holds " + std::to_string(keep / int64_t(GolferRecordLength)) + " records.";
}
