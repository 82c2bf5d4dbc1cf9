// An import ended by a crash at each of its file calls in turn, also as a power cut that loses
// what was not synced: GOLF.DAT is always the old file or the new one, whole, and the same
// import run again finishes the work.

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

#include "files/files.h"
#include "import_run.h"
#include "records/journal.h"
#include "records/run_lock.h"
#include "support/crash_checks.h"
#include "support/file_faults.h"
#include "support/record_builders.h"

namespace {

const std::vector<GolferRecord> OldClub = {
    MakeGolfer("ABLE", "01-02-26", "Able", "Al", {{90, 72}}, 17),
    MakeGolfer("BAKER", "02-03-26", "Baker", "Bo", {{85, 71}}, 13),
};
const std::vector<GolferRecord> NewClub = {
    MakeGolfer("ABLE", "01-02-26", "Able", "Al", {{90, 72}}, 17),
    MakeGolfer("BAKER", "", "Baker", "", {{80, 72}}, 8),
    MakeGolfer("COLE", "", "Cole", "", {{75, 70}}, 5),
};
const std::string Csv =
    "KeyName,LastName,Score1,CourseRating1\nbaker,Baker,80,72\ncole,Cole,75,70\n";

// The import in a child process, which the hook ends at its file call crashAt (0: never); with
// cutAfter, the power goes once the import has ended, as it may at any time after.
int ImportInChild(long crashAt, PowerLoss mode, bool cutAfter = false) {
  pid_t pid = fork();
  if (pid == 0) {
    ResetFileHooks();
    FileHooks.PowerLossMode = mode;
    if (crashAt != 0) FileHooks.CrashAtCall = FileHooks.Calls + crashAt;
    const int status = Import({"--replace", "club.csv"}).Status;
    if (cutAfter) SimulatePowerLoss();
    _exit(status);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

bool EndedBy(int status, int code) {
  return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

void CheckAccess(bool foreign) {
  CheckForeignAccess(foreign, "GOLFIMP.DAT");
}

TEST(ImportCrash, EveryFileCallLeavesTheOldFileOrTheNewOneWhole) {
  for (bool foreign : {false, true}) {
    for (PowerLoss mode : {PowerLoss::Off, PowerLoss::DropUnsynced, PowerLoss::TearLastWrite}) {
      TempFolder folder;
      WriteText("club.csv", Csv);
      int crashes = 0;
      bool sawOld = false;
      bool sawNew = false;
      for (long n = 1;; ++n) {
        SCOPED_TRACE(std::string(foreign ? "0600 of another owner with an access list, " : "") +
                     "mode " + std::to_string(int(mode)) + ", ended at file call " +
                     std::to_string(n));
        std::filesystem::remove("GOLF.DAT");
        WriteBytes("GOLF.DAT", DataFileBytes(OldClub));
        if (foreign) {
          ASSERT_EQ(chown("GOLF.DAT", 1234, 4321), 0);
          ASSERT_EQ(chmod("GOLF.DAT", 0600), 0);
          ASSERT_TRUE(GiveAccessList("GOLF.DAT", ForeignList));
        }
        int status = ImportInChild(n, mode);
        const bool finished = EndedBy(status, 0);
        ASSERT_TRUE(finished || EndedBy(status, CrashExitStatus)) << status;

        const std::vector<uint8_t> data = FileBytes("GOLF.DAT");
        ASSERT_TRUE(data == DataFileBytes(OldClub) || data == DataFileBytes(NewClub))
            << data.size() << " bytes";
        sawOld |= data == DataFileBytes(OldClub);
        sawNew |= data == DataFileBytes(NewClub);
        CheckAccess(foreign);
        // Whatever the crash left (a GOLFIMP.DAT too), the import run again finishes the work.
        ASSERT_TRUE(EndedBy(ImportInChild(0, PowerLoss::Off), 0));
        EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(NewClub));
        EXPECT_FALSE(std::filesystem::exists("GOLFIMP.DAT"));
        CheckAccess(foreign);
        if (finished) break;
        ++crashes;
      }
      EXPECT_TRUE(sawOld);
      EXPECT_TRUE(sawNew);
      EXPECT_GE(crashes, 5);
      std::printf("import crash points%s: %d\n",
                  foreign ? " (0600 of another owner, with an access list)" : "", crashes);
    }
  }
}

// Into a folder without GOLF.DAT, where the import makes one to take golf's lock: a crash at any
// file call leaves no golfer or the new club, and once the import has ended a power cut takes
// nothing away.
TEST(ImportCrash, IntoAFolderWithoutGolfDatEveryFileCallLeavesNoGolferOrTheNewClub) {
  const std::vector<uint8_t> imported = DataFileBytes({NewClub[1], NewClub[2]});
  for (PowerLoss mode : {PowerLoss::Off, PowerLoss::DropUnsynced, PowerLoss::TearLastWrite}) {
    TempFolder folder;
    WriteText("club.csv", Csv);
    int crashes = 0;
    for (long n = 1;; ++n) {
      SCOPED_TRACE("mode " + std::to_string(int(mode)) + ", ended at file call " +
                   std::to_string(n));
      std::filesystem::remove("GOLF.DAT");
      int status = ImportInChild(n, mode, true);
      const bool finished = EndedBy(status, 0);
      ASSERT_TRUE(finished || EndedBy(status, CrashExitStatus)) << status;
      const std::vector<uint8_t> data =
          std::filesystem::exists("GOLF.DAT") ? FileBytes("GOLF.DAT") : std::vector<uint8_t>{};
      ASSERT_TRUE(data.empty() || data == imported) << data.size() << " bytes";
      if (finished) {
        EXPECT_EQ(data, imported);
        break;
      }
      ASSERT_TRUE(EndedBy(ImportInChild(0, PowerLoss::Off), 0));
      EXPECT_EQ(FileBytes("GOLF.DAT"), imported);
      EXPECT_FALSE(std::filesystem::exists("GOLFIMP.DAT"));
      ++crashes;
    }
    EXPECT_GE(crashes, 5);
  }
}

// What a folder holds of golf's data: GOLF.DAT's bytes, or nothing, and whether GOLFIMP.DAT is.
std::string DataInFolder() {
  std::string held = "GOLF.DAT ";
  if (std::filesystem::exists("GOLF.DAT")) {
    const std::vector<uint8_t> bytes = FileBytes("GOLF.DAT");
    held += std::to_string(bytes.size()) + " bytes " + std::string(bytes.begin(), bytes.end());
  } else {
    held += "missing";
  }
  return held + (std::filesystem::exists("GOLFIMP.DAT") ? ", GOLFIMP.DAT" : "");
}

// Into a folder without GOLF.DAT, each file call failing in turn: whatever the import leaves
// (the GOLF.DAT it made for the lock too) is on the disk once it has ended, for golf started
// next writes its records into that file.
TEST(ImportFailure, WhatAFailedImportLeavesOutlastsAPowerCut) {
  TempFolder folder;
  WriteText("club.csv", Csv);
  ResetFileHooks();
  ASSERT_EQ(Import({"--replace", "club.csv"}).Status, 0);
  const long calls = FileHooks.Calls;
  ResetFileHooks();
  int failed = 0;
  for (long n = 1; n <= calls; ++n) {
    SCOPED_TRACE("failed at file call " + std::to_string(n));
    std::filesystem::remove("GOLF.DAT");
    std::filesystem::remove("GOLFIMP.DAT");
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t pid = fork();
    if (pid == 0) {
      close(pipeEnds[0]);
      ResetFileHooks();
      FileHooks.PowerLossMode = PowerLoss::DropUnsynced;
      FileHooks.FailAtCall = n;
      FileHooks.FailError = EIO;
      const int status = Import({"--replace", "club.csv"}).Status;
      FileHooks.FailAtCall = 0;
      const std::string before = DataInFolder();
      SimulatePowerLoss();
      const std::string report = before == DataInFolder() ? "" : before + " | " + DataInFolder();
      if (write(pipeEnds[1], report.data(), report.size()) < 0) _exit(3);
      _exit(status);
    }
    close(pipeEnds[1]);
    std::string lost;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
      lost.append(buffer, size_t(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(lost, "") << "before and after the power cut";
    failed += WEXITSTATUS(status) != 0;
  }
  EXPECT_GT(failed, 5);
}

// Each file call of the import failing in turn: what it says of GOLF.DAT is what the folder holds,
// and the GOLFIMP.DAT of a failed swap is removed.
TEST(ImportFailure, EachFailedCallSaysWhetherGolfDatChanged) {
  TempFolder folder;
  WriteText("club.csv", Csv);
  WriteBytes("GOLF.DAT", DataFileBytes(OldClub));
  ResetFileHooks();
  ASSERT_EQ(Import({"--replace", "club.csv"}).Status, 0);
  const long calls = FileHooks.Calls;
  int inPlace = 0;
  int unchanged = 0;
  FailEachFileCall(
      calls, OldClub, NewClub, [] { std::filesystem::remove("GOLFIMP.DAT"); },
      [] {
        return Import({"--replace", "club.csv"});
      },
      [&](const ImportRun& run, bool replaced) {
        // Only a close after the work is done may fail unseen.
        if (run.Status == 0) {
          EXPECT_TRUE(replaced) << run.Err;
          return;
        }
        EXPECT_EQ(run.Status, 2) << run.Err;
        const bool saysInPlace =
            run.Err.find("; the new GOLF.DAT is in place\n") != std::string::npos;
        const bool saysUnchanged =
            run.Err.find("; GOLF.DAT has not been changed\n") != std::string::npos;
        EXPECT_EQ(saysInPlace, replaced) << run.Err;
        EXPECT_FALSE(saysInPlace && saysUnchanged) << run.Err;
        EXPECT_FALSE(std::filesystem::exists("GOLFIMP.DAT")) << run.Err;
        inPlace += saysInPlace;
        unchanged += saysUnchanged;
      });
  EXPECT_GT(inPlace, 0);
  EXPECT_GT(unchanged, 0);
}

// What golf's start-up does with a GOLF.JNL its crash left, the import does first: put back into
// the record it guards, or, when that record is no longer what the write left (a backup copied
// over GOLF.DAT meanwhile), kept as GOLF.JNL.STALE with GOLF.DAT left alone, and said.
TEST(ImportAfterACrashOfGolf, AJournalIsPutBackOnlyIntoItsOwnFileAndAStaleOneIsSaid) {
  GolferRecord marked = OldClub[0];
  marked.Mark = '*';
  GolferRecord restored = OldClub[0];
  restored.Date = "12-12-25";
  const JournalBytes journal =
      EncodeJournal(JournalEntry{1, EncodeRecord(OldClub[0]), EncodeRecord(marked)});
  struct Case {
    const char* What;
    GolferRecord OnDisk;
    bool RolledBack;
  };
  for (const Case& c : {Case{"the mark written, the journal left", marked, true},
                        Case{"a backup copied over GOLF.DAT", restored, false}}) {
    TempFolder folder;
    WriteBytes("GOLF.DAT", DataFileBytes({c.OnDisk, OldClub[1]}));
    WriteBytes("GOLF.JNL", journal);
    WriteText("club.csv", Csv);
    ImportRun run = Import({"--replace", "club.csv"});
    EXPECT_EQ(run.Status, 0) << c.What << "\n" << run.Err;
    EXPECT_FALSE(std::filesystem::exists("GOLF.JNL")) << c.What;
    std::vector<GolferRecord> expected = NewClub;
    if (c.RolledBack) {
      EXPECT_FALSE(std::filesystem::exists("GOLF.JNL.STALE")) << c.What;
      EXPECT_EQ(run.Err.find("GOLF.JNL"), std::string::npos) << c.What << "\n" << run.Err;
    } else {
      expected[0] = restored;
      EXPECT_EQ(FileBytes("GOLF.JNL.STALE"), journal) << c.What;
      EXPECT_NE(run.Err.find("golf-import: GOLF.JNL does not belong to GOLF.DAT as it is now (the "
                             "file was replaced or changed since the journal was written); "
                             "GOLF.DAT was left as it is and the journal kept as "
                             "GOLF.JNL.STALE.\n"),
                std::string::npos)
          << c.What << "\n"
          << run.Err;
    }
    EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(expected)) << c.What;
  }
}

// A golf started in the moment after the rename finds the new GOLF.DAT locked: the import's lock
// went over to the new file before it took the name.
TEST(ImportCrash, AGolfStartedRightAfterTheRenameIsKeptOut) {
  TempFolder folder;
  WriteGolfers("GOLF.DAT", OldClub);
  WriteText("club.csv", Csv);
  std::optional<std::string> second;
  FileHooks.AfterRename = [&] {
    if (second || std::filesystem::exists("GOLFIMP.DAT")) return;
    RunLock lock;
    std::optional<LockRefusal> refusal = AcquireRunLock(lock);
    second = refusal ? refusal->Message : "(started)";
    ReleaseRunLock(lock);
  };
  ImportRun run = Import({"--replace", "club.csv"});
  ResetFileHooks();
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(NewClub));
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(second->find("in use"), std::string::npos) << *second;
}

}  // namespace
