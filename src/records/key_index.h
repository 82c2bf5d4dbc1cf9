#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/files.h"
#include "records/golfer_record.h"

constexpr int IndexCapacity = 1000;

// A key of the index, kept in its entry: start-up fills a thousand of them, and a string of its
// own for each would be as many allocations. It is read and assigned as a std::string. It holds
// up to 35 characters, the 30 of a key name and 5 blanks; of a longer text, the first 35.
struct IndexKey {
  static constexpr size_t Capacity = 35;

  IndexKey() = default;
  IndexKey(std::string_view text) { Assign(text); }
  IndexKey(const std::string& text) { Assign(text); }
  IndexKey(const char* text) { Assign(text); }
  operator std::string() const { return std::string(View()); }
  std::string_view View() const { return {Chars.data(), Length}; }
  void Assign(std::string_view text);
  friend bool operator==(const IndexKey& a, const IndexKey& b) { return a.View() == b.View(); }

  uint8_t Length = 0;
  std::array<char, Capacity> Chars{};
};

// The index's key of a key name, or of a record: its 30 characters and 5 blanks.
IndexKey IndexKeyOf(std::string_view keyName);
IndexKey IndexKeyOf(const GolferRecord& record);

struct IndexEntry {
  int16_t RecordNumber = 0;
  IndexKey Key;  // the 30 characters of KeyName and 5 blanks; empty until the position is used
};

// The data file's record count and the key index over it.
struct GolferStore {
  int16_t RecordCount = 0;
  std::array<IndexEntry, IndexCapacity + 1> KeyIndex{};  // positions 1 to IndexCapacity; 0 unused
};

void BuildIndex(FileTable& files, GolferStore& store, GolferRecord& record);
// BuildIndex in two: the positions filled from GOLF.DAT (the part that can fail, and leaves the
// last record in record), then SortIndex.
void FillIndex(FileTable& files, GolferStore& store, GolferRecord& record);
void SortIndex(GolferStore& store);
// The position of the entry whose key, its trailing blanks removed, equals the text, with the
// entry's record read into record; nothing when no key does, record then left as it was.
std::optional<int16_t> FindGolfer(FileTable& files, const GolferStore& store,
                                  const std::string& searchText, GolferRecord& record);

// Compares two texts as unsigned codes; a text that begins a longer one is the lower.
int CompareKeys(const std::string& a, const std::string& b);
