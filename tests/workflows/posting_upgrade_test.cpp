// Across versions: a posting that an earlier golf-import left pending in POSTED.LOG, with the
// fingerprints of its day, is settled by the built golf-import from what GOLF.DAT is.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "records/posting_log.h"
#include "support/record_builders.h"
#include "support/temp_folder.h"

namespace {

// The key is in lower case, yet it has to find ABLE AL for the posting to succeed.
const std::string Sheet = "KeyName,Score,CourseRating\nable al,80,72\n";

// Its Pending line, the Posted line after it lost: GOLF.DAT was Club() before it, and Club()
// with 80 on 72 added after.
const std::string EarlierPending =
    "posting\t2027-01-04\t03:51:51\t"
    "sheet=c33de287ee7afe6d3e4256b93a86985b49e5e196cfbb042c328bd9a95ec2f555\t"
    "before=ceeb1ea48a9764cd\tafter=58ac2826b428a646\tfile=results.csv\tABLE AL (80, 72)\t"
    "check=d6f85e9cf255e1dd\r\n";

// The fingerprints in EarlierPending belong to these exact rounds: change one and the pending line
// no longer fits the file written from them.
std::vector<GolferRecord> Club() {
  return {MakeGolfer("ABLE AL", "11-01-26", "Able", "Al", {{90, 72}, {85, 70}, {88, 71}}, 16)};
}

struct Posting {
  int Status;
  std::string Err;
};

// Works in the current folder, so the caller must hold a TempFolder. The temporary stream closes
// at the end of its statement, which puts the sheet on disk before the program starts. system
// returns a wait status, from which WEXITSTATUS takes the exit code.
Posting PostSheet() {
  std::ofstream("results.csv") << Sheet;
  const int status = std::system(GOLF_IMPORT_BINARY " --scores results.csv > out 2> err");
  std::ifstream err("err");
  return {WEXITSTATUS(status), {std::istreambuf_iterator<char>(err), {}}};
}

std::vector<LoggedPosting> Logged() {
  const std::vector<uint8_t> bytes = FileBytes("POSTED.LOG");
  return ReadPostingLog(std::string(bytes.begin(), bytes.end())).Postings;
}

// The first block posts with no log present, and its GOLF.DAT is the expected result for the other
// two. Each block has its own folder, so no log or data file carries over.
TEST(PostingUpgrade, APostingLeftPendingBeforeIsSettledFromWhatGolfDatIs) {
  std::vector<uint8_t> posted;
  {
    TempFolder folder;
    WriteGolfers("GOLF.DAT", Club());
    ASSERT_EQ(PostSheet().Status, 0);
    posted = FileBytes("GOLF.DAT");
  }
  {
    SCOPED_TRACE("GOLF.DAT is the file it made: posted, and not posted again");
    TempFolder folder;
    WriteBytes("GOLF.DAT", posted);
    WriteBytes("POSTED.LOG", {EarlierPending.begin(), EarlierPending.end()});
    const Posting run = PostSheet();
    // The same sheet is refused once the pending posting is known to have reached GOLF.DAT.
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_NE(run.Err.find("posted before, on 2027-01-04 at 03:51:51"), std::string::npos)
        << run.Err;
    EXPECT_EQ(FileBytes("GOLF.DAT"), posted);
    // Still one entry: the pending one was settled and no second was added. The assert also guards
    // the index below.
    ASSERT_EQ(Logged().size(), 1u);
    EXPECT_EQ(Logged()[0].Said, LoggedPosting::Outcome::Posted);
  }
  {
    SCOPED_TRACE("GOLF.DAT is the file it found: not posted, and posted now");
    TempFolder folder;
    WriteGolfers("GOLF.DAT", Club());
    WriteBytes("POSTED.LOG", {EarlierPending.begin(), EarlierPending.end()});
    const Posting run = PostSheet();
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Equal bytes show that 80 on 72 went in once.
    EXPECT_EQ(FileBytes("GOLF.DAT"), posted);
    // The old entry stays, now as not posted, and the new posting follows it.
    ASSERT_EQ(Logged().size(), 2u);
    EXPECT_EQ(Logged()[0].Said, LoggedPosting::Outcome::NotPosted);
    EXPECT_EQ(Logged()[1].Said, LoggedPosting::Outcome::Posted);
  }
}

}  // namespace
