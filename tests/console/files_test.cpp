/*
 * Checks the file operations on real files: fixed-length records read and written by number, lines
 * appended to a text file, and renaming, replacing and deleting. The fixture's temporary folder is
 * the current one, so plain names land there. A failing call is run through FailureOf, and its
 * message and place are compared; the place names the operation and its files. To test a failed
 * write, a test sets Files.InjectedWriteError just before the call and then compares the file's
 * bytes with what they were.
 */
#include "console/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "support/temp_folder.h"

namespace {

// Runs an operation that must fail and gives its failure.
template <typename Operation>
Failure FailureOf(Operation operation) {
  // Only a Failure is caught; an exception of another type passes through and ends the test.
  try {
    operation();
  } catch (const Failure& failure) {
    return failure;
  }
  // Marks the test as failed but goes on, so the caller still gets an empty Failure to compare.
  ADD_FAILURE() << "no failure";
  return {};
}

// Test bytes that step by 7 and wrap at 256: seed 200 gives 200, 207 and so on, reaching 0 at
// index 8. Neighbours differ, and so do two seeds at the same index, so data that is shifted or
// written to the wrong record shows up.
std::vector<uint8_t> Pattern(size_t count, uint8_t seed) {
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = uint8_t(seed + i * 7);
  return bytes;
}

struct FilesTest : testing::Test {
  TempFolder Folder;
  FileTable Files;
  // The body of the destructor runs before the members are destroyed, so the files are closed
  // while their folder still exists.
  ~FilesTest() override { CloseAllFiles(Files); }
};

TEST_F(FilesTest, ExistingContentsAreKeptAndRecordsLandAtTheirOffsets) {
  WriteBytes("DATA.DAT", Pattern(20, 1));
  // Record n starts at byte (n - 1) * 10, so record 1 starts at byte 0 and record 3 at byte 20,
  // where the existing contents end.
  OpenRecordFile(Files, "DATA.DAT", 2, 10);
  EXPECT_EQ(FileLength(Files, 2), 20);

  std::vector<uint8_t> record = Pattern(10, 100);
  PutRecord(Files, 2, 3, record.data(), 10);  // just past the end: extends the file
  PutRecord(Files, 2, 1, record.data(), 4);   // a shorter transfer leaves the rest
  EXPECT_EQ(FileLength(Files, 2), 30);

  // The old 20 bytes with the first 4 replaced, followed by the whole new record.
  std::vector<uint8_t> expected = Pattern(20, 1);
  std::copy_n(record.begin(), 4, expected.begin());
  expected.insert(expected.end(), record.begin(), record.end());
  EXPECT_EQ(FileBytes("DATA.DAT"), expected);

  std::vector<uint8_t> read(10);
  GetRecord(Files, 2, 3, read.data(), 10);
  EXPECT_EQ(read, record);
}

TEST_F(FilesTest, ReadingPastTheEndGivesZeros) {
  WriteBytes("DATA.DAT", Pattern(15, 1));
  OpenRecordFile(Files, "DATA.DAT", 1, 10);
  // Filled with 0xFF so that the zeros found later must have been put there by GetRecord.
  std::vector<uint8_t> read(10, 0xFF);
  GetRecord(Files, 1, 2, read.data(), 10);
  std::vector<uint8_t> expected = Pattern(15, 1);
  // Record 2 covers bytes 10 to 19 but the file stops after byte 14: five real bytes remain, then
  // five zeros.
  expected.erase(expected.begin(), expected.begin() + 10);
  expected.resize(10, 0);
  EXPECT_EQ(read, expected);

  read.assign(10, 0xFF);
  // Record 9 would start at byte 80, wholly past the end. That is no failure, and the length check
  // below shows that reading does not extend the file.
  GetRecord(Files, 1, 9, read.data(), 10);
  EXPECT_EQ(read, std::vector<uint8_t>(10, 0));
  EXPECT_EQ(FileLength(Files, 1), 15);
}

TEST_F(FilesTest, RecordNumberBelowOneIsRefused) {
  OpenRecordFile(Files, "GOLF.DAT", 1, 212);
  std::vector<uint8_t> buffer(212);
  for (int32_t n : {0, -1}) {
    Failure get = FailureOf([&] { GetRecord(Files, 1, n, buffer.data(), 212); });
    EXPECT_EQ(get.Message, "Bad record number");
    EXPECT_EQ(get.Place, "in GetRecord GOLF.DAT");
    Failure put = FailureOf([&] { PutRecord(Files, 1, n, buffer.data(), 212); });
    EXPECT_EQ(put.Message, "Bad record number");
    EXPECT_EQ(put.Place, "in PutRecord GOLF.DAT");
  }
  // Opening created an empty file, and the refused writes added nothing to it.
  EXPECT_EQ(FileLength(Files, 1), 0);
}

TEST_F(FilesTest, WriteToAFullDiskIsReported) {
  // On Linux this device accepts an open but fails each write with ENOSPC, so a real system error
  // is tested here, not an injected one.
  OpenRecordFile(Files, "/dev/full", 1, 212);
  std::vector<uint8_t> record = Pattern(212, 3);
  Failure failure = FailureOf([&] { PutRecord(Files, 1, 1, record.data(), 212); });
  EXPECT_EQ(failure.Message, "Disk full");
  EXPECT_EQ(failure.Place, "in PutRecord /dev/full");
}

TEST_F(FilesTest, FailedWriteLeavesTheFileAsItWas) {
  // An append, an append over a partial last record, and a change in place.
  struct Case {
    int Error;
    int32_t RecordNumber;
    std::string Message;
  };
  for (const Case& c : std::vector<Case>{{ENOSPC, 3, "Disk full"},
                                         {EDQUOT, 3, "Disk full"},
                                         {EIO, 3, "Device I/O error"},
                                         {EROFS, 1, "Permission denied"},
                                         {EIO, 2, "Device I/O error"}}) {
    // The 24 bytes are two whole records and 4 bytes of a third. Writing record 3 would change
    // bytes 20 to 23 and add 24 to 29, so a failure has to leave both the old tail and the old
    // length. Records 1 and 2 lie wholly inside the file.
    std::vector<uint8_t> before = Pattern(2 * 10 + 4, uint8_t(c.Error));
    WriteBytes("DATA.DAT", before);
    OpenRecordFile(Files, "DATA.DAT", 1, 10);
    std::vector<uint8_t> record = Pattern(10, 200);
    // Set after the file is prepared and opened, so that the fault meets the PutRecord under test.
    Files.InjectedWriteError = c.Error;
    Failure failure = FailureOf([&] { PutRecord(Files, 1, c.RecordNumber, record.data(), 10); });
    EXPECT_EQ(failure.Message, c.Message);
    EXPECT_EQ(failure.Place, "in PutRecord DATA.DAT");
    EXPECT_EQ(FileBytes("DATA.DAT"), before) << c.Message << " record " << c.RecordNumber;
    EXPECT_EQ(Files.InjectedWriteError, 0);

    // The fault was one write only: the next one goes through.
    PutRecord(Files, 1, c.RecordNumber, record.data(), 10);
    std::vector<uint8_t> after = FileBytes("DATA.DAT");
    EXPECT_TRUE(
        std::equal(record.begin(), record.end(), after.begin() + (c.RecordNumber - 1) * 10));
    // The next case opens the same number again on a freshly written file.
    CloseFile(Files, 1);
  }
}

TEST_F(FilesTest, WriteFieldsAppendsOneLinePerCall) {
  // An existing line shows that opening for append keeps what is there.
  WriteBytes("DELETED.DTA", {'o', 'l', 'd', '\r', '\n'});
  OpenAppendFile(Files, "DELETED.DTA", 3);
  // Text goes between quotes and numbers stand bare, with no blank for the sign. A quote inside a
  // text is written as it is, not doubled, and an empty text still gives its two quotes.
  WriteFields(Files, 3,
              {std::string("SMITH JOHN"), std::string("12-23-26"), std::string(" a \"b"),
               int16_t(-5), int16_t(0), int16_t(32767), std::string(""), int16_t(-32768)});
  WriteFields(Files, 3, {int16_t(7)});
  CloseFile(Files, 3);
  std::string text;
  for (uint8_t b : FileBytes("DELETED.DTA")) text += char(b);
  EXPECT_EQ(text,
            "old\r\n"
            "\"SMITH JOHN\",\"12-23-26\",\" a \"b\",-5,0,32767,\"\",-32768\r\n"
            "7\r\n");
}

TEST_F(FilesTest, FailedLineLeavesNoPartOfItBehind) {
  OpenAppendFile(Files, "DELETED.DTA", 3);
  WriteFields(Files, 3, {std::string("KEPT")});
  // Set only after the first line is written, so the fault hits the second, and neither of its two
  // fields may appear in the file.
  Files.InjectedWriteError = ENOSPC;
  Failure failure = FailureOf([&] { WriteFields(Files, 3, {std::string("LOST"), int16_t(1)}); });
  EXPECT_EQ(failure.Message, "Disk full");
  EXPECT_EQ(failure.Place, "in WriteFields DELETED.DTA");
  std::vector<uint8_t> expected = {'"', 'K', 'E', 'P', 'T', '"', '\r', '\n'};
  EXPECT_EQ(FileBytes("DELETED.DTA"), expected);
}

TEST_F(FilesTest, OpenFailuresAreReported) {
  std::filesystem::create_directory("FOLDER");
  struct Case {
    std::string Name;
    std::string Message;
  };
  // The three cases are a folder that does not exist, a folder where a file is wanted, and a path
  // that runs through a plain file.
  for (const Case& c : std::vector<Case>{{"NOWHERE/GOLF.DAT", "Path not found"},
                                         {"FOLDER", "Path/File access error"},
                                         {"GOLF.DAT/X", "Path not found"}}) {
    // Makes GOLF.DAT a plain file, so that it cannot serve as the folder of X.
    if (c.Name == "GOLF.DAT/X") WriteBytes("GOLF.DAT", {});
    Failure failure = FailureOf([&] { OpenRecordFile(Files, c.Name, 1, 212); });
    EXPECT_EQ(failure.Message, c.Message) << c.Name;
    EXPECT_EQ(failure.Place, "in OpenRecordFile " + c.Name);
    failure = FailureOf([&] { OpenAppendFile(Files, c.Name, 3); });
    EXPECT_EQ(failure.Message, c.Message) << c.Name;
  }
  // A failed open must not leave an entry behind in the table, by either way of opening.
  EXPECT_TRUE(Files.Open.empty());
}

TEST_F(FilesTest, RenameNeverReplacesAndMissingNamesAreReported) {
  WriteBytes("GOLF.DAT", {1});
  WriteBytes("GOLF.BAK", {2});
  // The system's own rename would silently replace the target on POSIX, so the refusal has to come
  // from RenameFile. Both files must keep their bytes.
  Failure failure = FailureOf([] { RenameFile("GOLF.DAT", "GOLF.BAK"); });
  EXPECT_EQ(failure.Message, "File already exists");
  EXPECT_EQ(FileBytes("GOLF.DAT"), std::vector<uint8_t>{1});
  EXPECT_EQ(FileBytes("GOLF.BAK"), std::vector<uint8_t>{2});

  DeleteFile("GOLF.BAK");
  EXPECT_FALSE(std::filesystem::exists("GOLF.BAK"));
  RenameFile("GOLF.DAT", "GOLF.BAK");
  EXPECT_FALSE(std::filesystem::exists("GOLF.DAT"));
  EXPECT_EQ(FileBytes("GOLF.BAK"), std::vector<uint8_t>{1});

  struct Case {
    std::string Name;
    std::string Message;
  };
  // GOLF.DAT is missing here because the rename above took it away, so this loop depends on the
  // steps before it. A missing file and a missing folder give different messages.
  for (const Case& c :
       std::vector<Case>{{"GOLF.DAT", "File not found"}, {"NOWHERE/GOLF.DAT", "Path not found"}}) {
    failure = FailureOf([&] { RenameFile(c.Name, "GOLFFILT.DAT"); });
    EXPECT_EQ(failure.Message, c.Message) << c.Name;
    EXPECT_EQ(failure.Place, "in RenameFile " + c.Name + " GOLFFILT.DAT");
    failure = FailureOf([&] { DeleteFile(c.Name); });
    EXPECT_EQ(failure.Message, c.Message) << c.Name;
    EXPECT_EQ(failure.Place, "in DeleteFile " + c.Name);
  }
}

TEST_F(FilesTest, ReplaceTakesTheOldNamesPlaceAndDiscardIgnoresAMissingFile) {
  WriteBytes("GOLF.DAT", {1});
  WriteBytes("GOLFFILT.DAT", {2, 3});
  ReplaceFile(Files, "GOLFFILT.DAT", "GOLF.DAT");
  EXPECT_EQ(FileBytes("GOLF.DAT"), (std::vector<uint8_t>{2, 3}));
  EXPECT_FALSE(std::filesystem::exists("GOLFFILT.DAT"));

  // The first call used up the source. The second must fail without touching the target, which
  // still holds the replaced contents.
  Failure failure = FailureOf([&] { ReplaceFile(Files, "GOLFFILT.DAT", "GOLF.DAT"); });
  EXPECT_EQ(failure.Message, "File not found");
  EXPECT_EQ(failure.Place, "in ReplaceFile GOLFFILT.DAT GOLF.DAT");
  EXPECT_EQ(FileBytes("GOLF.DAT"), (std::vector<uint8_t>{2, 3}));

  DiscardFile(Files, "GOLF.DAT");
  EXPECT_FALSE(std::filesystem::exists("GOLF.DAT"));
  // The file is already gone, and a Failure thrown here would end the test.
  DiscardFile(Files, "GOLF.DAT");
  std::filesystem::create_directory("FOLDER");
  // Only a missing file is ignored; a name that exists but cannot be removed as a file is still
  // reported.
  failure = FailureOf([&] { DiscardFile(Files, "FOLDER"); });
  EXPECT_EQ(failure.Message, "Path/File access error");
  EXPECT_EQ(failure.Place, "in DiscardFile FOLDER");
}

}  // namespace
