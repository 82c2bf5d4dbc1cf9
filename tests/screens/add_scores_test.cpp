/*
 * Runs AddScores against a scripted device and checks the screens, the record in
 * State.RecordBuffer and the data file. A test stores a record and draws its sheet with Start,
 * queues keys, then calls S.Run, which gives true if the screen returned and false if the keys ran
 * out while it still waited. Screens kept by Snap are read through Shown in the order taken, while
 * S.Con.Model is the screen as the run left it. AddScores changes the buffer only, so the last
 * test goes through ChangeRecords to see what a save puts in the file.
 */
#include "screens/add_scores.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_kit/screen_kit.h"
#include "screens/change_records.h"
#include "screens/record_sheet.h"
#include "support/key_script.h"
#include "support/scenario.h"
#include "support/screen_text.h"
#include "support/scripted_device.h"

namespace {

// As the change screen calls it.
void AddScoresToChange(SharedState& s) {
  // The first test draws no title of its own and still finds this one on its last screen, so
  // AddScores draws the text it is given. The spacing counts, as the row 2 checks compare it.
  AddScores(s, "   C H A N G E    R E C O R D S   ");
}

using Rows = std::vector<std::string>;

// Differentials 18, 15 and 17, score less course rating. Where a test stores a handicap of 99 with
// these pairs, that is a value they can't give, so a 13 afterwards was worked out anew.
const std::vector<Round> ThreePairs = {{90, 72}, {85, 70}, {88, 71}};

// Pairs k = 1 to 20, (80 + k, 70): differentials 11 to 30.
std::vector<Round> TwentyPairs() {
  // The first pair is the newest, so (100, 70) at k = 20 is the one a new pair pushes out. The ten
  // lowest differentials, 11 to 20, average 15.5, which goes to the even 16, and 16 x 0.96 = 15.36
  // gives the 15 these records start with.
  std::vector<Round> pairs;
  // The cast is needed because braces refuse to narrow an int that isn't a constant; the literal
  // 70 fits as it is.
  for (int k = 1; k <= 20; ++k) pairs.push_back(Round{int16_t(80 + k), 70});
  return pairs;
}

// A new score and its course rating, each a line.
KeyScript Pair(int score, int rating) {
  // Score first, then rating, as the two prompts come. The pause after a pair still needs a key of
  // its own.
  return KeyScript().Line(std::to_string(score)).Line(std::to_string(rating));
}

class AddScoresTest : public testing::Test {
 protected:
  // The record under revision, its sheet drawn, as the change screen hands it over.
  void Start(const GolferRecord& record) {
    // Both steps are needed: AddScores revises this buffer, and the drawn sheet is what the pause
    // scrolls.
    S.State.RecordBuffer = record;
    ShowRecordSheet(S.Con, record);
  }
  // at() throws if fewer screens were kept than a test asks for, so a missing Snap fails the test
  // instead of reading past the end.
  const ScreenModel& Shown(size_t n) { return S.Device.Shown.at(n); }
  // Rows count from 1 and both ends are included, so 21 to 23 gives three rows.
  Rows RowsOf(const ScreenModel& screen, int first, int last) {
    Rows rows;
    for (int r = first; r <= last; ++r) rows.push_back(RowText(screen, r));
    return rows;
  }
  // A reference to the live buffer: before Run it is what Start stored, afterwards what AddScores
  // left.
  const GolferRecord& Record() { return S.State.RecordBuffer; }

  Scenario S;
};

TEST_F(AddScoresTest, AddsAPairInFrontAndShowsTheRecordAgain) {
  Start(MakeGolfer("JONES", "02-02-26", "Jones", "Tom", ThreePairs, 99));
  Queue(S.Device, KeyScript()
                      .Snap()  // each Snap keeps the screen of that moment
                      .Then(Pair(80, 72))
                      .Snap()
                      .Key(keys::Esc)  // at the pause only continues
                      .Key("n"));
  ASSERT_TRUE(S.Run(AddScoresToChange));

  EXPECT_EQ(RowsOf(Shown(0), 21, 23),
            (Rows{
                "                                                                                ",
                "      New Score:                                                                ",
                "                                                                                ",
            }));
  // Six blanks and the ten characters of the prompt fill columns 1 to 16, so typing starts at 17.
  EXPECT_EQ(Shown(0).CursorColumn, 17);
  // The empty line scrolled rows 1 to 24 up one row.
  EXPECT_EQ(RowsOf(Shown(1), 19, 25),
            (Rows{
                "    └──────────────────────────────────────────────────────────────────────┘    ",
                "                                                                                ",
                "      New Score:80                                                              ",
                "      New Course Rating:72                                                      ",
                "    Press any key to Continue                                                   ",
                "                                                                                ",
                "                                                                                ",
            }));
  // Row 7 of the sheet, now on row 6. It still says 3: the new count is drawn only after the key
  // that ends the pause.
  EXPECT_EQ(TextAt(Shown(1), 6, 7, 40), " (5) Total Scores to date: 3      ");

  // Differentials 8, 18, 15, 17: 14.5 goes to the even 14, then 13.44.
  EXPECT_EQ(ScreenText(S.Con.Model),
            (Rows{
                "                   ╔════════════════════════════════════════╗                   ",
                "    ┌── 12-23-26 ──╢      C H A N G E    R E C O R D S      ╟── 14:05:09 ──┐    ",
                "    │              ╚════════════════════════════════════════╝              │    ",
                "    │                                                                      │    ",
                "    │  (1)    Key Name: JONES                          (2) Date: 02-02-26  │    ",
                "    │  (3)   Last Name: Jones           (4) First Name: Tom                │    ",
                "    │  (5) Total Scores to date: 4      (6) Current Handicap is:  13       │    ",
                "    │ -------------------------------------------------------------------- │    ",
                "    │ Score  1: 80   Course Rating: 72    Score 11: 0    Course Rating: 0  │    ",
                "    │ Score  2: 90   Course Rating: 72    Score 12: 0    Course Rating: 0  │    ",
                "    │ Score  3: 85   Course Rating: 70    Score 13: 0    Course Rating: 0  │    ",
                "    │ Score  4: 88   Course Rating: 71    Score 14: 0    Course Rating: 0  │    ",
                "    │ Score  5: 0    Course Rating: 0     Score 15: 0    Course Rating: 0  │    ",
                "    │ Score  6: 0    Course Rating: 0     Score 16: 0    Course Rating: 0  │    ",
                "    │ Score  7: 0    Course Rating: 0     Score 17: 0    Course Rating: 0  │    ",
                "    │ Score  8: 0    Course Rating: 0     Score 18: 0    Course Rating: 0  │    ",
                "    │ Score  9: 0    Course Rating: 0     Score 19: 0    Course Rating: 0  │    ",
                "    │ Score 10: 0    Course Rating: 0     Score 20: 0    Course Rating: 0  │    ",
                "    │                                                                      │    ",
                "    └──────────────────────────────────────────────────────────────────────┘    ",
                "      Enter another Score ? (Y/N)                                               ",
                "                                                                                ",
                "                                                                                ",
                "                                                                                ",
                "                                                                                ",
            }));
  // MakeGolfer sets the total to the number of pairs it is given, here 4, so this compares count,
  // order and handicap at once.
  EXPECT_EQ(Record(), MakeGolfer("JONES", "02-02-26", "Jones", "Tom",
                                 {{80, 72}, {90, 72}, {85, 70}, {88, 71}}, 13));
  EXPECT_TRUE(S.DataBytes().empty());  // nothing reaches the file here
}

// The pause scrolls the frame up a row; the clock, drawn while golf waits there, must not land
// in the scrolled sheet (two dates and two times). The redraw after the key puts it back.
TEST_F(AddScoresTest, TheClockWaitsOutThePauseThatScrolledTheFrame) {
  // Start draws the sheet alone, so the frame and title that share row 2 with the clock are drawn
  // first.
  DrawTitleFrame(S.Con);
  ShowTitle(S.Con, "   C H A N G E    R E C O R D S   ");
  Start(MakeGolfer("JONES", "02-02-26", "Jones", "Tom", ThreePairs, 99));
  // Two Snaps in a row at the pause give the clock two chances to draw; the third comes after the
  // key has ended the pause.
  Queue(S.Device, KeyScript().Then(Pair(80, 72)).Snap().Snap().Key("x").Snap().Key("n"));
  ASSERT_TRUE(S.Run(AddScoresToChange));

  // Row 1 now holds the frame's old row 2, without date and time, and row 2 the bottom of the
  // title box. A clock drawn at its usual place would show beside that bottom edge.
  for (size_t tick : {0, 1}) {
    EXPECT_EQ(
        RowsOf(Shown(tick), 1, 3),
        (Rows{
            "    ┌──────────────╢      C H A N G E    R E C O R D S      ╟──────────────┐    ",
            "    │              ╚════════════════════════════════════════╝              │    ",
            "    │                                                                      │    ",
        }))
        << "tick " << tick;
  }
  EXPECT_EQ(RowText(Shown(2), 2),
            "    ┌── 12-23-26 ──╢      C H A N G E    R E C O R D S      ╟── 14:05:09 ──┐    ");
}

TEST_F(AddScoresTest, AFullHistoryDropsTheOldestAndCountsOn) {
  Start(MakeGolfer("JONES", "02-02-26", "Jones", "Tom", TwentyPairs(), 15));
  Queue(S.Device, Pair(75, 70).Key("x").Key("N"));
  ASSERT_TRUE(S.Run(AddScoresToChange));

  // 5 and 11 to 19 counted: 14, then 13.44.
  EXPECT_EQ(TextAt(S.Con.Model, 7, 7, 74),
            " (5) Total Scores to date: 21     (6) Current Handicap is:  13      ");
  EXPECT_EQ(TextAt(S.Con.Model, 9, 7, 21), "Score  1: 75   ");
  // (100, 70) is gone, and (99, 70), the old nineteenth, has moved into the last slot.
  EXPECT_EQ(TextAt(S.Con.Model, 18, 43, 56), "Score 20: 99  ");
  EXPECT_EQ(Record().TotalScores, 21);
  // Rounds counts from 0, so index 19 is the sheet's Score 20.
  EXPECT_EQ(Record().Rounds[19], (Round{99, 70}));
}

TEST_F(AddScoresTest, ThreePairsInOneVisitMoveTheOldFirstToFour) {
  Start(MakeGolfer("JONES", "02-02-26", "Jones", "Tom", TwentyPairs(), 15));
  // y and Enter both lead to another pair; Esc at the last question ends the visit.
  Queue(S.Device, Pair(70, 70)
                      .Key("x")
                      .Key("y")
                      .Then(Pair(71, 70))
                      .Key("x")
                      .Key(keys::Enter)
                      .Then(Pair(72, 70))
                      .Key("x")
                      .Key(keys::Esc));
  ASSERT_TRUE(S.Run(AddScoresToChange));

  // Each pair goes in front, so the last one typed comes first.
  std::vector<Round> expected = {{72, 70}, {71, 70}, {70, 70}};
  // Three new pairs and 17 old ones fill the 20 slots; k = 18 to 20 have been pushed out.
  for (int k = 1; k <= 17; ++k) expected.push_back(Round{int16_t(80 + k), 70});
  // Differentials 2, 1, 0 and 11 to 27: 0, 1, 2 and 11 to 17 counted, 10.1 gives 10, then 9.6.
  GolferRecord added = MakeGolfer("JONES", "02-02-26", "Jones", "Tom", expected, 10);
  // MakeGolfer counts the 20 pairs listed, but the golfer has had 20 + 3, so the total is set by
  // hand.
  added.TotalScores = 23;
  EXPECT_EQ(Record(), added);
}

struct AnotherCase {
  std::string Name;
  std::string Key;
  // What Run should give: true if the key ends the visit, false if the screen then waits at the
  // next New Score prompt.
  bool Ends;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failures; without it
// the struct would show as raw bytes.
void PrintTo(const AnotherCase& c, std::ostream* os) {
  *os << c.Name;
}

// AddScoresTest is already a testing::Test, so only WithParamInterface is mixed in; TestWithParam
// would bring a second Test base.
class AnotherScoreTest : public AddScoresTest, public testing::WithParamInterface<AnotherCase> {};

TEST_P(AnotherScoreTest, NAndEscEndAnyOtherKeyAsksForAnotherPair) {
  Start(MakeGolfer("JONES", "02-02-26", "Jones", "Tom", ThreePairs, 13));
  Queue(S.Device, Pair(80, 72).Key("x").Key(GetParam().Key));
  EXPECT_EQ(S.Run(AddScoresToChange), GetParam().Ends);

  // The pair is in the record before the question is answered, so the count is 4 whatever the key.
  EXPECT_EQ(Record().TotalScores, 4);
  if (!GetParam().Ends) {
    EXPECT_EQ(
        RowsOf(S.Con.Model, 21, 23),
        (Rows{
            "                                                                                ",
            "      New Score:                                                                ",
            "                                                                                ",
        }));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AnotherScoreTest,
    testing::Values(AnotherCase{"SmallN", "n", true}, AnotherCase{"CapitalN", "N", true},
                    AnotherCase{"Esc", keys::Esc, true}, AnotherCase{"SmallY", "y", false},
                    AnotherCase{"Enter", keys::Enter, false}, AnotherCase{"OtherKey", "q", false}),
    [](const auto& info) { return info.param.Name; });

class EscPromptTest : public AddScoresTest, public testing::WithParamInterface<int> {};

// An Esc entry adds no pair; the pairs added before it in the visit stay.
TEST_P(EscPromptTest, EndsWithoutThePairBeingTyped) {
  Start(MakeGolfer("JONES", "02-02-26", "Jones", "Tom", ThreePairs, 13));
  KeyScript script = Pair(80, 72).Key("x").Key("y");
  // With 1, the score 77 is completed first, so the 7 and the Esc below fall at the course rating,
  // and 77 must not reach the record either.
  if (GetParam() == 1) script.Line("77");
  // Text types without Enter, so the 7 is unfinished when Esc comes. No n follows: the Esc itself
  // must end the visit.
  Queue(S.Device, script.Text("7").Key(keys::Esc));
  ASSERT_TRUE(S.Run(AddScoresToChange));

  EXPECT_EQ(Record(), MakeGolfer("JONES", "02-02-26", "Jones", "Tom",
                                 {{80, 72}, {90, 72}, {85, 70}, {88, 71}}, 13));
}

// At the new score, at the new course rating.
INSTANTIATE_TEST_SUITE_P(Prompts, EscPromptTest, testing::Values(0, 1));

class AfterAddingTest : public AddScoresTest, public testing::WithParamInterface<bool> {};

// Only a save at the change screen writes the pairs added; Esc there drops them with the rest.
TEST_P(AfterAddingTest, TheChangeScreenSavesOrDropsThePairs) {
  const GolferRecord jones = MakeGolfer("JONES", "02-02-26", "Jones", "Tom", ThreePairs, 99);
  S.Seed({jones});
  // Enter passes the entry screen, jones is looked up, x asks for changes and 6 for adding scores.
  // After the pair, x ends the pause and n the adding; then s or Esc settles the record, and the
  // last Esc leaves the entry screen.
  Queue(S.Device, KeyScript()
                      .Key(keys::Enter)
                      .Line("jones")
                      .Key("x")
                      .Line("6")
                      .Then(Pair(80, 72))
                      .Key("x")
                      .Key("n")
                      .Key(GetParam() ? "s" : keys::Esc)
                      .Key(keys::Esc));
  ASSERT_TRUE(S.Run(ChangeRecords));

  // In the dropped case the file keeps the 99 too, so neither the pair nor the handicap worked out
  // from it got through.
  const GolferRecord expected = GetParam()
                                    ? MakeGolfer("JONES", "02-02-26", "Jones", "Tom",
                                                 {{80, 72}, {90, 72}, {85, 70}, {88, 71}}, 13)
                                    : jones;
  const RecordBytes bytes = EncodeRecord(expected);
  // One golfer was seeded, so the whole file is the bytes of that one record.
  EXPECT_EQ(S.DataBytes(), std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

INSTANTIATE_TEST_SUITE_P(Saved, AfterAddingTest, testing::Bool());

}  // namespace
