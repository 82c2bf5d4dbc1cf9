#include "records/data_file.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "records/journal.h"

namespace {

// Names are matched without regard to case; on a case-telling file system the data file is
// always the upper-case name.
std::string DiskName(const std::string& name) {
  size_t base = name.rfind('/');
  base = base == std::string::npos ? 0 : base + 1;
  return name.substr(0, base) + UpperCase(name.substr(base));
}

// The key the index holds for the record, or nothing when no position of the index names it.
std::optional<std::string> IndexedKey(const GolferStore& store, int16_t recordNumber) {
  int used = std::clamp<int>(store.RecordCount, 0, IndexCapacity);
  for (int p = 1; p <= used; ++p) {
    const IndexEntry& entry = store.KeyIndex[p];
    if (entry.RecordNumber == recordNumber && entry.Key.Length > 0) {
      return std::string(entry.Key.View().substr(0, KeyNameWidth));
    }
  }
  return std::nullopt;
}

}  // namespace

void OpenDataFile(FileTable& files, GolferStore& store, const std::string& name) {
  OpenRecordFile(files, DiskName(name), DataFileNumber, GolferRecordLength);
  int32_t count = FileLength(files, DataFileNumber) / GolferRecordLength;
  store.RecordCount = int16_t(std::min<int32_t>(count, std::numeric_limits<int16_t>::max()));
}

void ReadRecord(FileTable& files, int16_t recordNumber, GolferRecord& record) {
  RecordBytes bytes{};
  GetRecord(files, DataFileNumber, recordNumber, bytes.data(), GolferRecordLength);
  record = DecodeRecord(bytes);
}

void WriteRecord(FileTable& files, const GolferStore& store, int16_t recordNumber,
                 const GolferRecord& record) {
  RecordBytes bytes = EncodeRecord(record);
  CheckSizeUnchanged(files, DataFileNumber, "WriteRecord");
  // A whole record changed in place could be torn; the journal keeps it old or new.
  if (recordNumber >= 1 && recordNumber <= FileLength(files, DataFileNumber) / GolferRecordLength) {
    RewriteRecord(files, recordNumber, bytes, IndexedKey(store, recordNumber));
    return;
  }
  PutRecord(files, DataFileNumber, recordNumber, bytes.data(), GolferRecordLength);
}
