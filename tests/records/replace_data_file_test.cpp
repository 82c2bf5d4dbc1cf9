#include "records/replace_data_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>

#include "records/data_file.h"
#include "support/file_faults.h"
#include "support/lock_message.h"
#include "support/record_builders.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const std::vector<GolferRecord> Old = {MakeGolfer("ABLE", "01-02-26", "Able", "Al")};
const std::vector<GolferRecord> New = {MakeGolfer("ABLE", "01-02-26", "Able", "Al"),
                                       MakeGolfer("BAKER", "02-03-26", "Baker", "Bo")};

struct Swap {
  RunLock Lock;
  FileTable Files;
  ReplaceResult Result;
  long Calls = 0;  // the file calls of the replace
};

// GOLF.DAT under lock and open as golf holds it, replaced by New; the failAt-th file call of the
// replace fails (0: none).
Swap ReplaceAfresh(long failAt, std::function<void()> beforeRename = {}) {
  WriteBytes("GOLF.DAT", DataFileBytes(Old));
  Swap swap;
  EXPECT_EQ(LockMessage(AcquireRunLock(swap.Lock)), std::nullopt);
  GolferStore store;
  OpenDataFile(swap.Files, store, "GOLF.DAT");
  ResetFileHooks();
  FileHooks.FailAtCall = failAt;
  FileHooks.FailError = EIO;
  const std::vector<uint8_t> bytes = DataFileBytes(New);
  swap.Result = ReplaceDataFile(swap.Files, swap.Lock,
                                {"GOLFNEW.DAT", bytes, "in Testing", std::move(beforeRename)});
  swap.Calls = FileHooks.Calls;
  ResetFileHooks();
  return swap;
}

void Release(Swap& swap) {
  CloseAllFiles(swap.Files);
  ReleaseRunLock(swap.Lock);
}

TEST(ReplaceDataFile, TheNewFileTakesTheNameUnderTheLock) {
  TempFolder folder;
  WriteBytes("GOLFNEW.DAT", {9, 9, 9});  // left by a run cut short
  Swap swap = ReplaceAfresh(0);
  EXPECT_EQ(swap.Result.Outcome, ReplaceOutcome::Replaced);
  EXPECT_FALSE(swap.Result.What.has_value());
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(New));
  EXPECT_FALSE(fs::exists("GOLFNEW.DAT"));
  // The lock went with the new file, and the old file's lock is let go.
  EXPECT_EQ(swap.Lock.Previous, -1);
  RunLock second;
  EXPECT_EQ(AcquireRunLock(second).value_or(LockRefusal{}).Kind, LockRefusalKind::HeldByGolf);
  ReleaseRunLock(second);
  EXPECT_TRUE(swap.Files.Open.empty());
  Release(swap);
}

// Every call failing in turn: each failure is reported, and the outcome says what the folder
// holds.
TEST(ReplaceDataFile, EachFailureSaysWhetherTheNewFileIsInPlace) {
  TempFolder folder;
  Swap clean = ReplaceAfresh(0);
  Release(clean);
  std::set<ReplaceOutcome> seen;
  for (long n = 1; n <= clean.Calls; ++n) {
    Swap swap = ReplaceAfresh(n);
    const ReplaceOutcome outcome = swap.Result.Outcome;
    seen.insert(outcome);
    EXPECT_NE(outcome, ReplaceOutcome::Replaced) << "call " << n;
    EXPECT_NE(swap.Result.What.value_or(Failure{}).Message, "") << "call " << n;
    const bool replaced = FileBytes("GOLF.DAT") == DataFileBytes(New);
    EXPECT_EQ(replaced, outcome == ReplaceOutcome::ReplacedNotSynced) << "call " << n;
    if (!replaced) {
      EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(Old)) << "call " << n;
    }
    Release(swap);
  }
  EXPECT_EQ(seen, (std::set<ReplaceOutcome>{ReplaceOutcome::NotReplaced,
                                            ReplaceOutcome::ReplacedNotSynced}));
}

// What must be on the disk before the new file counts is written while the new file is whole
// under its own name and GOLF.DAT still the old one; a failure there replaces nothing.
TEST(ReplaceDataFile, BeforeTheRenameTheOldFileStandsAndTheNewOneIsWhole) {
  TempFolder folder;
  bool ran = false;
  Swap swap = ReplaceAfresh(0, [&] {
    ran = true;
    EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(Old));
    EXPECT_EQ(FileBytes("GOLFNEW.DAT"), DataFileBytes(New));
    Fail("Disk full", "in Testing DELETED.DTA");
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(swap.Result.Outcome, ReplaceOutcome::NotReplaced);
  EXPECT_EQ(swap.Result.What.value_or(Failure{}).Place, "in Testing DELETED.DTA");
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(Old));
  // The new file is left for the caller to remove in its own order.
  EXPECT_TRUE(fs::exists("GOLFNEW.DAT"));
  Release(swap);
}

}  // namespace
