// A posting of scores ended by a crash at each of its file calls in turn, also as a power cut
// that loses what was not synced: GOLF.DAT is the old file or the new one, and POSTED.LOG never
// lets the next run post the sheet a second time, nor keeps it from posting one that did not go
// in.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "import_in_child.h"
#include "records/posting_log.h"
#include "support/crash_checks.h"
#include "support/record_builders.h"

namespace {

const std::vector<GolferRecord> OldClub = {
    MakeGolfer("ABLE", "01-02-26", "Able", "Al", {{90, 72}}, 17),
    MakeGolfer("BAKER", "02-03-26", "Baker", "Bo", {{85, 71}}, 13),
};
const std::vector<GolferRecord> NewClub = {
    MakeGolfer("ABLE", "01-02-26", "Able", "Al", {{80, 72}, {90, 72}}, 12),
    MakeGolfer("BAKER", "02-03-26", "Baker", "Bo", {{85, 71}}, 13),
};
const std::string Sheet = "KeyName,Score,CourseRating\nable,80,72\n";

int Postings(LoggedPosting::Outcome outcome) {
  const std::vector<uint8_t> bytes = FileBytes("POSTED.LOG");
  const PostingHistory history = ReadPostingLog(std::string(bytes.begin(), bytes.end()));
  return int(std::count_if(history.Postings.begin(), history.Postings.end(),
                           [&](const LoggedPosting& p) { return p.Said == outcome; }));
}

TEST(PostScoresCrash, EveryFileCallLeavesThePostingInBothOrInNeither) {
  ASSERT_NE(DataFileBytes(OldClub), DataFileBytes(NewClub));
  for (PowerLoss mode : {PowerLoss::Off, PowerLoss::DropUnsynced, PowerLoss::TearLastWrite}) {
    TempFolder folder;
    WriteText("results.csv", Sheet);
    int crashes = 0;
    bool sawOld = false;
    bool sawNew = false;
    for (long n = 1;; ++n) {
      SCOPED_TRACE("mode " + std::to_string(int(mode)) + ", ended at file call " +
                   std::to_string(n));
      WriteBytes("GOLF.DAT", DataFileBytes(OldClub));
      std::filesystem::remove("POSTED.LOG");
      std::filesystem::remove("GOLFIMP.DAT");
      const int status = ImportInChild({"--scores", "results.csv"}, n, mode);
      const bool finished = EndedBy(status, 0);
      ASSERT_TRUE(finished || EndedBy(status, CrashExitStatus)) << status;

      const std::vector<uint8_t> data = FileBytes("GOLF.DAT");
      const bool posted = data == DataFileBytes(NewClub);
      ASSERT_TRUE(posted || data == DataFileBytes(OldClub)) << data.size() << " bytes";
      sawOld |= !posted;
      sawNew |= posted;
      // The same sheet again: refused when it went in, posted when it did not; after that it is
      // in GOLF.DAT once and the log says so once, with nothing left to settle.
      ASSERT_TRUE(
          EndedBy(ImportInChild({"--scores", "results.csv"}, 0, PowerLoss::Off), posted ? 1 : 0));
      EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(NewClub));
      ASSERT_TRUE(EndedBy(ImportInChild({"--scores", "results.csv"}, 0, PowerLoss::Off), 1));
      EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(NewClub));
      EXPECT_EQ(Postings(LoggedPosting::Outcome::Posted), 1);
      EXPECT_EQ(Postings(LoggedPosting::Outcome::Unsettled), 0);
      EXPECT_FALSE(std::filesystem::exists("GOLFIMP.DAT"));
      if (finished) break;
      ++crashes;
    }
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(sawNew);
    EXPECT_GE(crashes, 8);
  }
}

// Each file call of the posting failing in turn: what it says is what the folder holds, and the
// log agrees with GOLF.DAT once the next run has settled it.
TEST(PostScoresFailure, EachFailedCallSaysWhetherTheScoresWerePosted) {
  TempFolder folder;
  WriteText("results.csv", Sheet);
  WriteBytes("GOLF.DAT", DataFileBytes(OldClub));
  ResetFileHooks();
  ASSERT_EQ(Import({"--scores", "results.csv"}).Status, 0);
  const long calls = FileHooks.Calls;
  int posted = 0;
  int notPosted = 0;
  FailEachFileCall(
      calls, OldClub, NewClub, [] { std::filesystem::remove("POSTED.LOG"); },
      [] {
        return Import({"--scores", "results.csv"});
      },
      [&](const ImportRun& run, bool replaced) {
        if (run.Status == 0) {
          EXPECT_TRUE(replaced) << run.Err;
        } else {
          EXPECT_EQ(run.Status, 2) << run.Err;
          const bool saysNotPosted = run.Err.find("othing was posted") != std::string::npos;
          EXPECT_EQ(saysNotPosted, !replaced) << run.Err;
          posted += !saysNotPosted;
          notPosted += saysNotPosted;
        }
        ImportRun next = Import({"--scores", "results.csv"});
        EXPECT_EQ(next.Status, replaced ? 1 : 0) << next.Err;
        EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(NewClub));
        EXPECT_FALSE(std::filesystem::exists("GOLFIMP.DAT"));
      });
  EXPECT_GT(posted, 0);
  EXPECT_GT(notPosted, 0);
}

}  // namespace
