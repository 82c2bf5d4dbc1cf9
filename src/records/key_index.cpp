#include "records/key_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "records/data_file.h"

namespace {

// Positions in use, never more than the index holds.
int UsedPositions(const GolferStore& store) {
  return std::clamp<int>(store.RecordCount, 0, IndexCapacity);
}

// Key order on views: string_view compares its common part as unsigned bytes, then the lengths.
int CompareKeyViews(std::string_view a, std::string_view b) {
  int order = a.compare(b);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

// The keys of records 1 to RecordCount into the index, in a few large reads into a small buffer,
// and the last record into the record buffer, as a read of every record would leave it. A
// function of its own, not inlined, so that the sort after it finds this stack already in use.
[[gnu::noinline]] void ReadKeys(FileTable& files, GolferStore& store, GolferRecord& record) {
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
      entry.Key = IndexKeyOf(std::string_view(
          reinterpret_cast<const char*>(&bytes[size_t(i) * GolferRecordLength]), KeyNameWidth));
    }
  }
  RecordBytes last;
  std::copy_n(bytes.begin() + size_t(inChunk - 1) * GolferRecordLength, GolferRecordLength,
              last.begin());
  record = DecodeRecord(last);
}

// What the sort moves about: a key's first 16 characters as two big-endian numbers (zero after
// its end), so that most comparisons are two number comparisons, and the position it came from.
struct SortItem {
  uint64_t High;
  uint64_t Low;
  int From;
};

// Characters offset to offset + 7 of the key, the first the highest byte; zero past its end.
uint64_t BigEndianWord(const IndexKey& key, size_t offset) {
  static_assert(IndexKey::Capacity >= 16);
  uint64_t word = 0;
  std::memcpy(&word, key.Chars.data() + offset, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  size_t kept = key.Length > offset ? key.Length - offset : 0;
  if (kept == 0) return 0;
  return kept >= 8 ? word : word & ~(~uint64_t{0} >> (8 * kept));
}

// Unequal beginnings order as the keys do, a key that ends within them being the lower; equal
// ones are decided by the whole keys.
bool Before(const SortItem& a, const SortItem& b, const GolferStore& store) {
  if (a.High != b.High) return a.High < b.High;
  if (a.Low != b.Low) return a.Low < b.Low;
  return CompareKeyViews(store.KeyIndex[a.From].Key.View(), store.KeyIndex[b.From].Key.View()) < 0;
}

void FillItems(std::array<SortItem, IndexCapacity + 1>& items, int count,
               const GolferStore& store) {
  for (int row = 1; row <= count; ++row) {
    const IndexKey& key = store.KeyIndex[row].Key;
    items[row] = {BigEndianWord(key, 0), BigEndianWord(key, 8), row};
  }
}

// The gap sort with a shrinking bound: the gap halves down to 1, each gap is run until a pass
// makes no exchange, and each pass after the first stops at the previous pass's last exchange.
// Equal keys are never exchanged.
void GapSort(std::array<SortItem, IndexCapacity + 1>& items, int count, const GolferStore& store) {
  for (int gap = count / 2; gap > 0; gap /= 2) {
    int limit = count - gap;
    int lastSwap;
    do {
      lastSwap = 0;
      for (int row = 1; row <= limit; ++row) {
        if (Before(items[row + gap], items[row], store)) {
          std::swap(items[row], items[row + gap]);
          lastSwap = row;
        }
      }
      limit = lastSwap;
    } while (lastSwap != 0);
  }
}

}  // namespace

IndexKey IndexKeyOf(std::string_view keyName) {
  // Without a string between: start-up makes a thousand of these.
  constexpr size_t Padding = IndexKey::Capacity - KeyNameWidth;
  IndexKey key;
  const size_t kept = std::min(keyName.size(), IndexKey::Capacity);
  std::memcpy(key.Chars.data(), keyName.data(), kept);
  const size_t padded = std::min(IndexKey::Capacity, kept + Padding);
  std::memset(key.Chars.data() + kept, ' ', padded - kept);
  key.Length = uint8_t(padded);
  return key;
}

IndexKey IndexKeyOf(const GolferRecord& record) {
  return IndexKeyOf(std::string_view(record.KeyName));
}

void IndexKey::Assign(std::string_view text) {
  Length = static_cast<uint8_t>(std::min(text.size(), Capacity));
  std::copy_n(text.begin(), Length, Chars.begin());
  std::fill(Chars.begin() + Length, Chars.end(), '\0');
}

int CompareKeys(const std::string& a, const std::string& b) {
  return CompareKeyViews(a, b);
}

void FillIndex(FileTable& files, GolferStore& store, GolferRecord& record) {
  if (store.RecordCount > IndexCapacity) {
    Fail("The data file holds " + std::to_string(store.RecordCount) +
             " records; golf can keep at most " + std::to_string(IndexCapacity),
         "in BuildIndex");
  }
  if (store.RecordCount <= 0) return;
  ReadKeys(files, store, record);
}

void BuildIndex(FileTable& files, GolferStore& store, GolferRecord& record) {
  FillIndex(files, store, record);
  SortIndex(store);
}

void SortIndex(GolferStore& store) {
  const int count = UsedPositions(store);
  if (count < 2) return;
  std::array<SortItem, IndexCapacity + 1> items;
  FillItems(items, count, store);
  GapSort(items, count, store);
  // The entries follow their items, one cycle of the permutation at a time.
  auto& index = store.KeyIndex;
  for (int start = 1; start <= count; ++start) {
    if (items[start].From == start) continue;
    IndexEntry moving = index[start];
    int row = start;
    while (items[row].From != start) {
      int from = items[row].From;
      index[row] = index[from];
      items[row].From = row;
      row = from;
    }
    index[row] = moving;
    items[row].From = row;
  }
}

std::optional<int16_t> FindGolfer(FileTable& files, const GolferStore& store,
                                  const std::string& searchText, GolferRecord& record) {
  int low = 1;
  int high = UsedPositions(store);
  while (low <= high) {
    int mid = (low + high) / 2;
    int order = CompareKeyViews(searchText, WithoutTrailingBlanks(store.KeyIndex[mid].Key.View()));
    if (order == 0) {
      ReadRecord(files, store.KeyIndex[mid].RecordNumber, record);
      return int16_t(mid);
    }
    if (order > 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return std::nullopt;
}
