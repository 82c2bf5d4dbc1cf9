#include "records/replace_data_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>

#include "records/data_file.h"
#include "support/access_lists.h"
#include "support/as_user.h"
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
Swap ReplaceAfresh(long failAt, std::function<void()> beforeRename = {},
                   std::function<void()> prepare = {}) {
  WriteBytes("GOLF.DAT", DataFileBytes(Old));
  if (prepare) prepare();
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
  EXPECT_EQ(AcquireRunLock(second).value_or(LockRefusal{}).Kind,
            LockRefusalKind::HeldByGolfOrImport);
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

struct stat StatOf(const std::string& name) {
  struct stat info {};
  EXPECT_EQ(lstat(name.c_str(), &info), 0) << name;
  return info;
}

// Another program puts a file under the name GOLF.DAT while the replace runs (a backup restored
// by cp and mv, a sync client's copy, or the file renamed aside and another put there): the
// rename, which would put a copy of the old data over it, is refused, and the file is kept.
TEST(ReplaceDataFile, AFileRenamedOverGolfDatMeanwhileIsNeverWrittenOver) {
  const std::vector<uint8_t> restored =
      DataFileBytes({MakeGolfer("COLE", "03-04-26", "Cole", "Cy")});
  auto restore = [&] {
    WriteBytes("RESTORE.TMP", restored);
    fs::rename("RESTORE.TMP", "GOLF.DAT");
  };
  auto renameAside = [&] {
    fs::rename("GOLF.DAT", "ASIDE.DAT");
    WriteBytes("GOLF.DAT", restored);
  };
  struct Case {
    const char* What;
    std::function<void()> Act;
    bool AtTheLocksMove;  // in the moment the lock moves to the new file, else before that
  };
  for (const Case& c : std::vector<Case>{{"restored before the rename's step", restore, false},
                                         {"restored as the lock moves", restore, true},
                                         {"renamed aside as the lock moves", renameAside, true}}) {
    SCOPED_TRACE(c.What);
    TempFolder folder;
    bool acted = false;
    auto act = [&] {
      if (acted) return;
      acted = true;
      c.Act();
    };
    Swap swap = ReplaceAfresh(0, [&] {
      if (c.AtTheLocksMove) {
        FileHooks.BeforeLock = act;
      } else {
        act();
      }
    });
    EXPECT_TRUE(acted);
    EXPECT_EQ(swap.Result.Outcome, ReplaceOutcome::NotReplaced);
    const Failure failure = swap.Result.What.value_or(Failure{});
    EXPECT_EQ(failure.Message, "GOLF.DAT was replaced by another program");
    EXPECT_EQ(failure.Place, "in Testing GOLF.DAT");
    EXPECT_EQ(FileBytes("GOLF.DAT"), restored);
    Release(swap);
  }
}

// An access list on GOLF.DAT (setfacl -m u:2002:rw on a 0600 file) is the new file's too, with
// the owning group still without rights, although the mode's group bits (the list's mask) say
// rw-.
TEST(ReplaceDataFile, TheNewFileKeepsTheOldOnesAccessList) {
  TempFolder folder;
  const std::string list = "u::rw-,u:2002:rw-,g::---,m::rw-,o::---";
  Swap swap = ReplaceAfresh(
      0, [&] { EXPECT_EQ(AccessListText("GOLFNEW.DAT"), list); },
      [&] {
        ASSERT_EQ(chmod("GOLF.DAT", 0600), 0);
        ASSERT_TRUE(GiveAccessList("GOLF.DAT", list));
      });
  EXPECT_EQ(swap.Result.Outcome, ReplaceOutcome::Replaced);
  EXPECT_EQ(AccessListText("GOLF.DAT"), list);
  EXPECT_EQ(StatOf("GOLF.DAT").st_mode & 07777, 0660u);
  Release(swap);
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

// GOLF.DAT of another owner and group (the tests run as the superuser, who may give it away):
// the new file has its mode, group and owner, already while the data is written into it.
TEST(ReplaceDataFile, TheNewFileKeepsTheOldOnesModeGroupAndOwner) {
  TempFolder folder;
  umask(022);
  for (mode_t mode : {0600, 0640, 0660, 0604, 0644, 02660}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    auto same = [&](const std::string& name) {
      struct stat info = StatOf(name);
      EXPECT_EQ(info.st_mode & 07777, mode);
      EXPECT_EQ(info.st_uid, 1234u);
      EXPECT_EQ(info.st_gid, 4321u);
    };
    Swap swap = ReplaceAfresh(
        0, [&] { same("GOLFNEW.DAT"); },
        [&] {
          ASSERT_EQ(chown("GOLF.DAT", 1234, 4321), 0);
          ASSERT_EQ(chmod("GOLF.DAT", mode), 0);
        });
    EXPECT_EQ(swap.Result.Outcome, ReplaceOutcome::Replaced);
    EXPECT_EQ(swap.Result.Notice, std::nullopt);
    same("GOLF.DAT");
    EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(New));
    Release(swap);
    fs::remove("GOLF.DAT");
  }
}

// The file a replace makes is its maker's alone until it has the old one's access: never open
// to more users than the file it replaces, not even empty.
TEST(ReplaceDataFile, TheNewFileIsMadeForItsMakerAlone) {
  TempFolder folder;
  umask(0);
  FileTable files;
  OpenPrivateRecordFile(files, "GOLFNEW.DAT", 2, 212);
  EXPECT_EQ(StatOf("GOLFNEW.DAT").st_mode & 07777, 0600u);
  CloseAllFiles(files);
  umask(022);
}

// A club's folder shared by a group (its files 0660, of the club's account and group), replaced
// by another member: the owner cannot be kept and is said; the group and mode are, so that the
// club's account can still write the file. A member of no such group gets no group rights.
TEST(ReplaceDataFile, AGroupSharedFolderKeepsWorkingAfterAnotherMemberReplacesTheFile) {
  struct Case {
    const char* What;
    std::vector<gid_t> Groups;  // of the member, uid 5555 of group 5555
    mode_t Folder;
    mode_t Mode;  // GOLF.DAT of uid 1234, group 4321
    mode_t After;
    gid_t AfterGroup;
    const char* Notice;
  };
  for (
      const Case& c : std::vector<Case>{
          {"a member of the club group",
           {4321},
           0770,
           0660,
           0660,
           4321,
           "GOLF.DAT now belongs to uid 5555, who replaced it, not to its owner uid 1234 (only the "
           "superuser can give a file away); its mode 0660 and group gid 4321 were kept."},
          {"in no group of the file",
           {},
           0777,
           0666,
           0606,
           5555,
           "GOLF.DAT now belongs to uid 5555, who replaced it, not to its owner uid 1234 (only the "
           "superuser can give a file away); its mode 0666 was kept without the group's rights, "
           "as gid 4321 could not be kept."}}) {
    SCOPED_TRACE(c.What);
    TempFolder folder;
    ASSERT_EQ(chown(".", 0, 4321), 0);
    ASSERT_EQ(chmod(".", c.Folder), 0);
    WriteBytes("GOLF.DAT", DataFileBytes(Old));
    ASSERT_EQ(chown("GOLF.DAT", 1234, 4321), 0);
    ASSERT_EQ(chmod("GOLF.DAT", c.Mode), 0);
    int status = AsUser(5555, 5555, c.Groups, [&] {
      Swap swap;
      if (AcquireRunLock(swap.Lock)) return 1;
      GolferStore store;
      OpenDataFile(swap.Files, store, "GOLF.DAT");
      const std::vector<uint8_t> bytes = DataFileBytes(New);
      swap.Result =
          ReplaceDataFile(swap.Files, swap.Lock, {"GOLFNEW.DAT", bytes, "in Testing", {}});
      Release(swap);
      if (swap.Result.Outcome != ReplaceOutcome::Replaced) return 2;
      return swap.Result.Notice.value_or("") == c.Notice ? 0 : 3;
    });
    EXPECT_EQ(status, 0);
    struct stat info = StatOf("GOLF.DAT");
    EXPECT_EQ(info.st_mode & 07777, c.After);
    EXPECT_EQ(info.st_uid, 5555u);
    EXPECT_EQ(info.st_gid, c.AfterGroup);
    EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(New));
    if (c.AfterGroup == 4321) {
      // The club's account, of the club group, opens it for writing as golf does.
      EXPECT_EQ(AsUser(1234, 4321, {4321},
                       [] {
                         FileTable files;
                         GolferStore store;
                         OpenDataFile(files, store, "GOLF.DAT");
                         CloseAllFiles(files);
                         return store.RecordCount == 2 ? 0 : 1;
                       }),
                0);
    }
  }
}

}  // namespace
