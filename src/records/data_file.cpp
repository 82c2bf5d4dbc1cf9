#include "records/data_file.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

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

[[noreturn]] void ChangedByAnother(FileTable& files, const char* operation) {
  Fail("GOLF.DAT was changed by another program",
       FilePlace(operation, files.Open.at(DataFileNumber).Name));
}

// The closer look, once the cheap signs have moved: the whole file read and held against the
// index and the record golf last saw.
void CompareWithWhatWasSeen(FileTable& files, const GolferStore& store, int16_t recordNumber,
                            const char* operation) {
  const int32_t whole = FileLength(files, DataFileNumber) / GolferRecordLength;
  std::vector<uint8_t> bytes(size_t(std::max(whole, 0)) * GolferRecordLength);
  GetRecords(files, DataFileNumber, 1, whole, bytes.data());
  std::vector<const IndexKey*> keys(size_t(std::max(whole, 0)) + 1, nullptr);
  int used = std::clamp<int>(store.RecordCount, 0, IndexCapacity);
  for (int p = 1; p <= used; ++p) {
    const IndexEntry& entry = store.KeyIndex[p];
    if (entry.RecordNumber >= 1 && entry.RecordNumber <= whole && entry.Key.Length > 0) {
      keys[size_t(entry.RecordNumber)] = &entry.Key;
    }
  }
  for (int32_t n = 1; n <= whole; ++n) {
    const uint8_t* record = &bytes[size_t(n - 1) * GolferRecordLength];
    const std::vector<uint8_t>* seen =
        n == recordNumber ? LastSeenRecord(files, DataFileNumber, n) : nullptr;
    if (seen && !std::equal(seen->begin(), seen->end(), record)) {
      ChangedByAnother(files, operation);
    }
    if (!seen && keys[size_t(n)]) {
      std::string_view key = keys[size_t(n)]->View().substr(0, KeyNameWidth);
      if (!std::equal(key.begin(), key.end(), record)) ChangedByAnother(files, operation);
    }
  }
}

}  // namespace

void OpenDataFile(FileTable& files, GolferStore& store, const std::string& name) {
  OpenRecordFile(files, DiskName(name), DataFileNumber, GolferRecordLength);
  // Every file made beside it is open to no one else than it is.
  files.AccessModel = DiskName(name);
  RememberRecords(files, DataFileNumber);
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
  CheckDataAsSeen(files, store, recordNumber);
  // A whole record changed in place could be torn; the journal keeps it old or new.
  if (recordNumber >= 1 && recordNumber <= FileLength(files, DataFileNumber) / GolferRecordLength) {
    std::optional<RecordBytes> seen;
    if (const std::vector<uint8_t>* image = LastSeenRecord(files, DataFileNumber, recordNumber)) {
      seen.emplace();
      std::copy(image->begin(), image->end(), seen->begin());
    }
    RewriteRecord(files, recordNumber, bytes, IndexedKey(store, recordNumber), seen);
    return;
  }
  PutRecord(files, DataFileNumber, recordNumber, bytes.data(), GolferRecordLength);
}

void CheckDataAsSeen(FileTable& files, const GolferStore& store, int16_t recordNumber,
                     const char* operation) {
  // Written to, a file renamed aside would take records that GOLF.DAT never gets. A name that
  // leads nowhere is left to the write, which says the file was removed and stores nothing.
  const std::string& name = files.Open.at(DataFileNumber).Name;
  if (FileExists(name)) {
    CheckNameLeadsToFile(files, DataFileNumber, DataFileReplaced, FilePlace(operation, name));
  }
  CheckSizeUnchanged(files, DataFileNumber, operation);
  if (FileUntouched(files, DataFileNumber)) return;
  CompareWithWhatWasSeen(files, store, recordNumber, operation);
  NoteFileAsSeen(files, DataFileNumber);
}
