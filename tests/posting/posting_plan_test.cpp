// The posting as a job, without files: the sheet's rounds added to the records, the log's Pending
// lines settled by the records, and a sheet posted before refused unless asked again.

#include "posting/posting_plan.h"

#include <gtest/gtest.h>

#include "support/record_builders.h"

namespace {

const std::string Sheet = "KeyName,Score,CourseRating,Date\r\nBAKER,80,72,2026-06-01\r\n";

std::vector<GolferRecord> Club() {
  return {MakeGolfer("ABLE", "", "Able", "", {{85, 70}}, 0),
          MakeGolfer("BAKER", "", "Baker", "", {}, 0)};
}

PostingAsked Asked(bool again = false) {
  return {"results.csv", "2026-06-02", "10:00:00", again};
}

// The log a run cut short leaves: its Pending line alone.
std::string PendingLog(const PostingLine& pending) {
  return PostingLineText(pending) + "\r\n";
}

TEST(PostingPlan, AddsTheRoundsAndNamesTheRecordsBeforeAndAfterInItsPendingLine) {
  const ScoreSheet sheet = ReadScoreSheet(Sheet, "results.csv", {});
  const PostingPlan plan = PlanPosting(Club(), sheet, "", Asked());
  ASSERT_TRUE(plan.Refusals.empty());
  ASSERT_EQ(plan.Records.size(), 2u);
  EXPECT_EQ(plan.Records[0], Club()[0]);
  EXPECT_EQ(plan.Records[1].Rounds[0].Score, 80);
  EXPECT_EQ(plan.Pending.What, PostingLine::Kind::Pending);
  EXPECT_EQ(plan.Pending.Before, RecordsDigest(Club()));
  EXPECT_EQ(plan.Pending.After, RecordsDigest(plan.Records));
  ASSERT_EQ(plan.Pending.Golfers.size(), 1u);
  EXPECT_EQ(plan.Pending.Golfers[0].Was, Club()[1]);
  EXPECT_EQ(plan.Pending.Golfers[0].Now, plan.Records[1]);
  EXPECT_EQ(plan.Pending.Golfers[0].Added, (std::vector<LoggedRound>{{{80, 72}, "06-01-26"}}));
  EXPECT_TRUE(plan.Settling.empty());
}

// A Pending line is settled by the records it finds: those it made (posted, and the sheet then
// refused as posted before), those it found (not posted, and the sheet posts), or any other
// (left unsettled, and the sheet refused as it cannot be told).
TEST(PostingPlan, APendingLineIsSettledByTheRecordsItFinds) {
  const ScoreSheet sheet = ReadScoreSheet(Sheet, "results.csv", {});
  const PostingPlan first = PlanPosting(Club(), sheet, "", Asked());
  const std::string log = PendingLog(first.Pending);
  std::vector<GolferRecord> changed = Club();
  changed[0].Rounds[0].Score = 99;
  struct Case {
    std::vector<GolferRecord> Records;
    bool Settled;
    bool Refused;
  };
  const Case cases[] = {{first.Records, true, true}, {Club(), true, false}, {changed, false, true}};
  for (const Case& c : cases) {
    const PostingPlan plan = PlanPosting(c.Records, sheet, log, Asked());
    EXPECT_EQ(plan.Settling.size(), c.Settled ? 1u : 0u);
    EXPECT_EQ(!plan.Refusals.empty(), c.Refused);
    // Asked again, the sheet posts whatever the log says.
    EXPECT_TRUE(PlanPosting(c.Records, sheet, log, Asked(true)).Refusals.empty());
  }
}

TEST(PostingPlan, ASheetWithoutScoresOrWithAnUnknownGolferIsRefused) {
  for (const char* text : {"KeyName,Score,CourseRating,Date\r\n",
                           "KeyName,Score,CourseRating,Date\r\nNOBODY,80,72,2026-06-01\r\n"}) {
    const ScoreSheet sheet = ReadScoreSheet(text, "results.csv", {});
    EXPECT_FALSE(PlanPosting(Club(), sheet, "", Asked()).Refusals.empty()) << text;
  }
}

// The posting finds each row's golfer once, and the keys it found them under are the ones its
// log names the sheet's rows by: a row by key, by name in either order, unknown, or refused.
TEST(PostingPlan, TheKeysPostedAreThoseTheSheetIsNamedBy) {
  const std::string sheets[] = {
      "KeyName,Score,CourseRating\r\nABLE,80,72\r\nNOBODY,81,72\r\nBAKER,x,72\r\n",
      "Name,Score,CourseRating\r\nBaker,80,72\r\nAble,81,72\r\nCarter Dan,82,72\r\n",
  };
  for (const std::string& text : sheets) {
    const ScoreSheet sheet = ReadScoreSheet(text, "results.csv", {});
    EXPECT_EQ(PostScores(Club(), sheet).Keys, PostedKeys(Club(), sheet)) << text;
  }
}

}  // namespace
