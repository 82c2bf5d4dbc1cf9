// A posting taken back, and a corrected sheet posted in its place, each ended by a crash at each
// of its file calls in turn (also as power cuts that lose what was not synced, or tear the last
// write), and failed at each call: GOLF.DAT is the file before or the file after, and POSTED.LOG
// settles the job on the next run exactly as it settles a posting.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "import_in_child.h"
#include "records/posting_history.h"
#include "records/posting_log.h"
#include "support/crash_checks.h"
#include "support/record_builders.h"

namespace {

const std::vector<GolferRecord> Club = {
    MakeGolfer("ABLE", "01-02-26", "Able", "Al", {{90, 72}}, 17),
    MakeGolfer("BAKER", "02-03-26", "Baker", "Bo", {{85, 71}, {88, 70}}, 15),
};
const std::string Results = "KeyName,Score,CourseRating\nable,80,72\nbaker,81,71\n";
const std::string Mended = "KeyName,Score,CourseRating\nable,80,72\nbaker,79,71\n";

std::string Text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The folder after `--scores results.csv`, and what each job makes of it.
struct Folder {
  std::vector<uint8_t> Posted;
  std::vector<uint8_t> Log;
  std::vector<uint8_t> Replaced;  // the club with only the mended sheet posted
};

Folder MakeFolder() {
  Folder folder;
  WriteText("results.csv", Results);
  WriteText("mended.csv", Mended);
  WriteGolfers("GOLF.DAT", Club);
  EXPECT_EQ(Import({"--scores", "mended.csv"}).Status, 0);
  folder.Replaced = FileBytes("GOLF.DAT");
  std::filesystem::remove("POSTED.LOG");
  WriteGolfers("GOLF.DAT", Club);
  EXPECT_EQ(Import({"--scores", "results.csv"}).Status, 0);
  folder.Posted = FileBytes("GOLF.DAT");
  folder.Log = FileBytes("POSTED.LOG");
  return folder;
}

void Restore(const Folder& folder) {
  WriteBytes("GOLF.DAT", folder.Posted);
  WriteBytes("POSTED.LOG", folder.Log);
  std::filesystem::remove("GOLFIMP.DAT");
}

struct JobCase {
  const char* What;
  std::vector<std::string> Args;
  std::vector<uint8_t> Folder::*Made;  // nullptr: the club as before the posting
  const char* Nothing;
};
const JobCase Jobs[] = {
    {"take-back", {"--unpost", "results.csv"}, nullptr, "othing was taken back"},
    {"replacement",
     {"--scores", "mended.csv", "--instead-of", "results.csv"},
     &Folder::Replaced,
     "othing was posted or taken back"},
};

std::vector<uint8_t> Made(const JobCase& job, const Folder& folder) {
  return job.Made ? folder.*job.Made : DataFileBytes(Club);
}

// Nothing left to settle, and the first posting no longer stands.
void ExpectSettled(const JobCase& job) {
  const std::string log = Text(FileBytes("POSTED.LOG"));
  const PostingHistory history = ReadPostingLog(log);
  for (const LoggedPosting& p : history.Postings) {
    EXPECT_NE(p.Said, LoggedPosting::Outcome::Unsettled);
  }
  const std::vector<PostingSummary> list = ListPostings(log);
  ASSERT_FALSE(list.empty());
  const PostingSummary& first = list.back();
  EXPECT_EQ(first.FileName, "results.csv");
  EXPECT_EQ(first.Now,
            job.Made ? PostingSummary::State::Replaced : PostingSummary::State::TakenBack);
  EXPECT_EQ(
      std::count_if(list.begin(), list.end(),
                    [](const PostingSummary& p) { return p.Now == PostingSummary::State::Posted; }),
      job.Made ? 1 : 0);
}

TEST(UnpostCrash, EveryFileCallLeavesTheFileBeforeOrAfterAndTheLogSettlesIt) {
  for (const JobCase& job : Jobs) {
    for (PowerLoss mode : {PowerLoss::Off, PowerLoss::DropUnsynced, PowerLoss::TearLastWrite}) {
      TempFolder temp;
      const Folder folder = MakeFolder();
      const std::vector<uint8_t> made = Made(job, folder);
      int crashes = 0;
      bool sawBefore = false;
      bool sawAfter = false;
      for (long n = 1;; ++n) {
        SCOPED_TRACE(std::string(job.What) + ", mode " + std::to_string(int(mode)) +
                     ", ended at file call " + std::to_string(n));
        Restore(folder);
        const int status = ImportInChild(job.Args, n, mode);
        const bool finished = EndedBy(status, 0);
        ASSERT_TRUE(finished || EndedBy(status, CrashExitStatus)) << status;
        const std::vector<uint8_t> data = FileBytes("GOLF.DAT");
        const bool done = data == made;
        ASSERT_TRUE(done || data == folder.Posted) << data.size() << " bytes";
        sawBefore |= !done;
        sawAfter |= done;
        // Again: refused when it went in, done when it did not; then done once, and settled.
        ASSERT_TRUE(EndedBy(ImportInChild(job.Args, 0, PowerLoss::Off), done ? 1 : 0));
        EXPECT_EQ(FileBytes("GOLF.DAT"), made);
        ASSERT_TRUE(EndedBy(ImportInChild(job.Args, 0, PowerLoss::Off), 1));
        EXPECT_EQ(FileBytes("GOLF.DAT"), made);
        ExpectSettled(job);
        EXPECT_FALSE(std::filesystem::exists("GOLFIMP.DAT"));
        if (finished) break;
        ++crashes;
      }
      EXPECT_TRUE(sawBefore);
      EXPECT_TRUE(sawAfter);
      EXPECT_GE(crashes, 8);
    }
  }
}

TEST(UnpostFailure, EachFailedCallSaysWhetherItWasDone) {
  for (const JobCase& job : Jobs) {
    SCOPED_TRACE(job.What);
    TempFolder temp;
    const Folder folder = MakeFolder();
    const std::vector<uint8_t> made = Made(job, folder);
    Restore(folder);
    ResetFileHooks();
    ASSERT_EQ(Import(job.Args).Status, 0);
    const long calls = FileHooks.Calls;
    int done = 0;
    int notDone = 0;
    FailEachFileCall(
        calls, DataFileRecords(folder.Posted), DataFileRecords(made),
        [&] { WriteBytes("POSTED.LOG", folder.Log); }, [&] { return Import(job.Args); },
        [&](const ImportRun& run, bool replaced) {
          if (run.Status == 0) {
            EXPECT_TRUE(replaced) << run.Err;
          } else {
            EXPECT_EQ(run.Status, 2) << run.Err;
            const bool saysNotDone = run.Err.find(job.Nothing) != std::string::npos;
            EXPECT_EQ(saysNotDone, !replaced) << run.Err;
            done += !saysNotDone;
            notDone += saysNotDone;
          }
          ImportRun next = Import(job.Args);
          EXPECT_EQ(next.Status, replaced ? 1 : 0) << next.Err;
          EXPECT_EQ(FileBytes("GOLF.DAT"), made);
          ExpectSettled(job);
          EXPECT_FALSE(std::filesystem::exists("GOLFIMP.DAT"));
        });
    EXPECT_GT(done, 0);
    EXPECT_GT(notDone, 0);
  }
}

// A take-back cut short, and golf changed GOLF.DAT before the next run: whether it went in cannot
// be told, so neither the take-back nor the sheet's posting goes ahead until someone looks.
TEST(UnpostCrash, ATakeBackCutShortAndGolfSinceIsRefusedUntilSomeoneLooks) {
  TempFolder temp;
  const Folder folder = MakeFolder();
  Restore(folder);
  ASSERT_EQ(Import({"--unpost", "results.csv"}).Status, 0);
  std::string log = Text(FileBytes("POSTED.LOG"));
  const size_t word = log.find("\r\ntaken back\t");
  ASSERT_NE(word, std::string::npos);
  WriteText("POSTED.LOG", log.substr(0, word + 2));
  std::vector<GolferRecord> changed = Club;
  changed[0].FirstName = FitField("Alan", FirstNameWidth);
  WriteGolfers("GOLF.DAT", changed);

  ImportRun unpost = Import({"--unpost", "results.csv"});
  EXPECT_EQ(unpost.Status, 1);
  EXPECT_NE(unpost.Err.find(" was cut short, and GOLF.DAT has changed since, so whether it was "
                            "taken back cannot be told"),
            std::string::npos)
      << unpost.Err;
  ImportRun post = Import({"--scores", "results.csv"});
  EXPECT_EQ(post.Status, 1);
  EXPECT_NE(post.Err.find("was cut short; GOLF.DAT has changed since, so whether they are still "
                          "in cannot be told: look at the golfers' scores, and post with --again "
                          "if they are not there"),
            std::string::npos)
      << post.Err;
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(changed));
}

}  // namespace
