#include "records/key_index.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "records/data_file.h"

namespace {

// Positions in use, never more than the index holds.
int UsedPositions(const GolferStore& store) {
  return std::clamp<int>(store.RecordCount, 0, IndexCapacity);
}

}  // namespace

int CompareKeys(const std::string& a, const std::string& b) {
  size_t common = std::min(a.size(), b.size());
  // memcmp compares as unsigned bytes, which is the key order.
  int order = std::memcmp(a.data(), b.data(), common);
  if (order != 0) return order < 0 ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void BuildIndex(FileTable& files, GolferStore& store, GolferRecord& record) {
  if (store.RecordCount > IndexCapacity) {
    Fail("The data file holds " + std::to_string(store.RecordCount) +
             " records; golf can keep at most " + std::to_string(IndexCapacity),
         "in BuildIndex");
  }
  if (store.RecordCount <= 0) return;
  // One read of the whole file, not one a record: start-up must be quick on a full club.
  std::vector<uint8_t> bytes(size_t(store.RecordCount) * GolferRecordLength);
  GetRecords(files, DataFileNumber, 1, store.RecordCount, bytes.data());
  for (int16_t n = 1; n <= store.RecordCount; ++n) {
    const auto* key = reinterpret_cast<const char*>(&bytes[size_t(n - 1) * GolferRecordLength]);
    store.KeyIndex[n] = IndexEntry{n, std::string(key, 30) + "     "};
  }
  // The record buffer is left holding the last record, as a read of every record would leave it.
  RecordBytes last;
  std::copy_n(bytes.end() - GolferRecordLength, GolferRecordLength, last.begin());
  record = DecodeRecord(last);
  SortIndex(store);
}

void SortIndex(GolferStore& store) {
  const int count = UsedPositions(store);
  auto& index = store.KeyIndex;
  for (int gap = count / 2; gap > 0; gap /= 2) {
    int limit = count - gap;
    int lastSwap;
    do {
      lastSwap = 0;
      for (int row = 1; row <= limit; ++row) {
        if (CompareKeys(index[row].Key, index[row + gap].Key) > 0) {
          std::swap(index[row], index[row + gap]);
          lastSwap = row;
        }
      }
      limit = lastSwap;
    } while (lastSwap != 0);
  }
}

bool FindGolfer(FileTable& files, GolferStore& store, const std::string& searchText,
                GolferRecord& record) {
  int low = 1;
  int high = UsedPositions(store);
  store.ProbeCount = 0;
  while (low <= high) {
    int mid = (low + high) / 2;
    store.FoundPosition = int16_t(mid);
    ++store.ProbeCount;
    int order = CompareKeys(searchText, TrimTrailingBlanks(store.KeyIndex[mid].Key));
    if (order == 0) {
      ReadRecord(files, store.KeyIndex[mid].RecordNumber, record);
      return true;
    }
    if (order > 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return false;
}
