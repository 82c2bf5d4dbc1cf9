// Taking a posting back and posting a corrected sheet in its place, as pure plans over records
// and the posting as the log keeps it; what makes two sheets the same sheet or the same
// competition. No files.

#include "posting/take_back.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "posting/post_scores.h"
#include "posting/posting_plan.h"
#include "posting/sheet_digest.h"
#include "sheets/score_sheet.h"
#include "support/record_builders.h"

namespace {

std::vector<GolferRecord> Club() {
  return PostingClub();
}

// What --rating and --date give the sheet.
ScoreSheetRules Rules(int16_t rating, std::optional<std::string> date = std::nullopt) {
  ScoreSheetRules rules;
  rules.Rating = rating;
  rules.Date = std::move(date);
  return rules;
}

ScoreSheet Sheet(const std::string& text, ScoreSheetRules rules = {}) {
  ScoreSheet sheet = ReadScoreSheet(text, "results.csv", rules);
  EXPECT_TRUE(sheet.Refusals.empty()) << Describe(sheet.Refusals.front());
  return sheet;
}

const std::string Results =
    "Name,Score,CourseRating,Date\n"
    "Tom Anderson,80,71,03-13-27\n"
    "Anne Evans,102,71,03-13-27\n"
    "Linda Baker,95,72,03-13-27\n"
    "Tom Anderson,82,70,03-14-27\n";

// The sheet's digest and golfers by the keys the club finds its rows under.
std::string Digest(const ScoreSheet& sheet) {
  return SheetDigest(sheet.Rows, PostedKeys(Club(), sheet));
}
std::vector<SheetGolfer> Golfers(const ScoreSheet& sheet) {
  return SheetGolfers(sheet.Rows, PostedKeys(Club(), sheet));
}

struct Posted {
  ScorePosting Posting;
  std::vector<LoggedGolfer> Golfers;
};

Posted Post(const std::vector<GolferRecord>& club, const ScoreSheet& sheet) {
  ScorePosting posting = PostScores(club, sheet);
  EXPECT_TRUE(posting.Refusals.empty());
  std::vector<LoggedGolfer> golfers = LoggedGolfers(posting);
  return {std::move(posting), std::move(golfers)};
}

std::vector<uint8_t> Bytes(const std::vector<GolferRecord>& records) {
  std::vector<uint8_t> bytes;
  for (const GolferRecord& record : records) {
    const RecordBytes one = EncodeRecord(record);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

TEST(TakeBack, EveryGolferGetsBackTheRecordOfBeforeThePostingByteForByte) {
  const Posted posted = Post(Club(), Sheet(Results));
  // The rounds pushed out of the twenty are gone from the records the posting made.
  ASSERT_NE(posted.Posting.Records[0].Rounds[19], Club()[0].Rounds[19]);
  const TakeBackPlan back = TakeBack(posted.Posting.Records, posted.Golfers, {});
  ASSERT_TRUE(back.Changed.empty());
  EXPECT_EQ(Bytes(back.Records), Bytes(Club()));
  EXPECT_EQ(back.Rounds, 4);
  const GolferRecord& evans = posted.Posting.Records[2];
  EXPECT_EQ(back.Lines,
            (std::vector<std::string>{
                "ANDERSON TOM: rounds (80, 71) of 03-13-27, (82, 70) of 03-14-27 taken off; "
                "scores to date 33 → 31; handicap " +
                    std::to_string(posted.Posting.Records[0].Handicap) + " → 11",
                "EVANS ANNE: round (102, 71) of 03-13-27 taken off; scores to date 7 → 6; "
                "handicap " +
                    std::to_string(evans.Handicap) + " → 27",
                "BAKER LINDA: round (95, 72) of 03-13-27 taken off; scores to date 21 → 20; "
                "handicap " +
                    std::to_string(posted.Posting.Records[1].Handicap) + " → 12",
            }));
}

// A golfer changed since the posting keeps the whole take-back from happening: each such golfer
// is named with what changed, and the later posting that changed one, if any.
TEST(TakeBack, AGolferChangedSinceRefusesTheWholeTakeBack) {
  const Posted posted = Post(Club(), Sheet(Results));
  struct Case {
    const char* What;
    std::vector<GolferRecord> Now;
    std::string Said;
  };
  std::vector<GolferRecord> revised = posted.Posting.Records;
  revised[2].FirstName = FitField("Ann", FirstNameWidth);
  std::vector<GolferRecord> corrected = posted.Posting.Records;
  corrected[1].Rounds[3].Score = 60;
  corrected[1].Handicap = 9;
  std::vector<GolferRecord> purged = {posted.Posting.Records[0], posted.Posting.Records[1],
                                      posted.Posting.Records[3]};
  std::vector<GolferRecord> twice = posted.Posting.Records;
  twice.push_back(twice[2]);
  const Case cases[] = {
      {"Revise", revised, "EVANS ANNE has changed since that posting (its name)"},
      {"Correct", corrected,
       "BAKER LINDA has changed since that posting (its rounds and handicap)"},
      {"purged", purged, "EVANS ANNE is not in GOLF.DAT now"},
      {"imported again", twice, "EVANS ANNE is held 2 times in GOLF.DAT now"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const TakeBackPlan back = TakeBack(c.Now, posted.Golfers, {});
    ASSERT_EQ(back.Changed.size(), 1u);
    EXPECT_EQ(ChangedText(back.Changed[0]), c.Said);
    EXPECT_EQ(Bytes(back.Records), Bytes(c.Now));
    EXPECT_TRUE(back.Lines.empty());
  }

  // A later posting: named as the way on.
  const ScoreSheet week2 = Sheet("Name,Score,CourseRating,Date\nAnne Evans,99,71,03-20-27\n");
  const Posted later = Post(posted.Posting.Records, week2);
  PostingLine line;
  line.Day = "2027-03-20";
  line.Time = "18:00:00";
  line.FileName = "week2.csv";
  line.Golfers = later.Golfers;
  const TakeBackPlan back = TakeBack(later.Posting.Records, posted.Golfers, {line});
  ASSERT_EQ(back.Changed.size(), 1u);
  EXPECT_EQ(ChangedText(back.Changed[0]),
            "EVANS ANNE has changed since that posting (its rounds, scores to date, handicap and "
            "date); posted to again on 2027-03-20 at 18:00:00 (as \"week2.csv\")");
  // Taken back in turn, newest first, both go.
  const TakeBackPlan second = TakeBack(later.Posting.Records, later.Golfers, {});
  ASSERT_TRUE(second.Changed.empty());
  const TakeBackPlan first = TakeBack(second.Records, posted.Golfers, {});
  ASSERT_TRUE(first.Changed.empty());
  EXPECT_EQ(Bytes(first.Records), Bytes(Club()));
}

// The corrected sheet: one score changed, one golfer's name written the other way round, one
// golfer left out and one new; the result is the club as if only the corrected sheet had been
// posted, and each golfer's line shows both halves.
TEST(TakeBack, ACorrectedSheetGoesInPlaceOfTheFirstInOneResult) {
  const Posted old = Post(Club(), Sheet(Results));
  const ScoreSheet mended = Sheet(
      "Name,Score,CourseRating,Date\n"
      "\"Evans, Anne\",100,71,03-13-27\n"
      "Tom Anderson,80,71,03-13-27\n"
      "Tom Anderson,82,70,03-14-27\n"
      "Zoe Zed,90,72,03-13-27\n");
  const ReplacementPlan plan = ReplacePosting(old.Posting.Records, old.Golfers, mended, {});
  ASSERT_TRUE(plan.Back.Changed.empty());
  ASSERT_TRUE(plan.Posting.Refusals.empty());
  const ScorePosting alone = PostScores(Club(), mended);
  EXPECT_EQ(Bytes(plan.Posting.Records), Bytes(alone.Records));
  ASSERT_EQ(plan.Lines.size(), 4u);
  EXPECT_EQ(plan.Lines[0], "EVANS ANNE: (102, 71) → (100, 71); handicap " +
                               std::to_string(old.Posting.Records[2].Handicap) + " → " +
                               std::to_string(alone.Records[2].Handicap));
  EXPECT_TRUE(
      plan.Lines[1].starts_with("ANDERSON TOM: (80, 71), (82, 70) → (80, 71), (82, 70); "
                                "handicap "));
  EXPECT_EQ(plan.Lines[2],
            "ZED ZOE: no round → (90, 72) of 03-13-27; scores to date 0 → 1; handicap 0 → " +
                std::to_string(alone.Records[3].Handicap) + "; date (none) → 03-13-27");
  EXPECT_EQ(plan.Lines[3],
            "BAKER LINDA: (95, 72) of 03-13-27 → no round; scores to date 21 → 20; "
            "handicap " +
                std::to_string(old.Posting.Records[1].Handicap) +
                " → 12; date 03-13-27 → 03-18-26");
  // Taken back itself, the replacement leaves the club as before either sheet.
  const TakeBackPlan back = TakeBack(plan.Posting.Records, plan.Golfers, {});
  ASSERT_TRUE(back.Changed.empty());
  EXPECT_EQ(Bytes(back.Records), Bytes(Club()));
}

TEST(SheetDigest, TheSameRowsInAnyOrderOrFormAreTheSameSheet) {
  const std::string digest = Digest(Sheet(Results));
  const char* same[] = {
      // Re-sorted by golfer, each golfer's own rows in their order.
      "Name,Score,CourseRating,Date\n"
      "Linda Baker,95,72,03-13-27\n"
      "Anne Evans,102,71,03-13-27\n"
      "Tom Anderson,80,71,03-13-27\n"
      "Tom Anderson,82,70,03-14-27\n",
      // Saved again: CR LF, semicolons, quotes, columns in another order, names another way,
      // ISO dates.
      "\xEF\xBB\xBF\"Date\";Name;Score;Course Rating\r\n"
      "2027-03-13;\"Anderson, Tom\";80;71\r\n"
      "2027-03-13;Anne Evans;102;71\r\n"
      "03-13-27;Linda Baker;95 ;72\r\n"
      "2027-03-14;Tom Anderson;82;70\r\n",
      "[{\"Name\": \"Tom Anderson\", \"Score\": 80, \"CourseRating\": 71, \"Date\": \"03-13-27\"},"
      " {\"Name\": \"Anne Evans\", \"Score\": 102, \"CourseRating\": 71, \"Date\": \"03-13-27\"},"
      " {\"Name\": \"Linda Baker\", \"Score\": 95, \"CourseRating\": 72, \"Date\": \"03-13-27\"},"
      " {\"Name\": \"Tom Anderson\", \"Score\": 82, \"CourseRating\": 70, \"Date\": \"03-14-27\"}]",
  };
  for (const char* text : same) EXPECT_EQ(Digest(Sheet(text)), digest) << text;

  const char* other[] = {
      // A golfer's own rows the other way round.
      "Name,Score,CourseRating,Date\n"
      "Tom Anderson,82,70,03-14-27\n"
      "Anne Evans,102,71,03-13-27\n"
      "Linda Baker,95,72,03-13-27\n"
      "Tom Anderson,80,71,03-13-27\n",
      // One score.
      "Name,Score,CourseRating,Date\n"
      "Tom Anderson,80,71,03-13-27\n"
      "Anne Evans,100,71,03-13-27\n"
      "Linda Baker,95,72,03-13-27\n"
      "Tom Anderson,82,70,03-14-27\n",
  };
  for (const char* text : other) EXPECT_NE(Digest(Sheet(text)), digest) << text;

  // What --rating and --date give is in the digest as a cell's value is.
  const std::string bare = "Name,Score\nTom Anderson,80\nAnne Evans,102\n";
  const std::string withCells =
      "Name,Score,CourseRating,Date\nTom Anderson,80,71,03-13-27\nAnne Evans,102,71,03-13-27\n";
  const ScoreSheetRules week1 = Rules(71, "03-13-27");
  const ScoreSheetRules week2 = Rules(71, "03-20-27");
  const ScoreSheetRules otherTees = Rules(70, "03-13-27");
  EXPECT_EQ(Digest(Sheet(bare, week1)), Digest(Sheet(withCells)));
  EXPECT_NE(Digest(Sheet(bare, week2)), Digest(Sheet(bare, week1)));
  EXPECT_NE(Digest(Sheet(bare, otherTees)), Digest(Sheet(bare, week1)));
}

// When a sheet is taken for a corrected copy of a posting, and how many of its rows differ.
TEST(SheetDigest, ACorrectedCopyIsTheSameCompetitionAndNextWeekIsNot) {
  const std::string bare = "Name,Score\nTom Anderson,80\nAnne Evans,102\nLinda Baker,95\n";
  const ScoreSheetRules week1 = Rules(71, "03-13-27");
  const Posted posted = Post(Club(), Sheet(bare, week1));
  struct Case {
    const char* What;
    std::string Text;
    ScoreSheetRules Rules;
    int Differing;  // -1: not a copy
  };
  const Case cases[] = {
      {"one score changed", "Name,Score\nTom Anderson,80\nAnne Evans,100\nLinda Baker,95\n", week1,
       1},
      {"another --rating", bare, Rules(70, "03-13-27"), 3},
      {"next week's with a new --date", bare, Rules(71, "03-20-27"), -1},
      {"a golfer more", bare + "Zoe Zed,90\n", week1, 1},
      {"half the golfers alike", "Name,Score\nTom Anderson,80\nZoe Zed,90\n", week1, 3},
      {"fewer than half alike",
       "Name,Score\nTom Anderson,80\nZoe Zed,90\n\"Anderson, Tom\",81\n\"Zed, Zoe\",91\n"
       "Linda Baker,99\n",
       Rules(71, "03-20-27"), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(RowsDifferingFromCopy(Golfers(Sheet(c.Text, c.Rules)), posted.Golfers), c.Differing);
  }
  // Without dates, the same scores make the same competition; other scores do not.
  const Posted undated = Post(Club(), Sheet(bare, Rules(71)));
  EXPECT_EQ(RowsDifferingFromCopy(Golfers(Sheet(bare, Rules(72))), undated.Golfers), 3);
  EXPECT_EQ(
      RowsDifferingFromCopy(
          Golfers(Sheet("Name,Score\nTom Anderson,81\nAnne Evans,99\nLinda Baker,95\n", Rules(71))),
          undated.Golfers),
      -1);
}

// The jobs as the run plans them over the log's text: a posting's line names its posting for the
// take-back, and a corrected sheet that would leave GOLF.DAT as it is has nothing to correct.
TEST(TakeBack, ThePlansFindTheirPostingInTheLogsText) {
  const PostingAsked asked{"results.csv", "2027-03-13", "18:00:00", false};
  const ScoreSheet sheet = Sheet(Results);
  const PostingPlan posting = PlanPosting(Club(), sheet, "", asked);
  ASSERT_TRUE(posting.Refusals.empty());
  PostingLine word = posting.Pending;
  word.What = PostingLine::Kind::Posted;
  const std::string log =
      PostingLineText(posting.Pending) + "\r\n" + PostingLineText(word) + "\r\n";

  const PostingPlan back = PlanTakeBack(posting.Records, sheet, log, asked);
  ASSERT_TRUE(back.Refusals.empty());
  EXPECT_EQ(Bytes(back.Records), Bytes(Club()));
  EXPECT_EQ(back.Pending.Does, PostingLine::Job::TakeBack);
  EXPECT_EQ(back.Pending.OfAfter, posting.Pending.After);
  EXPECT_EQ(back.Pending.After, RecordsDigest(Club()));
  EXPECT_TRUE(back.Settling.empty());

  // Tom Anderson's first row on another day: the record keeps only the date of his last.
  std::string moved = Results;
  moved.replace(moved.find("80,71,03-13-27"), 14, "80,71,03-12-27");
  const PostingPlan same = PlanReplacement(posting.Records, Sheet(moved), sheet, log, asked);
  ASSERT_EQ(same.Refusals.size(), 1u);
  EXPECT_EQ(same.Refusals[0].Message,
            "leaves GOLF.DAT as the posting of results.csv left it; there is nothing to correct");
  EXPECT_EQ(Bytes(same.Records), Bytes(posting.Records));
}

}  // namespace
