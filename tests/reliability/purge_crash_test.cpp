// The purge ended by a crash at each of its file calls in turn: the folder must always hold a
// whole data file, lose no purged golfer, and let the program start and purge again.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "records/run_lock.h"
#include "screens/filter_data.h"
#include "shell/main_menu.h"
#include "support/crash_checks.h"
#include "support/file_faults.h"
#include "support/lock_message.h"
#include "support/scenario.h"
#include "support/screen_text.h"
#include "support/scripted_device.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

GolferRecord Marked(GolferRecord record) {
  record.Mark = '*';
  return record;
}

std::string Text(const std::vector<uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

const GolferRecord Able = MakeGolfer("ABLE", "01-02-26", "Able", "Al", {{90, 72}}, 17);
const GolferRecord Baker = MakeGolfer("BAKER", "02-03-26", "Baker", "Bo", {{85, 71}}, 14);
const GolferRecord Cole = MakeGolfer("COLE", "03-04-26", "Cole", "Cy", {{79, 70}}, 9);
const GolferRecord Dunn = MakeGolfer("DUNN", "04-05-26", "Dunn", "Di", {{101, 73}}, 27);

const std::vector<uint8_t> OldFile = DataFileBytes({Cole, Marked(Able), Baker, Marked(Dunn)});
const std::vector<uint8_t> NewFile = DataFileBytes({Baker, Cole});
const std::string Earlier = "\"EARLIER\"\r\n";
const std::string Unplayed = [] {
  std::string items;
  for (int k = 0; k < 19; ++k) items += ",0,0";
  return items;
}();
const std::string AbleLine =
    "\"ABLE\",\"01-02-26\",\"Able\",\"Al\",\"*\",17,90,72" + Unplayed + "\r\n";
const std::string DunnLine =
    "\"DUNN\",\"04-05-26\",\"Dunn\",\"Di\",\"*\",27,101,73" + Unplayed + "\r\n";
const std::vector<uint8_t> Backup = {'o', 'l', 'd'};

// Starts the program's data as start-up does and purges in a child process, which the hook ends
// at file call crashAt of the purge (0: never). The child's wait status.
int PurgeInChild(int crashAt, PowerLoss mode = PowerLoss::Off) {
  pid_t pid = fork();
  if (pid == 0) {
    FileHooks.PowerLossMode = mode;
    ScriptedDevice device;
    Queue(device, {keys::Enter, " "});
    Console con(device);
    SharedState s(con);
    int status = 0;
    try {
      OpenDataFile(s.Files, s.Store, "GOLF.DAT");
      BuildIndex(s.Files, s.Store, s.RecordBuffer);
      if (crashAt != 0) FileHooks.CrashAtCall = FileHooks.Calls + crashAt;
      FilterData(s);
    } catch (...) {
      status = 1;
    }
    _exit(status);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

bool EndedBy(int status, int code) {
  return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

// DELETED.DTA as whole lines, the earlier one first.
std::vector<std::string> DeletedLines() {
  std::string text = Text(FileBytes("DELETED.DTA"));
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));  // a half line: never expected
      break;
    }
    lines.push_back(text.substr(start, end + 2 - start));
    start = end + 2;
  }
  return lines;
}

// The program as the operator starts it: the menu's count, then Esc.
int MenuCountAtStart() {
  ScriptedDevice device;
  Queue(device, {"", keys::Esc});
  Console con(device);
  SharedState state(con);
  if (RunProgram(state) != 0 || device.Shown.empty()) return -1;
  std::string row = TextAt(device.Shown.front(), 4, 20, 60);
  const std::string lead = "There are currently ";
  if (row.rfind(lead, 0) != 0) return -1;
  return std::stoi(row.substr(lead.size()));
}

class PurgeCrash : public testing::TestWithParam<PowerLoss> {};

void CheckAccess(bool foreign) {
  CheckForeignAccess(foreign, "GOLFFILT.DAT");
}

TEST_P(PurgeCrash, EveryFileCallLeavesAWholeFileAndNoGolferLost) {
  for (bool foreign : {false, true}) {
    TempFolder folder;
    int crashes = 0;
    bool sawOld = false;
    bool sawNew = false;
    for (int n = 1;; ++n) {
      SCOPED_TRACE(std::string(foreign ? "0600 of another owner with an access list, " : "") +
                   "ended at file call " + std::to_string(n));
      fs::remove("GOLFFILT.JNL");
      fs::remove("GOLF.DAT");
      WriteBytes("GOLF.DAT", OldFile);
      if (foreign) {
        ASSERT_EQ(chown("GOLF.DAT", 1234, 4321), 0);
        ASSERT_EQ(chmod("GOLF.DAT", 0600), 0);
        ASSERT_TRUE(GiveAccessList("GOLF.DAT", ForeignList));
      }
      WriteBytes("DELETED.DTA", std::vector<uint8_t>(Earlier.begin(), Earlier.end()));
      WriteBytes("GOLF.BAK", Backup);
      fs::remove("GOLFFILT.DAT");

      int status = PurgeInChild(n, GetParam());
      const bool finished = EndedBy(status, 0);
      ASSERT_TRUE(finished || EndedBy(status, CrashExitStatus)) << status;

      const std::vector<uint8_t> data = FileBytes("GOLF.DAT");
      ASSERT_TRUE(data == OldFile || data == NewFile) << data.size() << " bytes";
      sawOld |= data == OldFile;
      sawNew |= data == NewFile;
      EXPECT_EQ(FileBytes("GOLF.BAK"), Backup);
      CheckAccess(foreign);

      // As the next start leaves it: after a purge cut before its rename, the folder as the purge
      // found it (a power cut may have left part of an unsynced line until then).
      EXPECT_EQ(MenuCountAtStart(), data == OldFile ? 4 : 2);
      std::vector<std::string> lines = DeletedLines();
      if (data == OldFile) {
        EXPECT_EQ(lines, std::vector<std::string>{Earlier});
      } else {
        EXPECT_EQ(lines, (std::vector<std::string>{Earlier, AbleLine, DunnLine}));
      }
      EXPECT_FALSE(fs::exists("GOLFFILT.DAT"));
      EXPECT_FALSE(fs::exists("GOLFFILT.JNL"));
      // A purge started again finishes the work, whatever the crash left, and appends no golfer
      // twice.
      ASSERT_TRUE(EndedBy(PurgeInChild(0), 0));
      EXPECT_EQ(FileBytes("GOLF.DAT"), NewFile);
      lines = DeletedLines();
      EXPECT_EQ(lines, (std::vector<std::string>{Earlier, AbleLine, DunnLine}));
      EXPECT_FALSE(fs::exists("GOLFFILT.DAT"));
      EXPECT_FALSE(fs::exists("GOLFFILT.JNL"));
      EXPECT_EQ(FileBytes("GOLF.BAK"), Backup);
      CheckAccess(foreign);

      if (finished) break;
      ++crashes;
    }
    // Both sides of the swap were reached, through every call of the purge.
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(sawNew);
    EXPECT_GE(crashes, 12);
    std::printf("purge crash points%s: %d\n",
                foreign ? " (0600 of another owner, with an access list)" : "", crashes);
  }
}

// A purge ended at each of its file calls; then, before the next start, DELETED.DTA is put back
// from a backup (another file, more lines), copied over in place from a copy that begins with its
// lines before the purge and holds more, or given a second name elsewhere. The start-up's
// clean-up touches none: a journal that does not match is kept aside, said, and GOLF.DAT is
// whole.
TEST_P(PurgeCrash, ADeletedFileReplacedOrLinkedBeforeTheNextStartIsLeftAlone) {
  TempFolder folder;
  const std::string backup = Earlier + "\"FROM\"\r\n\"THE\"\r\n\"BACKUP\"\r\n";
  std::string longer = Earlier;
  for (int i = 0; i < 29; ++i) longer += "\"LATER" + std::to_string(i) + "\",\"*\",20\r\n";
  int crashes = 0;
  int keptAside = 0;
  enum class Way { Replaced, CopiedOver, Linked };
  for (Way way : {Way::Replaced, Way::CopiedOver, Way::Linked}) {
    const bool linked = way == Way::Linked;
    for (int n = 1;; ++n) {
      SCOPED_TRACE(std::string(way == Way::Linked       ? "linked"
                               : way == Way::CopiedOver ? "copied over"
                                                        : "replaced") +
                   ", ended at file call " + std::to_string(n));
      for (const char* name : {"GOLFFILT.JNL", "GOLFFILT.JNL.STALE", "GOLFFILT.DAT", "KEEP.TXT"}) {
        fs::remove(name);
      }
      fs::remove_all("elsewhere");
      WriteBytes("GOLF.DAT", OldFile);
      WriteBytes("DELETED.DTA", std::vector<uint8_t>(Earlier.begin(), Earlier.end()));

      int status = PurgeInChild(n, GetParam());
      const bool finished = EndedBy(status, 0);
      ASSERT_TRUE(finished || EndedBy(status, CrashExitStatus)) << status;
      if (linked) {
        fs::create_directory("elsewhere");
        fs::create_hard_link("DELETED.DTA", "elsewhere/KEEP.TXT");
      } else if (way == Way::CopiedOver) {
        WriteBytes("DELETED.DTA", std::vector<uint8_t>(longer.begin(), longer.end()));
      } else {
        WriteBytes("BACKUP.DTA", std::vector<uint8_t>(backup.begin(), backup.end()));
        fs::rename("BACKUP.DTA", "DELETED.DTA");
      }
      const std::vector<uint8_t> left = FileBytes("DELETED.DTA");
      const std::vector<uint8_t> data = FileBytes("GOLF.DAT");
      ASSERT_TRUE(data == OldFile || data == NewFile) << data.size() << " bytes";

      EXPECT_EQ(MenuCountAtStart(), data == OldFile ? 4 : 2);
      EXPECT_EQ(FileBytes("DELETED.DTA"), left);
      if (linked) {
        EXPECT_EQ(FileBytes("elsewhere/KEEP.TXT"), left);
      }
      EXPECT_FALSE(fs::exists("GOLFFILT.JNL"));
      // Kept aside only for a purge cut before its rename, whose GOLFFILT.DAT then stays too.
      if (fs::exists("GOLFFILT.JNL.STALE")) {
        ++keptAside;
        EXPECT_EQ(data, OldFile);
        EXPECT_TRUE(fs::exists("GOLFFILT.DAT"));
      } else {
        EXPECT_FALSE(fs::exists("GOLFFILT.DAT"));
      }
      if (finished) break;
      ++crashes;
    }
  }
  EXPECT_GE(crashes, 36);
  EXPECT_GE(keptAside, 12);
  std::printf(
      "purge crash points with DELETED.DTA replaced, copied over or linked: %d, journals kept "
      "aside: "
      "%d\n",
      crashes, keptAside);
}

INSTANTIATE_TEST_SUITE_P(Modes, PurgeCrash,
                         testing::Values(PowerLoss::Off, PowerLoss::DropUnsynced,
                                         PowerLoss::TearLastWrite, PowerLoss::KeepSizeLoseData),
                         [](const testing::TestParamInfo<PowerLoss>& info) {
                           switch (info.param) {
                             case PowerLoss::Off:
                               return "Killed";
                             case PowerLoss::DropUnsynced:
                               return "PowerCut";
                             case PowerLoss::TearLastWrite:
                               return "PowerCutTearingTheLastWrite";
                             default:
                               return "PowerCutKeepingTheSize";
                           }
                         });

long PurgeCalls = 0;  // the file calls of the latest PurgeHere

// The purge on this process's data, with the run lock of this run; the failure it ends in.
// Under the lock given, which the purge moves.
std::optional<Failure> PurgeHere(FileCallKind kind, long failAt, int error,
                                 RunLock* lock = nullptr) {
  ScriptedDevice device;
  Queue(device, {keys::Enter, " "});
  Console con(device);
  SharedState s(con);
  if (lock) s.Lock = *lock;
  std::optional<Failure> failure;
  try {
    OpenDataFile(s.Files, s.Store, "GOLF.DAT");
    BuildIndex(s.Files, s.Store, s.RecordBuffer);
    FileHooks.FailAtCall = failAt == 0 ? 0 : FileHooks.Calls + failAt;
    FileHooks.FailKind = kind;
    FileHooks.FailError = error;
    PurgeCalls = -FileHooks.Calls;
    FilterData(s);
  } catch (const Failure& f) {
    failure = f;
  }
  PurgeCalls += FileHooks.Calls;
  ResetFileHooks();
  CloseAllFiles(s.Files);
  if (lock) *lock = s.Lock;
  return failure;
}

void SeedPurge() {
  WriteBytes("GOLF.DAT", OldFile);
  WriteBytes("DELETED.DTA", std::vector<uint8_t>(Earlier.begin(), Earlier.end()));
}

// DELETED.DTA is left as it was to the byte, also when its last line had no line end, which the
// purge gave it.
TEST(PurgeFailure, EveryFailureBeforeTheRenameLeavesTheFolderAsItWas) {
  TempFolder folder;
  for (const std::string& before : {Earlier, Earlier + "\"HALF\",\"0"}) {
    SCOPED_TRACE("DELETED.DTA: " + before);
    const std::string ended = before == Earlier ? before : before + "\r\n";
    auto seed = [&] {
      WriteBytes("GOLF.DAT", OldFile);
      WriteBytes("DELETED.DTA", std::vector<uint8_t>(before.begin(), before.end()));
    };
    seed();
    ASSERT_FALSE(PurgeHere(FileCallKind::Any, 0, 0).has_value());
    const long calls = PurgeCalls;
    int failures = 0;
    for (long n = 1; n <= calls; ++n) {
      SCOPED_TRACE("failed at file call " + std::to_string(n));
      seed();
      std::optional<Failure> failure = PurgeHere(FileCallKind::Any, n, ENOSPC);
      // A disk that stays full: each try fails again, and none leaves anything behind.
      for (int again = 0; failure && again < 2 && FileBytes("GOLF.DAT") == OldFile; ++again) {
        failure = PurgeHere(FileCallKind::Any, n, ENOSPC);
        ASSERT_TRUE(failure.has_value());
      }
      // Only the close of a file opened for reading may fail unseen: it loses nothing.
      if (!failure) {
        EXPECT_EQ(FileBytes("GOLF.DAT"), NewFile);
        continue;
      }
      ++failures;
      if (FileBytes("GOLF.DAT") == OldFile) {
        EXPECT_EQ(Text(FileBytes("DELETED.DTA")), before) << failure->Place;
        EXPECT_FALSE(fs::exists("GOLFFILT.DAT")) << failure->Place;
        EXPECT_FALSE(fs::exists("GOLFFILT.JNL")) << failure->Place;
      } else {
        EXPECT_EQ(FileBytes("GOLF.DAT"), NewFile);
        EXPECT_EQ(failure->Kind, FailureKind::Done) << failure->Place;
        EXPECT_EQ(Text(FileBytes("DELETED.DTA")), ended + AbleLine + DunnLine);
      }
    }
    EXPECT_GE(failures, 12);
  }
}

// A purge on a nearly full disk fails at call n; a crash then comes at each call of the clean-up
// in turn. The next start leaves the folder as the purge found it.
TEST(PurgeFailure, ACrashWhileAFailedPurgeCleansUpLeavesWhatTheNextStartFinishes) {
  TempFolder folder;
  SeedPurge();
  ASSERT_FALSE(PurgeHere(FileCallKind::Any, 0, 0).has_value());
  const long calls = PurgeCalls;
  int crashes = 0;
  for (long n = 1; n <= calls; ++n) {
    for (long m = 1;; ++m) {
      SCOPED_TRACE("failed at call " + std::to_string(n) + ", crashed " + std::to_string(m) +
                   " calls later");
      SeedPurge();
      fs::remove("GOLFFILT.JNL");
      pid_t pid = fork();
      if (pid == 0) {
        ScriptedDevice device;
        Queue(device, {keys::Enter, " "});
        Console con(device);
        SharedState s(con);
        FileHooks.PowerLossMode = PowerLoss::DropUnsynced;
        try {
          OpenDataFile(s.Files, s.Store, "GOLF.DAT");
          BuildIndex(s.Files, s.Store, s.RecordBuffer);
          FileHooks.FailAtCall = FileHooks.Calls + n;
          FileHooks.FailError = ENOSPC;
          FileHooks.CrashAtCall = FileHooks.Calls + n + m;
          FilterData(s);
        } catch (...) {
          _exit(1);
        }
        _exit(0);
      }
      int status = 0;
      waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status));
      const std::vector<uint8_t> data = FileBytes("GOLF.DAT");
      ASSERT_TRUE(data == OldFile || data == NewFile);
      MenuCountAtStart();
      if (data == OldFile) {
        EXPECT_EQ(DeletedLines(), std::vector<std::string>{Earlier});
      } else {
        EXPECT_EQ(DeletedLines(), (std::vector<std::string>{Earlier, AbleLine, DunnLine}));
      }
      EXPECT_FALSE(fs::exists("GOLFFILT.DAT"));
      EXPECT_FALSE(fs::exists("GOLFFILT.JNL"));
      if (WEXITSTATUS(status) != CrashExitStatus) break;
      ++crashes;
    }
  }
  EXPECT_GE(crashes, 20);
}

TEST(PurgeFailure, AFailedRenameKeepsGolfDatLockedAgainstASecondCopy) {
  TempFolder folder;
  SeedPurge();
  RunLock lock;
  ASSERT_EQ(AcquireRunLock(lock), std::nullopt);
  std::optional<Failure> failure = PurgeHere(FileCallKind::Rename, 1, EIO, &lock);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->Place, "while putting GOLFFILT.DAT in the place of GOLF.DAT");
  EXPECT_EQ(FileBytes("GOLF.DAT"), OldFile);
  EXPECT_EQ(DeletedLines(), std::vector<std::string>{Earlier});
  EXPECT_FALSE(fs::exists("GOLFFILT.DAT"));
  RunLock second;
  EXPECT_EQ(LockMessage(AcquireRunLock(second)).value_or("(started)"),
            "GOLF.DAT in this folder is in use by another copy of golf.");
  ReleaseRunLock(second);
  ReleaseRunLock(lock);
}

TEST(PurgeFailure, AHardLinkedDeletedFileIsRefusedAndLeftAlone) {
  TempFolder folder;
  SeedPurge();
  fs::create_hard_link("DELETED.DTA", "OTHER.TXT");
  std::optional<Failure> failure = PurgeHere(FileCallKind::Any, 0, 0);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->Message, "DELETED.DTA has 2 links; golf appends only to a file of one name");
  EXPECT_EQ(FileBytes("GOLF.DAT"), OldFile);
  EXPECT_EQ(Text(FileBytes("OTHER.TXT")), Earlier);
  EXPECT_FALSE(fs::exists("GOLFFILT.DAT"));
}

}  // namespace
