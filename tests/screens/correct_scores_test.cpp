/*
 * Drives the score correction screen with scripted keys and checks what it shows, what it keeps in
 * the working record and what it writes to the data file. A test seeds the file, queues a
 * KeyScript on the scripted device and calls Run, which gives false when the keys run out at a
 * wait and true when the screen returns. Record() shows a correction once it is confirmed,
 * Stored() only once it is saved, and the tests rest on that difference. The parameterised suites
 * send other answers, positions and Esc through the same dialogue.
 */
#include "screens/correct_scores.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/key_script.h"
#include "support/scenario.h"
#include "support/screen_text.h"
#include "support/scripted_device.h"

namespace {

using Rows = std::vector<std::string>;
using Lines = std::vector<std::string>;

// Differentials 18, 15, 17, 20, 10: 16, then 15.36. The stored handicap is stale on purpose.
const std::vector<Round> FivePairs = {{90, 72}, {85, 70}, {88, 71}, {92, 72}, {80, 70}};
// Needs FivePairs defined above it, as constants of one file are initialised in order. The 99 is
// far from the 15 that the five rounds give, so a recalculated handicap cannot be mistaken for the
// stored one.
const GolferRecord Jones = MakeGolfer("JONES", "02-02-26", "Jones", "Tom", FivePairs, 99);
const GolferRecord Smith = MakeGolfer("SMITH", "03-03-26", "Smith", "Sam");

const Rows SaveOrCorrectPrompt = {
    "      Press <S> to save this record as shown and display new handicap           ",
    "      Press <Esc> to quit without saving changes.                               ",
    "      Press any other key to make correction (s)                                ",
};

// Gives the record expected after a correction. The position counts from 1, as on the screen, so 3
// means Rounds[2]. The default handicap is the stale 99 of Jones, for corrections not yet saved;
// after a save the new one has to be passed.
GolferRecord With(GolferRecord record, int position, Round pair, int16_t handicap = 99) {
  record.Rounds[position - 1] = pair;
  record.Handicap = handicap;
  return record;
}

// To the first dialogue: the look-up, then any key but S and Esc.
KeyScript OpenDialogue() {
  // The look-up has to find JONES from small letters.
  return KeyScript().Key(keys::Enter).Line("jones").Key("x");
}

// Each answer as a line.
KeyScript Answer(const Lines& lines) {
  KeyScript script;
  for (const std::string& line : lines) script.Line(line);
  return script;
}

// SMITH is stored first although JONES sorts first, so record number and index position differ. A
// save that mixed them up would write over SMITH and leave Stored() as it was.
class CorrectScoresTest : public testing::Test {
 protected:
  // JONES is record 2, index position 1.
  CorrectScoresTest() { S.Seed({Smith, Jones}); }

  // The screens kept at each Snap, the first as Shown(0).
  const ScreenModel& Shown(size_t n) { return S.Device.Shown.at(n); }
  bool Run() { return S.Run(CorrectScores); }
  Rows RowsOf(const ScreenModel& screen, int first, int last) {
    Rows rows;
    for (int r = first; r <= last; ++r) rows.push_back(RowText(screen, r));
    return rows;
  }
  // Reads the file and not the program's memory. A record takes 212 bytes, so this is the second
  // one, and a test that seeds anew has to keep JONES in second place.
  GolferRecord Stored() {
    std::vector<uint8_t> all = S.DataBytes();
    RecordBytes raw;
    std::copy(all.begin() + 212, all.begin() + 424, raw.begin());
    return DecodeRecord(raw);
  }
  const GolferRecord& Record() { return S.State.RecordBuffer; }

  Scenario S;
};

TEST_F(CorrectScoresTest, TheDialogueRunsOnRowTwentyFour) {
  // The Snap falls after the new course rating is typed and before its Yes. By then the dialogue
  // has scrolled the screen 13 lines: Score 6, on row 14 of the sheet, stands on row 1.
  Queue(S.Device, OpenDialogue().Then(Answer({"3", "95", "Yes", "5", "71"})).Snap().Line("Yes"));
  ASSERT_FALSE(Run());  // waiting at the save-or-correct prompt

  EXPECT_EQ(RowsOf(Shown(0), 1, 24),
            (Rows{
                "    │ Score  6: 0    Course Rating: 0     Score 16: 0    Course Rating: 0  │    ",
                "    │ Score  7: 0    Course Rating: 0     Score 17: 0    Course Rating: 0  │    ",
                "    │ Score  8: 0    Course Rating: 0     Score 18: 0    Course Rating: 0  │    ",
                "    │ Score  9: 0    Course Rating: 0     Score 19: 0    Course Rating: 0  │    ",
                "    │ Score 10: 0    Course Rating: 0     Score 20: 0    Course Rating: 0  │    ",
                "    │                                                                      │    ",
                "    └──────────────────────────────────────────────────────────────────────┘    ",
                "To exit score correction routine, enter ESCAPE at any prompt                    ",
                " At prompt, enter number of score to be corrected                               ",
                " If no correction of score, enter Carriage Return                               ",
                "Enter number of score to be corrected: ? 3                                      ",
                "                                                                                ",
                "Corrected Score is:? 95                                                         ",
                "Is this correct? 95                                                             ",
                "Enter Yes or No ? Yes                                                           ",
                "                                                                                ",
                "At prompt, enter number of course rating to be corrected                        ",
                "                                                                                ",
                "If no correction of course rating, enter Carriage Return                        ",
                "                                                                                ",
                "Enter number of the course rating to be corrected:? 5                           ",
                "Corrected Course Rating is:? 71                                                 ",
                "Is this correct? 71                                                             ",
                "Enter Yes or No ?                                                               ",
            }));
  // The question takes 18 columns with its closing blank, so the answer starts in column 19.
  EXPECT_EQ(Shown(0).CursorRow, 24);
  EXPECT_EQ(Shown(0).CursorColumn, 19);

  // The frame and the sheet come back with the corrections; the handicap changes only at S.
  EXPECT_EQ(ScreenText(S.Con.Model),
            (Rows{
                "                   ╔════════════════════════════════════════╗                   ",
                "    ┌── 12-23-26 ──╢   C O R R E C T   S C O R E  D A T A   ╟── 14:05:09 ──┐    ",
                "    │              ╚════════════════════════════════════════╝              │    ",
                "    │                                                                      │    ",
                "    │  (1)    Key Name: JONES                          (2) Date: 02-02-26  │    ",
                "    │  (3)   Last Name: Jones           (4) First Name: Tom                │    ",
                "    │  (5) Total Scores to date: 5      (6) Current Handicap is:  99       │    ",
                "    │ -------------------------------------------------------------------- │    ",
                "    │ Score  1: 90   Course Rating: 72    Score 11: 0    Course Rating: 0  │    ",
                "    │ Score  2: 85   Course Rating: 70    Score 12: 0    Course Rating: 0  │    ",
                "    │ Score  3: 95   Course Rating: 71    Score 13: 0    Course Rating: 0  │    ",
                "    │ Score  4: 92   Course Rating: 72    Score 14: 0    Course Rating: 0  │    ",
                "    │ Score  5: 80   Course Rating: 71    Score 15: 0    Course Rating: 0  │    ",
                "    │ Score  6: 0    Course Rating: 0     Score 16: 0    Course Rating: 0  │    ",
                "    │ Score  7: 0    Course Rating: 0     Score 17: 0    Course Rating: 0  │    ",
                "    │ Score  8: 0    Course Rating: 0     Score 18: 0    Course Rating: 0  │    ",
                "    │ Score  9: 0    Course Rating: 0     Score 19: 0    Course Rating: 0  │    ",
                "    │ Score 10: 0    Course Rating: 0     Score 20: 0    Course Rating: 0  │    ",
                "    │                                                                      │    ",
                "    └──────────────────────────────────────────────────────────────────────┘    ",
                "      Press <S> to save this record as shown and display new handicap           ",
                "      Press <Esc> to quit without saving changes.                               ",
                "      Press any other key to make correction (s)                                ",
                "                                                                                ",
                "                                                                                ",
            }));
  EXPECT_EQ(S.DataBytes().size(), 424u);
  EXPECT_EQ(Stored(), Jones);  // nothing written yet
}

// A stop at the wait after the new handicap (a hang-up, a kill) leaves scores and handicap that
// agree: the record is stored whole before the wait.
TEST_F(CorrectScoresTest, TheSaveStoresTheCorrectionsWithTheNewHandicapBeforeItWaits) {
  // The empty line answers the course rating prompt and ends the dialogue. No key follows the s,
  // so the checks see the file just as a stop in that wait would leave it.
  Queue(S.Device, OpenDialogue().Then(Answer({"3", "95", "Yes", ""})).Key("s"));
  ASSERT_FALSE(Run());  // waiting after the new handicap is shown

  // Differentials 18, 15, 24, 20, 10: 17.4 gives 17, then 16.32.
  EXPECT_EQ(TextAt(S.Con.Model, 7, 40, 69), " (6) Current Handicap is:  16 ");
  EXPECT_EQ(RowsOf(S.Con.Model, 21, 23), Rows(3, std::string(80, ' ')));
  EXPECT_EQ(Stored(), With(Jones, 3, {95, 71}, 16));
}

TEST_F(CorrectScoresTest, TheKeyAfterTheNewHandicapLeavesTheStoredRecordAsItIs) {
  // The x has to end the wait only. Taken as an answer to the save-or-correct prompt it would open
  // the dialogue again, and Esc would not lead out of the screen.
  Queue(S.Device, OpenDialogue()
                      .Then(Answer({"3", "95", "Yes", ""}))
                      .Key("s")
                      .Key("x")  // after the new handicap
                      .Key(keys::Esc));
  ASSERT_TRUE(Run());

  EXPECT_EQ(Stored(), With(Jones, 3, {95, 71}, 16));
  EXPECT_EQ(S.DataBytes().size(), 424u);
  EXPECT_EQ(TextAt(S.Con.Model, 4, 25, 56), "Press <Enter> to correct records");
}

// A mistyped 900 gave a handicap of 795; corrected to 80 it is 8, and no digit of 795 stays.
TEST_F(CorrectScoresTest, TheNewHandicapLeavesNoDigitOfALongerOne) {
  // Replaces the constructor's file, with JONES again as record 2. 900 less 72 is 828, and 0.96 of
  // that, 794.88, rounds to 795; 80 less 72 is 8, then 7.68, which rounds to 8.
  S.Seed({Smith, MakeGolfer("JONES", "02-02-26", "Jones", "Tom", {{900, 72}}, 795)});
  Queue(S.Device, OpenDialogue().Then(Answer({"1", "80", "Yes", ""})).Key("s"));
  ASSERT_FALSE(Run());  // waiting after the new handicap is shown

  // The blanks after the 8 matter: writing the one new digit over 795 would leave 895.
  EXPECT_EQ(TextAt(S.Con.Model, 7, 7, 72),
            " (5) Total Scores to date: 1      (6) Current Handicap is:  8     ");
}

TEST_F(CorrectScoresTest, EscAtThePromptDropsTheCorrections) {
  // After Esc the same golfer is looked up again, with no key for the prompt that follows. A
  // correction still held in memory would show on this sheet as Score 3: 95.
  Queue(S.Device, OpenDialogue()
                      .Then(Answer({"3", "95", "Yes", "5", "71", "Yes"}))
                      .Key(keys::Esc)
                      .Key(keys::Enter)
                      .Line("jones"));
  ASSERT_FALSE(Run());  // waiting at the save-or-correct prompt

  EXPECT_EQ(Stored(), Jones);
  EXPECT_EQ(Record(), Jones);  // read afresh
  EXPECT_EQ(TextAt(S.Con.Model, 11, 7, 21), "Score  3: 88   ");
}

// One way to answer the question after a new score. The Name becomes part of the test's name, so
// it must be unique in its suite and have no blanks or punctuation.
struct AnswerCase {
  std::string Name;
  Lines Dialogue;  // from the value of score 3
  int16_t Score;
};

// GoogleTest finds this by the argument's type and prints a case by its name instead of its
// contents.
void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << c.Name;
}

class AnswerTest : public CorrectScoresTest, public testing::WithParamInterface<AnswerCase> {};

// Only the exact word No leads back to the value; no, N and an empty line accept it. The closing
// empty line is meant for the course rating prompt: a case that wrongly asked again would use it
// up as a value and not reach the save-or-correct prompt.
TEST_P(AnswerTest, OnlyNoAsksForTheValueAgain) {
  Queue(S.Device,
        OpenDialogue().Line("3").Then(Answer(GetParam().Dialogue)).Line(""));  // no course rating
  ASSERT_FALSE(Run());  // waiting at the save-or-correct prompt

  EXPECT_TRUE(S.Device.Keys.empty());
  EXPECT_EQ(Record(), With(Jones, 3, {GetParam().Score, 71}));
  EXPECT_EQ(RowsOf(S.Con.Model, 21, 23), SaveOrCorrectPrompt);
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerTest,
                         testing::Values(AnswerCase{"Yes", {"95", "Yes"}, 95},
                                         AnswerCase{
                                             "NoThenANewValue", {"95", "No", "96", "Yes"}, 96},
                                         AnswerCase{"SmallNoAccepts", {"95", "no"}, 95},
                                         AnswerCase{"NAccepts", {"95", "N"}, 95},
                                         AnswerCase{"NothingAccepts", {"95", ""}, 95},
                                         AnswerCase{"ARoundedValue", {"95.5", "Yes"}, 96}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(CorrectScoresTest, EmptyEntriesAtBothPromptsChangeNothing) {
  Queue(S.Device, OpenDialogue().Then(Answer({"", ""})));
  ASSERT_FALSE(Run());  // waiting at the save-or-correct prompt

  EXPECT_EQ(Record(), Jones);
  EXPECT_EQ(TextAt(S.Con.Model, 11, 7, 21), "Score  3: 88   ");
  // The frame's corner is on row 1 again, so the sheet was redrawn after the dialogue had scrolled
  // it away.
  EXPECT_EQ(TextAt(S.Con.Model, 1, 20, 21), "╔═");
  EXPECT_EQ(RowsOf(S.Con.Model, 21, 23), SaveOrCorrectPrompt);
}

struct PositionCase {
  std::string Name;
  std::string Typed;
  int Position;
};

void PrintTo(const PositionCase& c, std::ostream* os) {
  *os << c.Name;
}

class PositionTest : public CorrectScoresTest, public testing::WithParamInterface<PositionCase> {};

TEST_P(PositionTest, RoundsToTheNearestHalvesToEven) {
  // The same text is typed for the score and for the course rating, so both have to land on one
  // position for the pair {55, 44} to come out whole.
  Queue(S.Device, OpenDialogue().Then(
                      Answer({GetParam().Typed, "55", "Yes", GetParam().Typed, "44", "Yes"})));
  ASSERT_FALSE(Run());

  // Only the one pair changes. For position 20, beyond the five rounds of Jones, the total stays
  // 5: a correction does not add to the count.
  GolferRecord expected = Jones;
  expected.Rounds[GetParam().Position - 1] = Round{55, 44};
  EXPECT_EQ(Record(), expected);
}

// A half goes to the even neighbour, 2.5 down to 2 and 3.5 up to 4; rounding halves up would give
// 3 for the first. In " 7th" the leading blank is skipped and reading stops at the t.
INSTANTIATE_TEST_SUITE_P(Positions, PositionTest,
                         testing::Values(PositionCase{"TwoAndAHalf", "2.5", 2},
                                         PositionCase{"ThreeAndAHalf", "3.5", 4},
                                         PositionCase{"LeadingNumber", " 7th", 7},
                                         PositionCase{"Twenty", "20", 20}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(CorrectScoresTest, PositionsAboveTwentyChangeOnlyTheWorkingLists) {
  Queue(S.Device, OpenDialogue()
                      .Then(Answer({"25", "95", "Yes", "30", "71", "Yes"}))
                      .Key("s")
                      .Key("x")
                      .Key(keys::Esc));
  ASSERT_TRUE(Run());

  // The lists reach past the 20 rounds of a record, so 25 and 30 are accepted but have no place in
  // what is stored. Both lists are indexed from 1.
  EXPECT_EQ(S.State.Lists.ScoreList[25], 95);
  EXPECT_EQ(S.State.Lists.RatingList[30], 71);
  // The pair passed is the one Jones already has, so only the handicap differs: a save
  // recalculates it even when no round has changed.
  EXPECT_EQ(Stored(), With(Jones, 1, {90, 72}, 15));
}

struct OutsideCase {
  std::string Name;
  std::string ScorePosition;
  std::string RatingPosition;
};

void PrintTo(const OutsideCase& c, std::ostream* os) {
  *os << c.Name;
}

class OutsideTest : public CorrectScoresTest, public testing::WithParamInterface<OutsideCase> {};

// A number that names no position of the lists corrects nothing; the dialogue goes on as for an
// empty entry.
TEST_P(OutsideTest, IsNoCorrection) {
  // The Snap shows what follows the score position. Had it been accepted, the prompt for the
  // corrected score would stand there instead.
  Queue(S.Device,
        OpenDialogue().Line(GetParam().ScorePosition).Snap().Line(GetParam().RatingPosition));
  ASSERT_FALSE(Run());  // waiting at the save-or-correct prompt

  EXPECT_EQ(TextAt(Shown(0), 24, 1, 52), "Enter number of the course rating to be corrected:? ");
  EXPECT_TRUE(S.Device.Keys.empty());
  EXPECT_EQ(Record(), Jones);
  EXPECT_EQ(RowsOf(S.Con.Model, 21, 23), SaveOrCorrectPrompt);
}

// The lists take 30, so 31 is the first position refused. 99999 is more than the 32767 a 16-bit
// integer holds, and .5 goes to the even 0. Reading 1e300 as its leading 1 would ask for a value,
// and the script would end short of the save-or-correct prompt.
INSTANTIATE_TEST_SUITE_P(Positions, OutsideTest,
                         testing::Values(OutsideCase{"Zero", "0", ""},
                                         OutsideCase{"MinusOne", "-1", ""},
                                         OutsideCase{"TooLargeFor16Bits", "99999", ""},
                                         OutsideCase{"NoNumber", "abc", ""},
                                         OutsideCase{"AHalfRoundsToZero", ".5", ""},
                                         OutsideCase{"RatingThirtyOne", "", "31"},
                                         OutsideCase{"RatingHuge", "", "1e300"}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(CorrectScoresTest, ACountAboveTwentyIsSavedAsTwenty) {
  std::vector<Round> pairs;
  // Scores 81 to 100 against a rating of 70 give the differentials 11 to 30. The total of 23 set
  // below is more than the 20 rounds there are.
  for (int k = 1; k <= 20; ++k) pairs.push_back(Round{int16_t(80 + k), 70});
  GolferRecord many = MakeGolfer("JONES", "02-02-26", "Jones", "Tom", pairs, 99);
  many.TotalScores = 23;
  S.Seed({Smith, many});
  Queue(S.Device, KeyScript()
                      .Key(keys::Enter)
                      .Line("jones")
                      .Key("S")  // at once, with no correction
                      .Key("x")
                      .Key(keys::Esc));
  ASSERT_TRUE(Run());

  // Differentials 11 to 30: 11 to 20 counted, 15.5 gives 16, then 15.36.
  GolferRecord saved = many;
  saved.TotalScores = 20;
  saved.Handicap = 15;
  EXPECT_EQ(Stored(), saved);
}

struct EscCase {
  std::string Name;
  Lines Before;  // lines typed before the entry that Esc ends
  GolferRecord Saved;
};

void PrintTo(const EscCase& c, std::ostream* os) {
  *os << c.Name;
}

class EscDialogueTest : public CorrectScoresTest, public testing::WithParamInterface<EscCase> {};

// Esc at any prompt ends the dialogue; what was confirmed before it stays for the save.
TEST_P(EscDialogueTest, EndsTheDialogueKeepingWhatWasConfirmed) {
  // The 6 is typed without Enter, so Esc has to drop a started entry too. The save afterwards
  // makes visible in the file which corrections had been confirmed.
  Queue(S.Device, OpenDialogue()
                      .Then(Answer(GetParam().Before))
                      .Text("6")
                      .Key(keys::Esc)
                      .Snap()
                      .Key("s")
                      .Key("x")
                      .Key(keys::Esc));
  ASSERT_TRUE(Run());

  EXPECT_EQ(RowsOf(Shown(0), 21, 23), SaveOrCorrectPrompt);
  EXPECT_EQ(TextAt(Shown(0), 1, 20, 21), "╔═");
  EXPECT_EQ(Stored(), GetParam().Saved);
}

const GolferRecord Unchanged = With(Jones, 1, {90, 72}, 15);
const GolferRecord ScoreKept = With(Jones, 3, {95, 71}, 16);

// A value counts from its Yes on: with 3 and 95 typed but not confirmed, the save stores the old
// 88. Likewise the 69 for the fifth rating is lost, while the confirmed 95 stays and gives the
// handicap 16.
INSTANTIATE_TEST_SUITE_P(
    Prompts, EscDialogueTest,
    testing::Values(EscCase{"ScorePosition", {}, Unchanged},
                    EscCase{"ScoreValue", {"3"}, Unchanged},
                    EscCase{"ScoreAnswer", {"3", "95"}, Unchanged},
                    EscCase{"ScoreValueAfterNo", {"3", "95", "No"}, Unchanged},
                    EscCase{"RatingPosition", {"3", "95", "Yes"}, ScoreKept},
                    EscCase{"RatingValue", {"3", "95", "Yes", "5"}, ScoreKept},
                    EscCase{"RatingAnswer", {"3", "95", "Yes", "5", "69"}, ScoreKept}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
