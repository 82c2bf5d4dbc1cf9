#include "records/key_index.h"

#include <algorithm>
#include <array>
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
  // A few large reads into a small buffer, each key copied into the storage its entry already
  // has: start-up must be quick on a full club.
  constexpr int32_t Chunk = 64;
  std::array<uint8_t, Chunk * GolferRecordLength> bytes;
  const int32_t count = store.RecordCount;
  int32_t inChunk = 0;
  for (int32_t first = 1; first <= count; first += Chunk) {
    inChunk = std::min(Chunk, count - first + 1);
    GetRecords(files, DataFileNumber, first, inChunk, bytes.data());
    for (int32_t i = 0; i < inChunk; ++i) {
      IndexEntry& entry = store.KeyIndex[first + i];
      entry.RecordNumber = int16_t(first + i);
      entry.Key.assign(reinterpret_cast<const char*>(&bytes[size_t(i) * GolferRecordLength]), 30);
      entry.Key.append(5, ' ');
    }
  }
  // The record buffer is left holding the last record, as a read of every record would leave it.
  RecordBytes last;
  std::copy_n(bytes.begin() + size_t(inChunk - 1) * GolferRecordLength, GolferRecordLength,
              last.begin());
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
