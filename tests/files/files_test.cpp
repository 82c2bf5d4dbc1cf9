/*
 * Checks the file layer on real files in a scratch folder: opening, fixed-length records, appended
 * lines, replacing and deleting. A typical test prepares a file byte by byte, opens it under a
 * number in the fixture's table, brings about a failure and compares the message, the place and
 * the bytes left on the disk. Failures come either from the system itself (links, a FIFO, a size
 * limit) or from the global FileHooks, which make a chosen call fail or imitate a power cut. As
 * those hooks are shared by the whole program, they have to be reset before the next test.
 */
#include "files/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "files/file_calls.h"
#include "support/file_faults.h"
#include "support/temp_folder.h"

namespace {

// Runs an operation that must fail and gives its failure.
template <typename Operation>
Failure FailureOf(Operation operation) {
  try {
    operation();
  } catch (const Failure& failure) {
    return failure;
  }
  // Reached when the operation returned normally. The test is marked as failed but goes on, and
  // the empty Failure given back makes the caller's comparisons of message and place fail as well.
  // An exception of another type is not caught here.
  ADD_FAILURE() << "no failure";
  return {};
}

// Byte i is seed + 7 * i, cut to 8 bits: Pattern(3, 250) gives 250, 1, 8. Neighbouring bytes
// differ, so data that lands at a wrong offset shows up in a comparison, as it would not with a
// constant fill.
std::vector<uint8_t> Pattern(size_t count, uint8_t seed) {
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = uint8_t(seed + i * 7);
  return bytes;
}

// Folder is declared before Files, so it is destroyed after it, and the destructor's body runs
// before both: the files are closed while their folder is still there. The hooks are reset here
// too, so that a test left early by an ASSERT does not pass its planned failures on to the next
// one.
struct FilesTest : testing::Test {
  TempFolder Folder;
  FileTable Files;
  ~FilesTest() override {
    CloseAllFiles(Files);
    ResetFileHooks();
  }
};

TEST_F(FilesTest, ExistingContentsAreKeptAndRecordsLandAtTheirOffsets) {
  WriteBytes("DATA.DAT", Pattern(20, 1));
  OpenRecordFile(Files, "DATA.DAT", 2, 10);
  EXPECT_EQ(FileLength(Files, 2), 20);

  std::vector<uint8_t> record = Pattern(10, 100);
  PutRecord(Files, 2, 3, record.data(), 10);  // just past the end: extends the file
  PutRecord(Files, 2, 1, record.data(), 4);   // a shorter transfer leaves the rest
  EXPECT_EQ(FileLength(Files, 2), 30);

  // Record 3 starts at (3 - 1) * 10 = 20, the old end, so the file grows to 30 bytes. The 4-byte
  // write to record 1 changes bytes 0 to 3 and must leave bytes 4 to 9 as they were.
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
  // Filled with 0xFF so that a byte GetRecord leaves untouched cannot pass for one it set to zero.
  std::vector<uint8_t> read(10, 0xFF);
  // Record 2 covers bytes 10 to 19 of a 15-byte file: five bytes come from the file and the other
  // five must be zeros.
  GetRecord(Files, 1, 2, read.data(), 10);
  std::vector<uint8_t> expected = Pattern(15, 1);
  expected.erase(expected.begin(), expected.begin() + 10);
  expected.resize(10, 0);
  EXPECT_EQ(read, expected);

  read.assign(10, 0xFF);
  // Record 9 would start at byte 80, wholly past the end. That is no failure, and reading there
  // must not make the file longer.
  GetRecord(Files, 1, 9, read.data(), 10);
  EXPECT_EQ(read, std::vector<uint8_t>(10, 0));
  EXPECT_EQ(FileLength(Files, 1), 15);
}

TEST_F(FilesTest, RecordNumberBelowOneIsRefused) {
  OpenRecordFile(Files, "GOLF.DAT", 1, 212);
  std::vector<uint8_t> buffer(212);
  // With records counted from 1, number 0 would mean the offset -212 and -1 the offset -424.
  for (int32_t n : {0, -1}) {
    Failure get = FailureOf([&] { GetRecord(Files, 1, n, buffer.data(), 212); });
    EXPECT_EQ(get.Message, "Bad record number");
    EXPECT_EQ(get.Place, "while reading GOLF.DAT");
    Failure put = FailureOf([&] { PutRecord(Files, 1, n, buffer.data(), 212); });
    EXPECT_EQ(put.Message, "Bad record number");
    EXPECT_EQ(put.Place, "while writing GOLF.DAT");
  }
  // The file was empty when opened, so a length of 0 shows that the refused writes put nothing in
  // it.
  EXPECT_EQ(FileLength(Files, 1), 0);
}

TEST_F(FilesTest, WriteToAFullDiskIsReported) {
  // /dev/full is a Linux device that opens normally and fails every write with ENOSPC, so this
  // error comes from the system and not from the hooks.
  OpenRecordFile(Files, "/dev/full", 1, 212);
  std::vector<uint8_t> record = Pattern(212, 3);
  Failure failure = FailureOf([&] { PutRecord(Files, 1, 1, record.data(), 212); });
  EXPECT_EQ(failure.Message, "Disk full");
  EXPECT_EQ(failure.Place, "while writing /dev/full");
}

TEST_F(FilesTest, FailedWriteLeavesTheFileAsItWas) {
  // An append, an append over a partial last record, and a change in place.
  struct Case {
    int Error;
    int32_t RecordNumber;
    std::string Message;
  };
  // The file holds 24 bytes: two whole records and 4 bytes of a third. A write to record 3 covers
  // bytes 20 to 29, so undoing it means both restoring those 4 bytes and keeping the length at 24.
  // Records 1 and 2 lie wholly inside the file, where the old contents alone matter.
  for (const Case& c : std::vector<Case>{{ENOSPC, 3, "Disk full"},
                                         {EDQUOT, 3, "Disk full"},
                                         {EIO, 3, "Device I/O error"},
                                         {EROFS, 1, "Permission denied"},
                                         {EIO, 2, "Device I/O error"}}) {
    std::vector<uint8_t> before = Pattern(2 * 10 + 4, uint8_t(c.Error));
    WriteBytes("DATA.DAT", before);
    OpenRecordFile(Files, "DATA.DAT", 1, 10);
    std::vector<uint8_t> record = Pattern(10, 200);
    FailNextCall(FileCallKind::Write, c.Error);
    Failure failure = FailureOf([&] { PutRecord(Files, 1, c.RecordNumber, record.data(), 10); });
    EXPECT_EQ(failure.Message, c.Message);
    EXPECT_EQ(failure.Place, "while writing DATA.DAT");
    EXPECT_EQ(FileBytes("DATA.DAT"), before) << c.Message << " record " << c.RecordNumber;
    // Zero means the planned failure was used up, so the write below runs without one.
    EXPECT_EQ(FileHooks.FailAtCall, 0);

    // The fault was one write only: the next one goes through.
    PutRecord(Files, 1, c.RecordNumber, record.data(), 10);
    std::vector<uint8_t> after = FileBytes("DATA.DAT");
    EXPECT_TRUE(
        std::equal(record.begin(), record.end(), after.begin() + (c.RecordNumber - 1) * 10));
    CloseFile(Files, 1);
  }
}

TEST_F(FilesTest, WriteFieldsAppendsOneLinePerCall) {
  WriteBytes("DELETED.DTA", {'o', 'l', 'd', '\r', '\n'});
  OpenAppendFile(Files, "DELETED.DTA", 3);
  // The text goes to the file as it is given: the quote inside the third field is not doubled, and
  // the numbers are not padded. The call itself adds the CR LF.
  WriteFields(Files, 3, {"\"SMITH JOHN\",\"12-23-26\",\" a \"b\",-5,0,32767,\"\",-32768"});
  WriteFields(Files, 3, {"7"});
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
  WriteFields(Files, 3, {"\"KEPT\""});
  FailNextCall(FileCallKind::Write, ENOSPC);
  Failure failure = FailureOf([&] { WriteFields(Files, 3, {"\"LOST\",1"}); });
  EXPECT_EQ(failure.Message, "Disk full");
  EXPECT_EQ(failure.Place, "while writing DELETED.DTA");
  // The earlier line stays whole with its CR LF, so the next append would start on a line of its
  // own.
  std::vector<uint8_t> expected = {'"', 'K', 'E', 'P', 'T', '"', '\r', '\n'};
  EXPECT_EQ(FileBytes("DELETED.DTA"), expected);
}

TEST_F(FilesTest, OpenFailuresAreReported) {
  std::filesystem::create_directory("FOLDER");
  struct Case {
    std::string Name;
    std::string Message;
  };
  // In the last case a plain file stands where a folder is needed. It gets the same message as a
  // folder that does not exist.
  for (const Case& c : std::vector<Case>{{"NOWHERE/GOLF.DAT", "Path not found"},
                                         {"FOLDER", "Path/File access error"},
                                         {"GOLF.DAT/X", "Path not found"}}) {
    if (c.Name == "GOLF.DAT/X") WriteBytes("GOLF.DAT", {});
    Failure failure = FailureOf([&] { OpenRecordFile(Files, c.Name, 1, 212); });
    EXPECT_EQ(failure.Message, c.Message) << c.Name;
    EXPECT_EQ(failure.Place, "while opening " + c.Name);
    failure = FailureOf([&] { OpenAppendFile(Files, c.Name, 3); });
    EXPECT_EQ(failure.Message, c.Message) << c.Name;
  }
  // A failed open must leave no entry in the table, or its number would seem taken by a file that
  // was never opened.
  EXPECT_TRUE(Files.Open.empty());
}

// A missing name is "File not found" where its folder is there (also through a link to it), and
// "Path not found" where it is not; the place says what was being done to which file.
TEST_F(FilesTest, MissingNamesAreReportedWithWhatWasBeingDone) {
  std::filesystem::create_directory("REAL");
  std::filesystem::create_directory_symlink("REAL", "LINKED");
  struct Case {
    std::string Name;
    std::string Message;
  };
  for (const Case& c : std::vector<Case>{{"GOLF.DAT", "File not found"},
                                         {"LINKED/GOLF.DAT", "File not found"},
                                         {"NOWHERE/GOLF.DAT", "Path not found"}}) {
    Failure failure = FailureOf([&] { ReplaceFile(c.Name, "GOLFFILT.DAT"); });
    EXPECT_EQ(failure.Message, c.Message) << c.Name;
    EXPECT_EQ(failure.Place, "while putting " + c.Name + " in the place of GOLFFILT.DAT");
    // DeleteFile reports a missing file, unlike DiscardFile, which passes over it.
    failure = FailureOf([&] { DeleteFile(c.Name); });
    EXPECT_EQ(failure.Message, c.Message) << c.Name;
    EXPECT_EQ(failure.Place, "while removing " + c.Name);
  }
}

TEST_F(FilesTest, ReplaceTakesTheOldNamesPlaceAndDiscardIgnoresAMissingFile) {
  WriteBytes("GOLF.DAT", {1});
  WriteBytes("GOLFFILT.DAT", {2, 3});
  ReplaceFile("GOLFFILT.DAT", "GOLF.DAT");
  EXPECT_EQ(FileBytes("GOLF.DAT"), (std::vector<uint8_t>{2, 3}));
  EXPECT_FALSE(std::filesystem::exists("GOLFFILT.DAT"));

  // The first replacement moved GOLFFILT.DAT away, so this one has no source. It must fail without
  // touching GOLF.DAT, which still holds the new bytes.
  Failure failure = FailureOf([&] { ReplaceFile("GOLFFILT.DAT", "GOLF.DAT"); });
  EXPECT_EQ(failure.Message, "File not found");
  EXPECT_EQ(failure.Place, "while putting GOLFFILT.DAT in the place of GOLF.DAT");
  EXPECT_EQ(FileBytes("GOLF.DAT"), (std::vector<uint8_t>{2, 3}));

  DiscardFile("GOLF.DAT");
  EXPECT_FALSE(std::filesystem::exists("GOLF.DAT"));
  DiscardFile("GOLF.DAT");
  std::filesystem::create_directory("FOLDER");
  // Only a missing name is passed over. A name that is there but cannot be removed as a file, such
  // as a folder, is still reported.
  failure = FailureOf([&] { DiscardFile("FOLDER"); });
  EXPECT_EQ(failure.Message, "Path/File access error");
  EXPECT_EQ(failure.Place, "while removing FOLDER");
}

TEST_F(FilesTest, NamesAreNeverFollowedThroughALinkNorTakenOverWhenCreated) {
  WriteBytes("ELSEWHERE.DAT", Pattern(10, 5));
  std::filesystem::create_symlink("ELSEWHERE.DAT", "LINK.DAT");
  std::filesystem::create_symlink("NOWHERE.DAT", "DANGLING.DAT");
  // The two links test different things: following the first would open a file under another name,
  // and following the second while creating would make NOWHERE.DAT. The checks after the loop look
  // for both effects.
  for (const char* name : {"LINK.DAT", "DANGLING.DAT"}) {
    Failure failure = FailureOf([&] { OpenRecordFile(Files, name, 1, 10); });
    EXPECT_EQ(failure.Message, "Path/File access error") << name;
    failure = FailureOf([&] { OpenAppendFile(Files, name, 3); });
    EXPECT_EQ(failure.Message, "Path/File access error") << name;
  }
  EXPECT_EQ(FileBytes("ELSEWHERE.DAT"), Pattern(10, 5));
  EXPECT_FALSE(std::filesystem::exists("NOWHERE.DAT"));

  // A FIFO with no reader fails at once instead of holding the program.
  ASSERT_EQ(mkfifo("DELETED.DTA", 0666), 0);
  Failure failure = FailureOf([&] { OpenAppendFile(Files, "DELETED.DTA", 3); });
  EXPECT_EQ(failure.Message, "Path/File access error");
  EXPECT_TRUE(Files.Open.empty());
}

TEST_F(FilesTest, AFileSizeLimitIsAFullDiskAndTheWriteIsUndone) {
  // As the program sets it at start-up: the limit fails the write instead of killing.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  std::vector<uint8_t> before = Pattern(1000, 9);
  WriteBytes("DATA.DAT", before);
  OpenRecordFile(Files, "DATA.DAT", 1, 212);
  rlimit limit = saved;
  // Record 5 covers bytes 848 to 1059, across the limit of 1024. The system can take the first 176
  // bytes before it refuses the rest, which overwrites the old bytes 848 to 999 and lengthens the
  // file to 1024. The undo therefore has to restore 152 bytes and cut the file back to 1000.
  limit.rlim_cur = 1024;
  setrlimit(RLIMIT_FSIZE, &limit);
  std::vector<uint8_t> record = Pattern(212, 1);
  Failure failure = FailureOf([&] { PutRecord(Files, 1, 5, record.data(), 212); });
  // The limit and the signal's handling belong to the whole process, so both are put back before
  // anything is checked; otherwise later tests would run under them.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(failure.Message, "Disk full");
  EXPECT_EQ(failure.Place, "while writing DATA.DAT");
  EXPECT_EQ(FileBytes("DATA.DAT"), before);
}

TEST_F(FilesTest, AWriteToAFileRemovedOrReplacedMeanwhileIsReported) {
  std::vector<uint8_t> record = Pattern(10, 3);
  struct Case {
    const char* What;
    void (*Meddle)();
  };
  for (const Case& c :
       std::vector<Case>{{"removed", [] { std::filesystem::remove("DATA.DAT"); }},
                         {"replaced", [] { std::filesystem::rename("OTHER.DAT", "DATA.DAT"); }}}) {
    WriteBytes("DATA.DAT", Pattern(20, 1));
    WriteBytes("OTHER.DAT", Pattern(20, 2));
    OpenRecordFile(Files, "DATA.DAT", 1, 10);
    // On POSIX systems an open descriptor stays usable after its file loses its name. The write
    // would then succeed on a file that nobody can find by that name, so PutRecord must compare
    // the name with what it has open.
    c.Meddle();
    Failure failure = FailureOf([&] { PutRecord(Files, 1, 3, record.data(), 10); });
    EXPECT_EQ(failure.Message, "File removed or replaced") << c.What;
    EXPECT_EQ(failure.Place, "while writing DATA.DAT") << c.What;
    CloseFile(Files, 1);
    if (std::string(c.What) == "replaced") {
      // The file that took over the name must not receive the record either.
      EXPECT_EQ(FileBytes("DATA.DAT"), Pattern(20, 2));
    }
  }
}

// A log whose name was given to another file after it was opened is not cut by what the other
// holds: neither file loses a byte.
TEST_F(FilesTest, ALogReplacedUnderItsNameIsNotCut) {
  const std::string log = "a line\nhalf a li";
  const std::string other = "x\ny";
  WriteBytes("POSTED.LOG", std::vector<uint8_t>(log.begin(), log.end()));
  WriteBytes("OTHER.LOG", std::vector<uint8_t>(other.begin(), other.end()));
  OpenAppendFile(Files, "POSTED.LOG", 6);
  // The second name keeps the opened log reachable after the rename below takes its first one, so
  // its bytes can be compared at the end.
  std::filesystem::create_hard_link("POSTED.LOG", "KEPT.LOG");
  std::filesystem::rename("OTHER.LOG", "POSTED.LOG");
  // The opened log's last whole line ends at byte 7, the other file's at byte 2. Cutting one file
  // at a place worked out from the other would lose bytes, so the call has to fail before it cuts.
  Failure failure = FailureOf([&] { CutPartialLine(Files, 6, nullptr); });
  EXPECT_EQ(failure.Message, "File removed or replaced");
  CloseFile(Files, 6);
  EXPECT_EQ(FileBytes("KEPT.LOG"), std::vector<uint8_t>(log.begin(), log.end()));
  EXPECT_EQ(FileBytes("POSTED.LOG"), std::vector<uint8_t>(other.begin(), other.end()));
}

TEST_F(FilesTest, ADiskThatDiesDuringAWriteIsReportedAndSaysWhenTheFileIsNotBack) {
  // The disk dies at each call of a change in place in turn: either the file is as it was, or
  // the report says it could not be put back, and where.
  const std::vector<uint8_t> before = Pattern(30, 4);
  std::vector<uint8_t> record = Pattern(10, 200);
  int notPutBack = 0;
  // Each round lets one more call through before the disk dies. The loop ends when PutRecord needs
  // fewer calls than that and succeeds, so the number of calls it makes need not be known here.
  for (long call = 1;; ++call) {
    WriteBytes("DATA.DAT", before);
    OpenRecordFile(Files, "DATA.DAT", 1, 10);
    // Set after the open, so that the failing call is counted from PutRecord's own first call.
    FileHooks = FileTestHooks{};
    FileHooks.FailAtCall = call;
    FileHooks.FailError = EIO;
    // Later calls fail as well, so the attempt to put the old bytes back fails too. This is what
    // leads to the longer report below.
    FileHooks.FailLaterCalls = true;
    std::optional<Failure> failure;
    try {
      PutRecord(Files, 1, 2, record.data(), 10);
    } catch (const Failure& f) {
      failure = f;
    }
    // Reset before the files are closed, so that the dead disk does not reach the closing or the
    // next round's preparation.
    ResetFileHooks();
    CloseAllFiles(Files);
    if (!failure) break;  // the write was done before the disk died
    EXPECT_EQ(failure->Message, "Device I/O error");
    if (failure->Place == "while writing DATA.DAT, which could not be put back at record 2") {
      ++notPutBack;
    } else {
      EXPECT_EQ(failure->Place, "while writing DATA.DAT") << "call " << call;
      // The short report promises that the record is unchanged, so the bytes are compared just in
      // this branch. After the longer report the file's contents are left open.
      EXPECT_EQ(FileBytes("DATA.DAT"), before) << "call " << call;
    }
  }
  // The write, its sync and the check of the name.
  EXPECT_GE(notPutBack, 3);
}

// The power-loss mode of the test seam, which the crash tests rely on to find a missing sync.
TEST_F(FilesTest, APowerCutLosesWhatWasNotSynced) {
  auto text = [](const std::string& name) {
    std::vector<uint8_t> bytes = FileBytes(name);
    return std::string(bytes.begin(), bytes.end());
  };
  // Goes through SysWrite, the call that the hooks watch; a write made around it would not be
  // known to the simulated power cut.
  auto write = [](int fd, const std::string& bytes, off_t offset) {
    EXPECT_EQ(SysWrite(fd, bytes.data(), bytes.size(), offset), ssize_t(bytes.size()));
  };
  for (PowerLoss mode : {PowerLoss::DropUnsynced, PowerLoss::TearLastWrite}) {
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      std::filesystem::remove_all(entry.path());
    }
    WriteBytes("KEPT.DAT", {'k', 'e', 'p', 't'});
    WriteBytes("GONE.DAT", {'g', 'o', 'n', 'e'});
    WriteBytes("MOVED.DAT", {'m', 'o', 'v', 'e'});
    // Turned on after the three files are made, so their names and contents count as already on
    // the disk.
    FileHooks.PowerLossMode = mode;
    int folder = open(".", O_RDONLY | O_DIRECTORY);

    int kept = SysOpen("KEPT.DAT", O_RDWR);
    write(kept, "KEPT", 0);
    ASSERT_EQ(SysSync(kept), 0);
    write(kept, "1234", 4);
    // The file now reads "KEabcd34". The two unsynced writes overlap each other and the synced
    // text, so going back to "KEPT" takes undoing both the changed bytes and the added length.
    write(kept, "abcd", 2);

    int made = SysOpen("MADE.DAT", O_RDWR | O_CREAT | O_EXCL, 0666);
    write(made, "made", 0);
    ASSERT_EQ(SysSync(made), 0);  // its data, but not its name
    ASSERT_EQ(SysUnlink("GONE.DAT"), 0);
    ASSERT_EQ(SysRename("MOVED.DAT", "THERE.DAT"), 0);

    int synced = SysOpen("SYNCED.DAT", O_RDWR | O_CREAT | O_EXCL, 0666);
    ASSERT_EQ(SysSync(folder), 0);  // this name lasts, and so would the ones before
    // Written after the folder's sync, which makes the name last but not these bytes. It is also
    // the latest write of all, so it is the one that TearLastWrite keeps half of.
    write(synced, "lost", 0);

    SimulatePowerLoss();
    for (int fd : {kept, made, synced, folder}) close(fd);
    if (mode == PowerLoss::DropUnsynced) {
      EXPECT_EQ(text("KEPT.DAT"), "KEPT");
      EXPECT_EQ(text("SYNCED.DAT"), "");
    } else {
      // The latest write is kept in part: the first half of "lost".
      EXPECT_EQ(text("KEPT.DAT"), "KEPT");
      EXPECT_EQ(text("SYNCED.DAT"), "lo");
    }
    EXPECT_TRUE(std::filesystem::exists("MADE.DAT"));
    EXPECT_FALSE(std::filesystem::exists("GONE.DAT"));  // synced in the folder with the others
    EXPECT_TRUE(std::filesystem::exists("THERE.DAT"));
    ResetFileHooks();
  }

  // Names that were never synced in their folder go back.
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::filesystem::remove_all(entry.path());
  }
  WriteBytes("GONE.DAT", {'g'});
  WriteBytes("MOVED.DAT", {'m'});
  FileHooks.PowerLossMode = PowerLoss::DropUnsynced;
  int made = SysOpen("MADE.DAT", O_RDWR | O_CREAT | O_EXCL, 0666);
  close(made);
  ASSERT_EQ(SysUnlink("GONE.DAT"), 0);
  ASSERT_EQ(SysRename("MOVED.DAT", "THERE.DAT"), 0);
  // No folder was synced this time, so the creation, the removal and the renaming are all undone,
  // and the removed file comes back with its contents.
  SimulatePowerLoss();
  EXPECT_FALSE(std::filesystem::exists("MADE.DAT"));
  EXPECT_EQ(FileBytes("GONE.DAT"), std::vector<uint8_t>{'g'});
  EXPECT_EQ(FileBytes("MOVED.DAT"), std::vector<uint8_t>{'m'});
  EXPECT_FALSE(std::filesystem::exists("THERE.DAT"));
  // Counting the entries shows that nothing else is left in the folder, whatever its name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                          std::filesystem::directory_iterator()),
            2);
}

// A file made new has its name on the disk when the open returns; one made to be named with its
// folder's next sync is lost to a power cut before that sync, and kept after it.
TEST_F(FilesTest, ANameLeftToTheFoldersNextSyncLastsOnlyOnceItComes) {
  FileHooks.PowerLossMode = PowerLoss::DropUnsynced;
  OpenAppendFile(Files, "LATER.DTA", 3, NameSync::WithFolder);
  OpenRecordFile(Files, "LATER.DAT", 4, 212, NameSync::WithFolder);
  CloseAllFiles(Files);
  SimulatePowerLoss();
  EXPECT_FALSE(std::filesystem::exists("LATER.DTA"));
  EXPECT_FALSE(std::filesystem::exists("LATER.DAT"));

  // Made anew, because the first power cut took the name away. The same kind of open now lasts,
  // and the difference is the folder sync that the next open brings.
  OpenAppendFile(Files, "LATER.DTA", 3, NameSync::WithFolder);
  OpenRecordFile(Files, "NOW.DAT", 4, 212);  // syncs the folder: both names last
  CloseAllFiles(Files);
  SimulatePowerLoss();
  EXPECT_TRUE(std::filesystem::exists("LATER.DTA"));
  EXPECT_TRUE(std::filesystem::exists("NOW.DAT"));
  ResetFileHooks();
}

}  // namespace
