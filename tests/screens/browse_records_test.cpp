/*
 * Drives BrowseRecords with queued keys over a seeded data file and checks the screens, the
 * printed text and the file bytes. A test seeds the file, queues a script and calls Run, which
 * gives false when the keys run out while the browse still waits, and true when the screen
 * returned. The browse goes by key order while the file keeps its own record order, and the sample
 * golfers are stored so that the two differ. The mark tests therefore compare the entire file, to
 * show that the right record changed and no other byte did.
 */
#include "screens/browse_records.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/key_script.h"
#include "support/scenario.h"
#include "support/screen_text.h"
#include "support/scripted_device.h"

namespace {

using Rows = std::vector<std::string>;

// Stored in another order than their keys: ALPHA is record 3, CHARLIE record 2.
std::vector<GolferRecord> Club() {
  // By key the positions are ALPHA 1, BRAVO 2 and CHARLIE 3, held in records 3, 1 and 2. No
  // position equals its record number, so code that mixed up the two would show or mark the wrong
  // golfer.
  std::vector<GolferRecord> club = {
      MakeGolfer("BRAVO", "02-02-26", "Adams", "Bo", {{90, 72}, {88, 72}}, 5),
      MakeGolfer("CHARLIE", "03-03-26", "Brown", "Cy", {{70, 72}, {71, 72}, {69, 72}}, -3),
      MakeGolfer("ALPHA", "01-01-26", "Young", "Al", {{99, 72}}, 17),
  };
  // Bytes the program never looks at, to show that a mark leaves them alone.
  for (size_t i = 0; i < club.size(); ++i) club[i].Reserved.fill(uint8_t(0xA0 + i));
  return club;
}

struct BrowseRecordsTest : testing::Test {
  // May be called again within a test: the next visit starts at the entry screen, with the file as
  // the last one left it.
  bool Run() { return S.Run(BrowseRecords); }
  // The 25 columns take in the blanks around the text, so a stray character beside the numbers
  // fails the comparison.
  std::string PositionLine(const ScreenModel& screen) { return TextAt(screen, 4, 7, 31); }
  // The sheet gives the key name 30 columns, padded with blanks; callers trim the padding or
  // compare it with Blank.
  std::string ShownKey(const ScreenModel& screen) { return TextAt(screen, 5, 25, 54); }

  Scenario S;
};

TEST_F(BrowseRecordsTest, StartsAtTheFirstKeyWithThePositionLine) {
  S.Seed(Club());
  Queue(S.Device, KeyScript().Snap().Key(keys::Enter));
  ASSERT_FALSE(Run());  // waiting in the browse

  const ScreenModel& entry = S.Device.Shown.at(0);
  EXPECT_EQ(RowText(entry, 2),
            "    ┌── 12-23-26 ──╢      B R O W S E    R E C O R D S      ╟── 14:05:09 ──┐    ");
  EXPECT_EQ(RowText(entry, 4),
            "    │               Press <Enter> to Browse through Records                │    ");
  EXPECT_EQ(RowText(entry, 5),
            "    │                  Press <Esc> to return to Main Menu                  │    ");

  Rows screen = ScreenText(S.Device.Shown.at(1));
  screen.resize(23);
  EXPECT_EQ(screen,
            (Rows{
                "                   ╔════════════════════════════════════════╗                   ",
                "    ┌── 12-23-26 ──╢      B R O W S E    R E C O R D S      ╟── 14:05:09 ──┐    ",
                "    │              ╚════════════════════════════════════════╝              │    ",
                "    │    Record Number: 1 of 3                                             │    ",
                "    │  (1)    Key Name: ALPHA                          (2) Date: 01-01-26  │    ",
                "    │  (3)   Last Name: Young           (4) First Name: Al                 │    ",
                "    │  (5) Total Scores to date: 1      (6) Current Handicap is:  17       │    ",
                "    │ -------------------------------------------------------------------- │    ",
                "    │ Score  1: 99   Course Rating: 72    Score 11: 0    Course Rating: 0  │    ",
                "    │ Score  2: 0    Course Rating: 0     Score 12: 0    Course Rating: 0  │    ",
                "    │ Score  3: 0    Course Rating: 0     Score 13: 0    Course Rating: 0  │    ",
                "    │ Score  4: 0    Course Rating: 0     Score 14: 0    Course Rating: 0  │    ",
                "    │ Score  5: 0    Course Rating: 0     Score 15: 0    Course Rating: 0  │    ",
                "    │ Score  6: 0    Course Rating: 0     Score 16: 0    Course Rating: 0  │    ",
                "    │ Score  7: 0    Course Rating: 0     Score 17: 0    Course Rating: 0  │    ",
                "    │ Score  8: 0    Course Rating: 0     Score 18: 0    Course Rating: 0  │    ",
                "    │ Score  9: 0    Course Rating: 0     Score 19: 0    Course Rating: 0  │    ",
                "    │ Score 10: 0    Course Rating: 0     Score 20: 0    Course Rating: 0  │    ",
                "    │                                                                      │    ",
                "    └──────────────────────────────────────────────────────────────────────┘    ",
                "              Press <PgUp> for Previous or <PgDn> for Next record               ",
                "                Press <P> to Print, <M> to Mark, <U> to Unmark                  ",
                "                              Press <ESC> to quit                               ",
            }));
}

TEST_F(BrowseRecordsTest, EscAtTheEntryScreenAndInTheBrowseReturn) {
  S.Seed(Club());
  Queue(S.Device, KeyScript().Key(keys::Esc));
  EXPECT_TRUE(Run());
  // Esc in the browse returns straight to the caller: no further key is queued for the entry
  // screen, yet Run gives true.
  Queue(S.Device, KeyScript().Key(keys::Enter).Key(keys::Esc));
  EXPECT_TRUE(Run());
}

// A list of keys and what each step should show. Positions and ShownKeys have one entry more than
// Keys, for the screen before the first key.
struct PagingCase {
  std::string Name;
  std::vector<GolferRecord> Golfers;
  std::vector<std::string> Keys;  // pressed after the browse starts, one screen after each
  std::vector<std::string> Positions;
  std::vector<std::string> ShownKeys;
};

// Keeps failure output to the case name instead of a dump of the struct's bytes.
void PrintTo(const PagingCase& c, std::ostream* os) {
  *os << c.Name;
}

struct PagingTest : BrowseRecordsTest, testing::WithParamInterface<PagingCase> {};

TEST_P(PagingTest, PgDnAndPgUpWrapAroundAtBothEnds) {
  const PagingCase& c = GetParam();
  S.Seed(c.Golfers);
  // Each Snap keeps the screen of that moment in Device.Shown.
  KeyScript script = KeyScript().Key(keys::Enter).Snap();
  // One screen after each key, so screen 0 shows the start and screen i the effect of Keys[i - 1].
  for (const std::string& key : c.Keys) script.Key(key).Snap();
  Queue(S.Device, script);
  // No script here has an Esc, so the browse is still waiting when the keys run out.
  ASSERT_FALSE(Run());

  // This must be an ASSERT, since the loop below indexes Shown without a bounds check.
  ASSERT_EQ(S.Device.Shown.size(), c.Positions.size());
  for (size_t i = 0; i < c.Positions.size(); ++i) {
    const ScreenModel& screen = S.Device.Shown[i];
    EXPECT_EQ(PositionLine(screen), c.Positions[i]) << "screen " << i;
    EXPECT_EQ(TrimTrailingBlanks(ShownKey(screen)), c.ShownKeys[i]) << "screen " << i;
  }
}

// As wide as the columns ShownKey reads: what it gives when no sheet is drawn.
const std::string Blank(30, ' ');

// In Several, three PgDn go from 1 to 2, 3 and round to 1, and PgUp from 1 goes to 3. The x moves
// nothing, so BRAVO shows twice. With one golfer both keys lead back to it. In Empty, PgUp from 1
// wraps to the count, which is 0.
INSTANTIATE_TEST_SUITE_P(
    Clubs, PagingTest,
    testing::Values(PagingCase{"Several",
                               Club(),
                               {keys::PgDn, keys::PgDn, keys::PgDn, keys::PgUp, keys::PgUp, "x"},
                               {"   Record Number: 1 of 3 ", "   Record Number: 2 of 3 ",
                                "   Record Number: 3 of 3 ", "   Record Number: 1 of 3 ",
                                "   Record Number: 3 of 3 ", "   Record Number: 2 of 3 ",
                                "   Record Number: 2 of 3 "},
                               {"ALPHA", "BRAVO", "CHARLIE", "ALPHA", "CHARLIE", "BRAVO", "BRAVO"}},
                    PagingCase{"One",
                               {MakeGolfer("SOLO", "01-01-26", "Solo", "Sam")},
                               {keys::PgDn, keys::PgUp},
                               {"   Record Number: 1 of 1 ", "   Record Number: 1 of 1 ",
                                "   Record Number: 1 of 1 "},
                               {"SOLO", "SOLO", "SOLO"}},
                    // No sheet at all; PgUp goes to position 0 and PgDn back to 1.
                    PagingCase{"Empty",
                               {},
                               {keys::PgUp, keys::PgDn, keys::PgDn},
                               {"   Record Number: 1 of 0 ", "   Record Number: 0 of 0 ",
                                "   Record Number: 1 of 0 ", "   Record Number: 1 of 0 "},
                               {"", "", "", ""}}),
    [](const auto& info) { return info.param.Name; });

TEST_F(BrowseRecordsTest, AnEmptyFileShowsNoSheetAndPMAndUDoNothing) {
  // Both cases of each letter are pressed in a row, and none may open a message or a print prompt
  // that would take the next key.
  Queue(S.Device, KeyScript{keys::Enter, "p", "m", "u", "P", "M", "U"}.Snap());
  ASSERT_FALSE(Run());

  Rows screen = ScreenText(S.Device.Shown.at(0));
  EXPECT_EQ(screen[3],
            "    │    Record Number: 1 of 0                                             │    ");
  // Rows count from 1 and the vector from 0, hence r - 1. These rows cover the place of the sheet,
  // blank between the frame's sides.
  for (int r = 5; r <= 19; ++r) {
    EXPECT_EQ(screen[r - 1], "    │" + std::string(70, ' ') + "│    ") << "row " << r;
  }
  EXPECT_EQ(screen[21],
            "                Press <P> to Print, <M> to Mark, <U> to Unmark                  ");
  EXPECT_EQ(S.Device.Printed, "");
  EXPECT_EQ(S.Device.PrintJobs, 0);
  EXPECT_TRUE(S.DataBytes().empty());
  // All the keys were read, so the checks above show them ignored and not merely left waiting.
  EXPECT_TRUE(S.Device.Keys.empty());
}

// With the first key replaced, the index runs ZULU, BRAVO, CHARLIE. The browse still stands at
// position 1, but there is no record to go with it.
TEST_F(BrowseRecordsTest, AKeyNotFoundAtItsPositionIsNeitherPrintedNorWritten) {
  S.Seed(Club());
  const std::vector<uint8_t> before = S.DataBytes();
  // An index out of order: the look-up of position 1 cannot find its own key.
  S.State.Store.KeyIndex[1].Key = FitField("ZULU", 35);
  // The trip to BRAVO and back matters: it leaves another golfer's found position behind. If M and
  // U relied on that after the failed look-up, they would write BRAVO's mark byte.
  Queue(S.Device, KeyScript()
                      .Key(keys::Enter)
                      .Key(keys::PgDn)  // BRAVO is found, and FoundPosition left at 2
                      .Key(keys::PgUp)
                      .Snap()
                      .Then(KeyScript{"M", "U", "P"})
                      .Snap());
  ASSERT_FALSE(Run());

  // The two screens, before and after the three keys, must agree: the position stays at 1 and the
  // key field blank.
  for (const ScreenModel& screen : S.Device.Shown) {
    EXPECT_EQ(PositionLine(screen), "   Record Number: 1 of 3 ");
    EXPECT_EQ(ShownKey(screen), Blank);
  }
  EXPECT_EQ(S.DataBytes(), before);
  EXPECT_EQ(S.Device.Printed, "");
}

// Before is seeded into the record's Mark; After is the byte the file should hold once Key has
// been pressed.
struct MarkCase {
  std::string Name;
  std::string Key;
  uint8_t Before;
  uint8_t After;
  Rows Message;  // rows 21 to 23
};

void PrintTo(const MarkCase& c, std::ostream* os) {
  *os << c.Name;
}

struct MarkTest : BrowseRecordsTest, testing::WithParamInterface<MarkCase> {};

// Full rows of 80 columns, so remains of the browse prompt beside the message would fail the
// comparison.
const Rows MarkedMessage = {
    std::string(80, ' '),
    "                       Record is now marked for deletion                        ",
    "                           Press any key to continue                            ",
};
const Rows UnmarkedMessage = {
    std::string(80, ' '),
    "                      Record is now unmarked for deletion                       ",
    "                           Press any key to continue                            ",
};

TEST_P(MarkTest, WritesTheMarkByteOfTheRecordShownAndNothingElse) {
  const MarkCase& c = GetParam();
  std::vector<GolferRecord> club = Club();
  club[1].Mark = c.Before;  // CHARLIE, record 2, position 3
  S.Seed(club);
  // Taken after the seeding, so it holds the Before byte as well.
  const std::vector<uint8_t> before = S.DataBytes();
  // PgUp from position 1 wraps round to 3, which is CHARLIE.
  Queue(S.Device, KeyScript()
                      .Key(keys::Enter)
                      .Key(keys::PgUp)
                      .Key(c.Key)
                      .Snap()          // the message
                      .Key(keys::Esc)  // dismisses it; the browse goes on
                      .Snap());
  ASSERT_FALSE(Run());

  std::vector<uint8_t> expected = before;
  // A record takes 212 bytes and its mark is byte 63, counted from 0, so record 2 has it at 212 +
  // 63 = 275. A mark written by position 3 instead of record number 2 would land at 2 x 212 + 63 =
  // 487.
  expected[212 + 63] = c.After;
  EXPECT_EQ(S.DataBytes(), expected);

  ASSERT_EQ(S.Device.Shown.size(), 2u);
  Rows message = ScreenText(S.Device.Shown[0]);
  EXPECT_EQ(TrimTrailingBlanks(ShownKey(S.Device.Shown[0])), "CHARLIE");
  // Indexes 20 to 22, as the end iterator is exclusive: rows 21 to 23.
  EXPECT_EQ(Rows(message.begin() + 20, message.begin() + 23), c.Message);
  const ScreenModel& after = S.Device.Shown[1];
  EXPECT_EQ(PositionLine(after), "   Record Number: 3 of 3 ");
  EXPECT_EQ(TrimTrailingBlanks(ShownKey(after)), "CHARLIE");
  // The browse prompt has replaced the message on its rows.
  EXPECT_EQ(TextAt(after, 21, 15, 65), "Press <PgUp> for Previous or <PgDn> for Next record");
}

// The mark is written even when it already had its new value; any other byte counts as unmarked.
INSTANTIATE_TEST_SUITE_P(Keys, MarkTest,
                         testing::Values(MarkCase{"M", "m", ' ', '*', MarkedMessage},
                                         MarkCase{"MAgain", "M", '*', '*', MarkedMessage},
                                         MarkCase{"U", "u", '*', ' ', UnmarkedMessage},
                                         MarkCase{"UOnZero", "U", 0, ' ', UnmarkedMessage},
                                         MarkCase{"UOnOther", "U", 'X', ' ', UnmarkedMessage}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(BrowseRecordsTest, MThenUOnTheSameRecord) {
  S.Seed(Club());
  const std::vector<uint8_t> before = S.DataBytes();
  // The x dismisses the message, and the browse then waits for a key that doesn't come.
  Queue(S.Device, KeyScript().Key(keys::Enter).Key("m").Key("x"));
  ASSERT_FALSE(Run());
  std::vector<uint8_t> marked = before;
  // ALPHA is at position 1, where the browse starts, so no paging key is needed to reach it.
  marked[2 * 212 + 63] = '*';  // ALPHA, record 3
  EXPECT_EQ(S.DataBytes(), marked);
  // A new visit starts at position 1 again, so u meets the golfer that m marked.
  Queue(S.Device, KeyScript().Key(keys::Enter).Key("u").Key("x"));
  ASSERT_FALSE(Run());
  // Back to the seeded bytes: unmarking writes the same blank that MakeGolfer's records start
  // with.
  EXPECT_EQ(S.DataBytes(), before);
}

TEST_F(BrowseRecordsTest, PPrintsTheRecordShownAndDrawsItAgain) {
  S.Seed(Club());
  // PgDn comes first so that printing the record shown can't be confused with printing the first
  // one.
  Queue(S.Device, KeyScript()
                      .Key(keys::Enter)
                      .Key(keys::PgDn)
                      .Key("p")
                      .Line("p")
                      .Key("x")  // after the name block
                      .Snap());
  ASSERT_FALSE(Run());

  const std::string& printed = S.Device.Printed;
  // The blank after BRAVO keeps a longer key name from matching. On failure the whole printout is
  // shown.
  EXPECT_NE(printed.find("(1)    Key Name: BRAVO "), std::string::npos) << printed;
  EXPECT_EQ(S.Device.PrintJobs, 1);
  const ScreenModel& after = S.Device.Shown.at(0);
  // After printing, the title is spaced differently from the entry screen's, so this row is
  // compared with a text of its own.
  EXPECT_EQ(RowText(after, 2),
            "    ┌── 12-23-26 ──╢ B  R  O  W  S  E   R  E  C  O  R  D  S ╟── 14:05:09 ──┐    ");
  // Printing must not lose the place in the browse: still position 2, not back at 1.
  EXPECT_EQ(PositionLine(after), "   Record Number: 2 of 3 ");
  EXPECT_EQ(TrimTrailingBlanks(ShownKey(after)), "BRAVO");
  // The blanks on both sides are compared too, so nothing may be left beside the text from the
  // print prompts.
  EXPECT_EQ(TextAt(after, 23, 25, 55), "      Press <ESC> to quit      ");
}

}  // namespace
