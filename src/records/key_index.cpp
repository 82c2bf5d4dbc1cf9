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
      entry.Key.assign(35, ' ');
      std::memcpy(entry.Key.data(), &bytes[size_t(i) * GolferRecordLength], 30);
    }
  }
  // The record buffer is left holding the last record, as a read of every record would leave it.
  RecordBytes last;
  std::copy_n(bytes.begin() + size_t(inChunk - 1) * GolferRecordLength, GolferRecordLength,
              last.begin());
  record = DecodeRecord(last);
  SortIndex(store);
}

namespace {

// What the sort moves about: a key's first 16 characters as two big-endian numbers (zero after
// its end), so that most comparisons are two number comparisons, and the position it came from.
struct SortItem {
  uint64_t High;
  uint64_t Low;
  int From;
};

uint64_t BigEndianWord(const std::string& key, size_t offset) {
  std::array<unsigned char, 8> bytes{};
  if (offset < key.size()) {
    std::memcpy(bytes.data(), key.data() + offset, std::min<size_t>(8, key.size() - offset));
  }
  uint64_t word = 0;
  for (unsigned char byte : bytes) word = word << 8 | byte;
  return word;
}

// Unequal beginnings order as the keys do, a key that ends within them being the lower; equal
// ones are decided by the whole keys.
bool GoesAfter(const SortItem& a, const SortItem& b, const GolferStore& store) {
  if (a.High != b.High) return a.High > b.High;
  if (a.Low != b.Low) return a.Low > b.Low;
  return CompareKeys(store.KeyIndex[a.From].Key, store.KeyIndex[b.From].Key) > 0;
}

}  // namespace

void SortIndex(GolferStore& store) {
  const int count = UsedPositions(store);
  if (count < 2) return;
  auto& index = store.KeyIndex;
  std::array<SortItem, IndexCapacity + 1> items;
  for (int row = 1; row <= count; ++row) {
    items[row] = {BigEndianWord(index[row].Key, 0), BigEndianWord(index[row].Key, 8), row};
  }
  for (int gap = count / 2; gap > 0; gap /= 2) {
    int limit = count - gap;
    int lastSwap;
    do {
      lastSwap = 0;
      for (int row = 1; row <= limit; ++row) {
        if (GoesAfter(items[row], items[row + gap], store)) {
          std::swap(items[row], items[row + gap]);
          lastSwap = row;
        }
      }
      limit = lastSwap;
    } while (lastSwap != 0);
  }
  // The entries follow their items, one cycle of the permutation at a time.
  for (int start = 1; start <= count; ++start) {
    if (items[start].From == start) continue;
    IndexEntry moving = std::move(index[start]);
    int row = start;
    while (items[row].From != start) {
      int from = items[row].From;
      index[row] = std::move(index[from]);
      items[row].From = row;
      row = from;
    }
    index[row] = std::move(moving);
    items[row].From = row;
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
