/*
 * Checks how golfer keys are compared, how the in-memory index is sorted by them, and how a search
 * uses that index. The sort tests fill a GolferStore directly and touch no file. The search tests
 * write GOLF.DAT, open it and build the index from it, in that order, because the index needs the
 * record count that opening sets. Index positions and record numbers both count from 1, and
 * expected results pair the record number with its key so that a key parted from its record shows
 * up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "records/data_file.h"
#include "support/file_faults.h"
#include "support/record_builders.h"
#include "support/temp_folder.h"

namespace {

GolferRecord Golfer(const std::string& key) {
  GolferRecord record;
  record.KeyName = FitField(key, 30);
  record.Mark = ' ';
  return record;
}

// A key's place in the list, counted from 1, becomes its record number, which the expected results
// rely on.
void WriteDataFile(const std::vector<std::string>& keys) {
  std::vector<GolferRecord> golfers;
  for (const std::string& key : keys) golfers.push_back(Golfer(key));
  WriteBytes("GOLF.DAT", DataFileBytes(golfers));
}

// An index key is longer than the record's name field: five more blanks follow the 30 characters,
// and whole-key comparisons fail without them.
std::string Key(const std::string& key) {
  return FitField(key, 30) + "     ";
}

// The index as (record number, key without blanks) from position 1 on.
std::vector<std::pair<int, std::string>> Entries(const GolferStore& store) {
  std::vector<std::pair<int, std::string>> entries;
  for (int p = 1; p <= store.RecordCount; ++p) {
    const std::string& key = store.KeyIndex[p].Key;
    // For an all-blank key find_last_not_of gives npos, and npos + 1 wraps to 0, so the key comes
    // out empty.
    entries.emplace_back(store.KeyIndex[p].RecordNumber,
                         key.substr(0, key.find_last_not_of(' ') + 1));
  }
  return entries;
}

// Slot 0 and the slots past the last key are left as they were. Record numbers follow the list
// order, so after a sort they tell where each entry started.
void FillIndex(GolferStore& store, const std::vector<std::string>& keys) {
  store.RecordCount = int16_t(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    store.KeyIndex[i + 1] = IndexEntry{int16_t(i + 1), Key(keys[i])};
  }
}

TEST(KeyOrderTest, ComparesUnsignedCodesWithShorterPrefixLower) {
  struct Case {
    std::string Low, High;
  };
  // "Z" is code 90 and "\x82" is 130, but as a signed char the latter would be -126 and sort
  // first. The explicit length 2 keeps the NUL in "A\0", which must rank below the blank, code 32.
  for (const Case& c : std::vector<Case>{{"ABC", "ABCD"},
                                         {"AB C", "ABC"},
                                         {" ZED", "ABC"},
                                         {"", "A"},
                                         {"Z", "\x82"},
                                         {"A\x7F", "A\x80"},
                                         {std::string("A\0", 2), "A "}}) {
    EXPECT_LT(CompareKeys(c.Low, c.High), 0) << c.Low << " < " << c.High;
    EXPECT_GT(CompareKeys(c.High, c.Low), 0) << c.High << " > " << c.Low;
  }
  EXPECT_EQ(CompareKeys("ABC", "ABC"), 0);
}

TEST(SortIndexTest, SharedBeginningsBlanksAndHighCodesSortInKeyOrder) {
  GolferStore store;
  FillIndex(store, {"ABCD", "\x82T", "ABC", " ZED", "AB C", "ZZ", "A"});
  SortIndex(store);
  std::vector<std::pair<int, std::string>> expected = {
      {4, " ZED"}, {7, "A"}, {5, "AB C"}, {3, "ABC"}, {1, "ABCD"}, {6, "ZZ"}, {2, "\x82T"}};
  EXPECT_EQ(Entries(store), expected);
}

TEST(SortIndexTest, KeysAlikeInTheirFirstSixteenCharactersSortByTheRest) {
  GolferStore store;
  // All five share the 16 characters of MACDONALD-SMYTHE, so the 17th decides: a blank (32) ranks
  // below A (65), which puts even ZOE ahead of MACDONALD-SMYTHEA.
  FillIndex(store, {"MACDONALD-SMYTHE ZOE", "MACDONALD-SMYTHE ALEXANDRA", "MACDONALD-SMYTHEA",
                    "MACDONALD-SMYTHE ALEX", "MACDONALD-SMYTHE"});
  SortIndex(store);
  std::vector<std::pair<int, std::string>> expected = {{5, "MACDONALD-SMYTHE"},
                                                       {4, "MACDONALD-SMYTHE ALEX"},
                                                       {2, "MACDONALD-SMYTHE ALEXANDRA"},
                                                       {1, "MACDONALD-SMYTHE ZOE"},
                                                       {3, "MACDONALD-SMYTHEA"}};
  EXPECT_EQ(Entries(store), expected);

  // With two of them equal, as the gap sort leaves them.
  FillIndex(store, {"MACDONALD-SMYTHE ZOE", "MACDONALD-SMYTHE ALEX", "MACDONALD-SMYTHE ALEX",
                    "MACDONALD-SMYTHE AL"});
  SortIndex(store);
  expected = {{4, "MACDONALD-SMYTHE AL"},
              {3, "MACDONALD-SMYTHE ALEX"},
              {2, "MACDONALD-SMYTHE ALEX"},
              {1, "MACDONALD-SMYTHE ZOE"}};
  EXPECT_EQ(Entries(store), expected);
}

TEST(SortIndexTest, EqualKeysAreNeverExchanged) {
  // The gap-2 pass moves B1 behind B2; the closing gap-1 pass must leave the equal pair be.
  GolferStore store;
  // Gap 2 compares positions 1 and 3 and swaps B with A, giving records 3, 2, 1, 4. A stable sort
  // would give 3, 1, 2, 4 and fail here.
  FillIndex(store, {"B", "B", "A", "C"});
  SortIndex(store);
  std::vector<std::pair<int, std::string>> expected = {{3, "A"}, {2, "B"}, {1, "B"}, {4, "C"}};
  EXPECT_EQ(Entries(store), expected);

  // Equal keys already in place stay in record order.
  FillIndex(store, {"A", "B", "B", "B"});
  SortIndex(store);
  expected = {{1, "A"}, {2, "B"}, {3, "B"}, {4, "B"}};
  EXPECT_EQ(Entries(store), expected);
}

TEST(SortIndexTest, ThousandShuffledKeysComeOutOrderedAndWhole) {
  std::vector<std::string> keys;
  // 7919 shares no factor with 1000, so the products modulo 1000 hit 0 to 999 once each: i = 1
  // gives K919, i = 2 gives K838.
  for (int i = 0; i < 1000; ++i) keys.push_back("K" + std::to_string(i * 7919 % 1000));
  GolferStore store;
  FillIndex(store, keys);
  // A marker in the slot before the index, to show that the sort stays within positions 1 to
  // RecordCount.
  store.KeyIndex[0].Key = "untouched";
  SortIndex(store);

  std::vector<bool> seen(1001, false);
  for (int p = 1; p <= 1000; ++p) {
    if (p < 1000) {
      EXPECT_LE(CompareKeys(store.KeyIndex[p].Key, store.KeyIndex[p + 1].Key), 0);
    }
    int n = store.KeyIndex[p].RecordNumber;
    // The range is tested before seen[n] is read, and ASSERT stops the test before a bad n can
    // index keys. A thousand distinct numbers in range mean no entry was lost or doubled.
    ASSERT_TRUE(n >= 1 && n <= 1000 && !seen[n]);
    seen[n] = true;
    EXPECT_EQ(store.KeyIndex[p].Key, Key(keys[n - 1]));
  }
  EXPECT_EQ(store.KeyIndex[0].Key, "untouched");
}

TEST(SortIndexTest, AddedEntryMovesIntoPlace) {
  GolferStore store;
  FillIndex(store, {"ADAMS", "BAKER", "MOORE", "YOUNG"});
  // The new entry goes behind the sorted ones and counts only once RecordCount includes it.
  store.RecordCount = 5;
  store.KeyIndex[5] = IndexEntry{5, Key("CLARK")};
  SortIndex(store);
  std::vector<std::pair<int, std::string>> expected = {
      {1, "ADAMS"}, {2, "BAKER"}, {5, "CLARK"}, {3, "MOORE"}, {4, "YOUNG"}};
  EXPECT_EQ(Entries(store), expected);
}

// The destructor body runs before the members are destroyed, and Folder, declared first, goes
// last, so the files are closed while their folder still exists.
struct FindGolferTest : testing::Test {
  TempFolder Folder;
  FileTable Files;
  GolferStore Store;
  GolferRecord Record;
  ~FindGolferTest() override { CloseAllFiles(Files); }

  // The file calls a search makes: one read for a golfer found, none for a miss.
  long CallsOf(const std::string& text, std::optional<int16_t>& found) {
    // Taking the difference leaves out the calls that opening the file and building the index
    // made.
    long before = FileHooks.Calls;
    found = FindGolfer(Files, Store, text, Record);
    return FileHooks.Calls - before;
  }

  void Open(const std::vector<std::string>& keys) {
    WriteDataFile(keys);
    OpenDataFile(Files, Store, "GOLF.DAT");
    BuildIndex(Files, Store, Record);
  }
};

TEST_F(FindGolferTest, EmptyFileProbesNothing) {
  Open({});
  EXPECT_EQ(Store.KeyIndex[1].RecordNumber, 0);
  Record = Golfer("BEFORE");
  // Starts with a value so that the nullopt expected below must come from the search.
  std::optional<int16_t> found = 7;
  EXPECT_EQ(CallsOf("", found), 0);
  EXPECT_EQ(found, std::nullopt);
  EXPECT_EQ(CallsOf("SMITH", found), 0);
  EXPECT_EQ(found, std::nullopt);
  EXPECT_EQ(Record, Golfer("BEFORE"));
}

TEST_F(FindGolferTest, OneRecordProbesPositionOneOnly) {
  Open({"SMITH"});
  Record = Golfer("OTHER");
  std::optional<int16_t> found;
  EXPECT_EQ(CallsOf("JONES", found), 0);
  EXPECT_EQ(found, std::nullopt);
  EXPECT_EQ(Record, Golfer("OTHER"));
  EXPECT_EQ(FindGolfer(Files, Store, "SMITH", Record), 1);
  EXPECT_EQ(Record, Golfer("SMITH"));
}

// The record left behind is the last in file order, BAKER, not the last in key order, YOUNG.
TEST_F(FindGolferTest, BuildIndexSortsTheFileAndLeavesTheLastRecord) {
  Open({"MOORE", "ADAMS", "YOUNG", "BAKER"});
  std::vector<std::pair<int, std::string>> expected = {
      {2, "ADAMS"}, {4, "BAKER"}, {1, "MOORE"}, {3, "YOUNG"}};
  EXPECT_EQ(Entries(Store), expected);
  EXPECT_EQ(Record, Golfer("BAKER"));
  // The result is the index position, not the record number: MOORE is record 1 but third in key
  // order.
  EXPECT_EQ(FindGolfer(Files, Store, "MOORE", Record), 3);
  EXPECT_EQ(Record, Golfer("MOORE"));
}

// Blanks that pad a stored key don't count, but a blank typed in the search text does: "SMITH" is
// found and "SMITH " is not.
TEST_F(FindGolferTest, SearchTextIsComparedExactlyAsPassed) {
  Open({"SMITH", " LEAD", "O'NEIL JR", "SMITHSON"});
  struct Case {
    std::string Text;
    bool Found;
  };
  for (const Case& c : std::vector<Case>{{"SMITH", true},
                                         {"SMITH ", false},
                                         {"smith", false},
                                         {"Smith", false},
                                         {"SMIT", false},
                                         {" LEAD", true},
                                         {"LEAD", false},
                                         {"O'NEIL JR", true},
                                         {"O'NEIL", false},
                                         {"SMITHSON", true},
                                         {"", false}}) {
    // Set anew for each case, so that a record read by an earlier hit cannot pass for this one's
    // result.
    Record = Golfer("UNCHANGED");
    EXPECT_EQ(FindGolfer(Files, Store, c.Text, Record).has_value(), c.Found)
        << '"' << c.Text << '"';
    EXPECT_EQ(Record, c.Found ? Golfer(c.Text) : Golfer("UNCHANGED")) << '"' << c.Text << '"';
  }
}

TEST_F(FindGolferTest, ThousandRecordsEachFoundWithOneRead) {
  std::vector<std::string> keys;
  // 389 shares no factor with 1000, so the keys are GOLFER1000 to GOLFER1999, each once and out of
  // order: i = 3 gives GOLFER1167.
  for (int i = 0; i < 1000; ++i) keys.push_back("GOLFER" + std::to_string(i * 389 % 1000 + 1000));
  Open(keys);
  std::optional<int16_t> found;
  for (const std::string& key : keys) {
    EXPECT_EQ(CallsOf(key, found), 1) << key;
    ASSERT_TRUE(found) << key;
    EXPECT_EQ(Record.KeyName, FitField(key, 30));
    EXPECT_EQ(Store.KeyIndex[*found].Key, Key(key));
  }
  // Misses just below the lowest key, between the first two, just above the highest, and far
  // beyond either end.
  for (std::string miss : {"GOLFER0999", "GOLFER1000A", "GOLFER2000", "A", "ZZZ"}) {
    EXPECT_EQ(CallsOf(miss, found), 0) << miss;
    EXPECT_EQ(found, std::nullopt) << miss;
  }
}

TEST_F(FindGolferTest, MoreRecordsThanTheIndexHoldsAreRefused) {
  // One record more than the thousand that the test before this one indexes. The steps are called
  // singly, not through Open, to show that opening accepts the file and building the index throws.
  WriteDataFile(std::vector<std::string>(1001, "SAME"));
  OpenDataFile(Files, Store, "GOLF.DAT");
  ASSERT_EQ(Store.RecordCount, 1001);
  EXPECT_THROW(BuildIndex(Files, Store, Record), Failure);
}

}  // namespace
