#include "records/data_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "support/temp_folder.h"

namespace {

GolferRecord Golfer(const std::string& key, int16_t handicap) {
  GolferRecord record;
  record.KeyName = FitField(key, 30);
  record.Handicap = handicap;
  record.Mark = ' ';
  return record;
}

struct DataFileTest : testing::Test {
  TempFolder Folder;
  FileTable Files;
  GolferStore Store;
  ~DataFileTest() override { CloseAllFiles(Files); }
};

TEST_F(DataFileTest, MissingFileIsCreatedEmpty) {
  Store.RecordCount = 5;
  OpenDataFile(Files, Store, "GOLF.DAT");
  EXPECT_EQ(Store.RecordCount, 0);
  ASSERT_TRUE(std::filesystem::exists("GOLF.DAT"));
  EXPECT_EQ(std::filesystem::file_size("GOLF.DAT"), 0u);
}

TEST_F(DataFileTest, AnyCaseOfTheNameOpensTheUpperCaseFile) {
  WriteBytes("GOLF.DAT", std::vector<uint8_t>(2 * 212, 'x'));
  OpenDataFile(Files, Store, "Golf.DAT");
  EXPECT_EQ(Store.RecordCount, 2);
  EXPECT_FALSE(std::filesystem::exists("Golf.DAT"));

  // After a purge the file is reopened under that name and must be the same one.
  WriteRecord(Files, Store, 3, Golfer("NEW", 1));
  CloseAllFiles(Files);
  EXPECT_EQ(std::filesystem::file_size("GOLF.DAT"), 3u * 212);
}

TEST_F(DataFileTest, PartialTrailingRecordIsNotCountedAndTheNextAppendCoversIt) {
  RecordBytes first = EncodeRecord(Golfer("FIRST", 4));
  std::vector<uint8_t> bytes(first.begin(), first.end());
  bytes.insert(bytes.end(), 100, 0xEE);
  WriteBytes("GOLF.DAT", bytes);

  OpenDataFile(Files, Store, "GOLF.DAT");
  ASSERT_EQ(Store.RecordCount, 1);
  GolferRecord added = Golfer("SECOND", 9);
  Store.RecordCount += 1;
  WriteRecord(Files, Store, Store.RecordCount, added);
  CloseAllFiles(Files);

  std::vector<uint8_t> after = FileBytes("GOLF.DAT");
  ASSERT_EQ(after.size(), 2u * 212);
  RecordBytes second = EncodeRecord(added);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), after.begin()));
  EXPECT_TRUE(std::equal(second.begin(), second.end(), after.begin() + 212));
}

TEST_F(DataFileTest, RecordReadAndWrittenBackLeavesEveryByte) {
  std::mt19937 random(7);
  std::vector<uint8_t> bytes(3 * 212);
  for (auto& b : bytes) b = uint8_t(random());
  WriteBytes("GOLF.DAT", bytes);

  OpenDataFile(Files, Store, "GOLF.DAT");
  GolferRecord record;
  for (int16_t n = 1; n <= Store.RecordCount; ++n) {
    ReadRecord(Files, n, record);
    WriteRecord(Files, Store, n, record);
  }
  CloseAllFiles(Files);
  EXPECT_EQ(FileBytes("GOLF.DAT"), bytes);
}

TEST_F(DataFileTest, RecordIsWrittenInPlaceUnderItsNumber) {
  OpenDataFile(Files, Store, "GOLF.DAT");
  for (int16_t n = 1; n <= 3; ++n) WriteRecord(Files, Store, n, Golfer("G" + std::to_string(n), n));
  WriteRecord(Files, Store, 2, Golfer("CHANGED", -7));

  GolferRecord record;
  ReadRecord(Files, 2, record);
  EXPECT_EQ(record, Golfer("CHANGED", -7));
  ReadRecord(Files, 3, record);
  EXPECT_EQ(record, Golfer("G3", 3));
  EXPECT_EQ(FileLength(Files, DataFileNumber), 3 * 212);
}

}  // namespace
