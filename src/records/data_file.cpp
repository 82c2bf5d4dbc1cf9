#include <algorithm>
#include <limits>

#include "records/golfer_store.h"

namespace {

// Names are matched without regard to case; on a case-telling file system the data file is
// always the upper-case name.
std::string DiskName(const std::string& name) {
  std::string upper = name;
  size_t base = upper.rfind('/');
  base = base == std::string::npos ? 0 : base + 1;
  for (size_t i = base; i < upper.size(); ++i) {
    if (upper[i] >= 'a' && upper[i] <= 'z') upper[i] = char(upper[i] - 'a' + 'A');
  }
  return upper;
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

void WriteRecord(FileTable& files, int16_t recordNumber, const GolferRecord& record) {
  RecordBytes bytes = EncodeRecord(record);
  PutRecord(files, DataFileNumber, recordNumber, bytes.data(), GolferRecordLength);
}
