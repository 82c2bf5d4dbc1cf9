#include "records/data_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "support/record_builders.h"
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
  const GolferRecord first = Golfer("FIRST", 4);
  std::vector<uint8_t> bytes = DataFileBytes({first});
  bytes.insert(bytes.end(), 100, 0xEE);
  WriteBytes("GOLF.DAT", bytes);

  OpenDataFile(Files, Store, "GOLF.DAT");
  ASSERT_EQ(Store.RecordCount, 1);
  GolferRecord added = Golfer("SECOND", 9);
  Store.RecordCount += 1;
  WriteRecord(Files, Store, Store.RecordCount, added);
  CloseAllFiles(Files);

  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes({first, added}));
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

namespace {

std::vector<uint8_t> FileOfGolfers(const std::vector<std::string>& keys, size_t tail = 0) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < keys.size(); ++i) {
    RecordBytes record = EncodeRecord(Golfer(keys[i], int16_t(i)));
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  bytes.resize(bytes.size() + tail, 0x55);
  return bytes;
}

// A file changed behind golf's back (a backup copied over it, which keeps its inode, or a cut)
// is refused at the next write, and nothing is written to it.
TEST_F(DataFileTest, AFileChangedByAnotherProgramIsNotWrittenOver) {
  struct Case {
    const char* What;
    std::vector<uint8_t> Behind;  // what the other program leaves
    int16_t Written;              // the record golf then writes
  };
  const std::vector<std::string> club = {"ADAMS", "BAKER", "CLARK"};
  for (const Case& c : std::vector<Case>{
           {"a backup of the same size, rewrite", FileOfGolfers({"ADAMS", "MOORE", "CLARK"}), 2},
           {"a backup of the same size, last record", FileOfGolfers({"X", "Y", "Z"}), 3},
           {"a longer backup, append", FileOfGolfers({"ADAMS", "BAKER", "CLARK", "DAVIS"}), 4},
           {"a longer backup, rewrite", FileOfGolfers({"ADAMS", "BAKER", "CLARK", "DAVIS"}), 1},
           {"truncated, append", FileOfGolfers({"ADAMS"}), 4},
           {"a partial tail added, append", FileOfGolfers(club, 100), 4}}) {
    WriteBytes("GOLF.DAT", FileOfGolfers(club, 20));
    OpenDataFile(Files, Store, "GOLF.DAT");
    GolferRecord last;
    BuildIndex(Files, Store, last);
    WriteBytes("GOLF.DAT", c.Behind);  // same inode
    try {
      WriteRecord(Files, Store, c.Written, Golfer("NEW", 9));
      ADD_FAILURE() << c.What << ": written";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.Message, "GOLF.DAT was changed by another program") << c.What;
    }
    EXPECT_EQ(FileBytes("GOLF.DAT"), c.Behind) << c.What;
    EXPECT_FALSE(std::filesystem::exists("GOLF.JNL")) << c.What;
    CloseAllFiles(Files);
  }
}

// GOLF.DAT renamed aside, or a copy renamed over it (rsync, a sync client, a restore), while golf
// has it open: the write, a rewrite or an append, reaches neither the file renamed aside nor the
// one now under the name, and says why.
TEST_F(DataFileTest, AFileRenamedOverTheDataFileIsNeverWrittenNorTheOneRenamedAside) {
  const std::vector<std::string> club = {"ADAMS", "BAKER", "CLARK"};
  const std::vector<uint8_t> before = FileOfGolfers(club, 20);
  struct Case {
    const char* What;
    const char* Aside;  // where the file golf opened went, or nothing (replaced by a copy)
    int16_t Written;
  };
  for (const Case& c :
       std::vector<Case>{{"renamed aside, another put there, rewrite", "OLD.DAT", 2},
                         {"renamed aside, another put there, append", "OLD.DAT", 4},
                         {"a copy renamed over it, rewrite", nullptr, 1}}) {
    SCOPED_TRACE(c.What);
    WriteBytes("GOLF.DAT", before);
    OpenDataFile(Files, Store, "GOLF.DAT");
    GolferRecord last;
    BuildIndex(Files, Store, last);
    if (c.Aside) std::filesystem::rename("GOLF.DAT", c.Aside);
    WriteBytes("COPY.TMP", before);
    std::filesystem::rename("COPY.TMP", "GOLF.DAT");
    try {
      WriteRecord(Files, Store, c.Written, Golfer("NEW", 9));
      ADD_FAILURE() << "reported stored";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.Message, "GOLF.DAT was replaced by another program");
      EXPECT_EQ(failure.Place, "while writing GOLF.DAT");
    }
    EXPECT_EQ(FileBytes("GOLF.DAT"), before);
    if (c.Aside) {
      EXPECT_EQ(FileBytes(c.Aside), before);
    }
    EXPECT_FALSE(std::filesystem::exists("GOLF.JNL"));
    CloseAllFiles(Files);
    if (c.Aside) std::filesystem::remove(c.Aside);
  }
}

TEST_F(DataFileTest, GolfsOwnWritesKeepItsBeliefAboutTheFile) {
  // A partial tail left by a cut append is written over by the next add, then changes go on.
  WriteBytes("GOLF.DAT", FileOfGolfers({"ADAMS", "BAKER"}, 30));
  OpenDataFile(Files, Store, "GOLF.DAT");
  GolferRecord last;
  BuildIndex(Files, Store, last);
  WriteRecord(Files, Store, 3, Golfer("CLARK", 2));
  Store.RecordCount = 3;
  Store.KeyIndex[3] = IndexEntry{3, FitField("CLARK", 30) + "     "};
  WriteRecord(Files, Store, 3, Golfer("CLARK", 5));
  WriteRecord(Files, Store, 1, Golfer("ADAMS", 7));
  std::vector<uint8_t> expected;
  for (const GolferRecord& g : {Golfer("ADAMS", 7), Golfer("BAKER", 1), Golfer("CLARK", 5)}) {
    RecordBytes record = EncodeRecord(g);
    expected.insert(expected.end(), record.begin(), record.end());
  }
  EXPECT_EQ(FileBytes("GOLF.DAT"), expected);
}

}  // namespace

namespace {

int64_t ChangeTimeOf(const std::string& name) {
  struct stat info {};
  stat(name.c_str(), &info);
  return int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
}

// Does what another program does to GOLF.DAT, again until the file's change time has moved from
// the one golf noted: the clock behind it ticks coarsely.
template <typename Change>
void BehindGolf(FileTable& files, Change change) {
  change();
  while (ChangeTimeOf("GOLF.DAT") == files.Open.at(DataFileNumber).KnownChange) {
    usleep(1000);
    change();
  }
}

struct AsSeenTest : DataFileTest {
  std::vector<uint8_t> Club = FileOfGolfers({"ADAMS", "BAKER", "CLARK"});
  void Open() {
    WriteBytes("GOLF.DAT", Club);
    OpenDataFile(Files, Store, "GOLF.DAT");
    GolferRecord last;
    BuildIndex(Files, Store, last);
  }
};

// A backup of exactly the same size copied over a running golf (cp keeps the inode): golf's
// write would mix its old copy of a record into the restored file.
TEST_F(AsSeenTest, ASameSizeBackupOfAWholeFileIsNotWrittenOver) {
  struct Case {
    const char* What;
    std::vector<uint8_t> Backup;
    int16_t Read;     // the record golf showed before the backup came (0: none)
    int16_t Written;  // the record golf then writes
  };
  GolferRecord otherAdams = Golfer("ADAMS", 30);
  otherAdams.LastName = FitField("Adams", 15);
  std::vector<uint8_t> sameKeys = Club;
  RecordBytes other = EncodeRecord(otherAdams);
  std::copy(other.begin(), other.end(), sameKeys.begin());
  for (const Case& c : std::vector<Case>{
           {"the record shown, same key, other names", sameKeys, 1, 1},
           {"the record rewritten holds another key", FileOfGolfers({"ADAMS", "MOORE", "CLARK"}), 0,
            2},
           {"another record holds another key", FileOfGolfers({"ADAMS", "MOORE", "CLARK"}), 1, 1},
           {"an append after another key", FileOfGolfers({"ZED", "BAKER", "CLARK"}), 0, 4}}) {
    Open();
    GolferRecord shown;
    if (c.Read) ReadRecord(Files, c.Read, shown);
    BehindGolf(Files, [&] { WriteBytes("GOLF.DAT", c.Backup); });
    try {
      WriteRecord(Files, Store, c.Written, Golfer(c.Written == 4 ? "DAVIS" : "ADAMS", 9));
      ADD_FAILURE() << c.What << ": written";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.Message, "GOLF.DAT was changed by another program") << c.What;
    }
    EXPECT_EQ(FileBytes("GOLF.DAT"), c.Backup) << c.What;
    EXPECT_FALSE(std::filesystem::exists("GOLF.JNL")) << c.What;
    CloseAllFiles(Files);
  }
}

// The backup keeps every key, and golf's next write goes to another record: the whole file then
// holds what the index says, and the change time is noted again. The record golf showed before
// the backup is still not golf's to write back.
TEST_F(AsSeenTest, TheRecordShownBeforeABackupStaysRefusedAfterAWriteElsewhere) {
  Open();
  GolferRecord shown;
  ReadRecord(Files, 1, shown);
  std::vector<uint8_t> backup = Club;
  backup[100] ^= 1;  // ADAMS's rounds
  BehindGolf(Files, [&] { WriteBytes("GOLF.DAT", backup); });
  GolferRecord baker;
  ReadRecord(Files, 2, baker);
  baker.Handicap = 5;
  WriteRecord(Files, Store, 2, baker);
  EXPECT_TRUE(FileUntouched(Files, DataFileNumber));
  try {
    WriteRecord(Files, Store, 1, shown);
    ADD_FAILURE() << "written";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.Message, "GOLF.DAT was changed by another program");
  }
  const std::vector<uint8_t> after = FileBytes("GOLF.DAT");
  EXPECT_TRUE(std::equal(backup.begin(), backup.begin() + 212, after.begin()));
}

// A chmod or a touch moves the change time and nothing else: the run goes on, and the closer
// look it cost is not made again at the next write.
TEST_F(AsSeenTest, AChmodOrTouchAloneDoesNotEndTheRun) {
  Open();
  GolferRecord record;
  ReadRecord(Files, 2, record);
  BehindGolf(Files, [] { chmod("GOLF.DAT", 0640); });
  WriteRecord(Files, Store, 2, Golfer("BAKER", 5));
  BehindGolf(Files, [] { utimensat(AT_FDCWD, "GOLF.DAT", nullptr, 0); });
  EXPECT_FALSE(FileUntouched(Files, DataFileNumber));
  WriteRecord(Files, Store, 1, Golfer("ADAMS", 6));
  EXPECT_TRUE(FileUntouched(Files, DataFileNumber));
  CloseAllFiles(Files);

  std::vector<uint8_t> expected = Club;
  for (auto [n, g] : {std::pair{0, Golfer("ADAMS", 6)}, std::pair{1, Golfer("BAKER", 5)}}) {
    RecordBytes bytes = EncodeRecord(g);
    std::copy(bytes.begin(), bytes.end(), expected.begin() + n * 212);
  }
  EXPECT_EQ(FileBytes("GOLF.DAT"), expected);
}

}  // namespace
