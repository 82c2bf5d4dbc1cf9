#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/files.h"
#include "records/golfer_record.h"

constexpr int IndexCapacity = 1000;

struct IndexEntry {
  int16_t RecordNumber = 0;
  // The 30 characters of KeyName and 5 blanks. Empty until the position is first used, so that
  // start-up makes no string for the positions above RecordCount, which nothing reads.
  std::string Key;
};

// The data file's record count and the key index over it.
struct GolferStore {
  int16_t RecordCount = 0;
  std::array<IndexEntry, IndexCapacity + 1> KeyIndex{};  // positions 1 to 1000; 0 unused
  int16_t FoundPosition = 0;
  int ProbeCount = 0;  // positions the latest FindGolfer probed
};

void BuildIndex(FileTable& files, GolferStore& store, GolferRecord& record);
void SortIndex(GolferStore& store);
// True when the text equals a key with its trailing blanks removed; then the entry's record is
// read into record and FoundPosition is the entry's position.
bool FindGolfer(FileTable& files, GolferStore& store, const std::string& searchText,
                GolferRecord& record);

// Compares two texts as unsigned codes; a text that begins a longer one is the lower.
int CompareKeys(const std::string& a, const std::string& b);
