// Screens shown again after something drew past its place (a scroll, a long entry, a cancelled
// print, a wide number) start from a whole frame. Each case compares the whole screen after the
// step that used to leave debris.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/add_records.h"
#include "screens/browse_records.h"
#include "screens/change_records.h"
#include "screens/correct_scores.h"
#include "screens/filter_data.h"
#include "screens/view_record.h"
#include "support/key_script.h"
#include "support/literal_screen.h"
#include "support/scenario.h"
#include "support/screen_text.h"
#include "support/scripted_device.h"

namespace {

// Two pairs, so the total of this record starts at 2. The script below types the key name in lower
// case and still finds it.
const GolferRecord Baker =
    MakeGolfer("BAKER LINDA", "03-14-26", "Baker", "Linda", {{88, 72}, {91, 71}}, 16);
const GolferRecord Jones = MakeGolfer("JONES", "02-02-26", "Jones", "Tom", {{90, 72}}, 18);

// GoogleTest builds a new fixture for each test, so the record file, the screen and the kept
// pictures start afresh. Run gives false when the script is used up while the screen still waits
// for a key. The tests rely on that to stop a screen midway and look at its last state in
// Con.Model; Shown gives the earlier states, kept on the way by Snap.
class WholeScreenTest : public testing::Test {
 protected:
  // The screens kept at each Snap, the first as Shown(0).
  const ScreenModel& Shown(size_t n) { return S.Device.Shown.at(n); }
  Scenario S;
};

// The key x is neither S nor Esc, so it opens the change, and 5 picks the field numbered (5) on
// the sheet. abc is not a number and is asked for again, which pushes the rows of the screen up.
// The 8 that follows is taken, and the sheet then has to appear in its proper rows. Drawn over the
// scrolled frame, it would no longer line up with the box.
TEST_F(WholeScreenTest, ChangeAfterARedoFromStartShowsTheSheetOnAWholeFrame) {
  S.Seed({Baker});
  Queue(S.Device, KeyScript()
                      .Key(keys::Enter)
                      .Line("baker linda")
                      .Key("x")
                      .Line("5")
                      .Line("abc")  // "Redo from start" on rows 23 and 24: the screen scrolls
                      .Line("8")
                      .Snap()
                      .Key(keys::Esc));
  // Esc drops the change and leads back to the entry screen, where no key is left to read. So one
  // script yields two pictures: the sheet kept by Snap and the final screen.
  ASSERT_FALSE(S.Run(ChangeRecords));  // waiting at the entry screen
  // The total shows the new 8 beside two pairs of scores: it is set as typed and not worked out
  // again from the pairs. All 25 rows are compared, down to the blank ones under the prompts, so a
  // line left by the scroll fails the test wherever it stands. The date and time in the frame are
  // literals and rely on the scenario's clock standing still.
  EXPECT_TRUE(ScreenMatches(Shown(0), R"(
                   ╔════════════════════════════════════════╗                   |
    ┌── 12-23-26 ──╢      C H A N G E    R E C O R D S      ╟── 14:05:09 ──┐    |
    │              ╚════════════════════════════════════════╝              │    |
    │                                                                      │    |
    │  (1)    Key Name: BAKER LINDA                    (2) Date: 03-14-26  │    |
    │  (3)   Last Name: Baker           (4) First Name: Linda              │    |
    │  (5) Total Scores to date: 8      (6) Current Handicap is:  16       │    |
    │ -------------------------------------------------------------------- │    |
    │ Score  1: 88   Course Rating: 72    Score 11: 0    Course Rating: 0  │    |
    │ Score  2: 91   Course Rating: 71    Score 12: 0    Course Rating: 0  │    |
    │ Score  3: 0    Course Rating: 0     Score 13: 0    Course Rating: 0  │    |
    │ Score  4: 0    Course Rating: 0     Score 14: 0    Course Rating: 0  │    |
    │ Score  5: 0    Course Rating: 0     Score 15: 0    Course Rating: 0  │    |
    │ Score  6: 0    Course Rating: 0     Score 16: 0    Course Rating: 0  │    |
    │ Score  7: 0    Course Rating: 0     Score 17: 0    Course Rating: 0  │    |
    │ Score  8: 0    Course Rating: 0     Score 18: 0    Course Rating: 0  │    |
    │ Score  9: 0    Course Rating: 0     Score 19: 0    Course Rating: 0  │    |
    │ Score 10: 0    Course Rating: 0     Score 20: 0    Course Rating: 0  │    |
    │                                                                      │    |
    └──────────────────────────────────────────────────────────────────────┘    |
      Press <S> to save this record as shown.                                   |
      Press <Esc> to quit without saving changes.                               |
      Press any other key to make changes.                                      |
                                                                                |
                                                                                |
)"));
  // The sheet and the three prompts below the box must be gone: rows 6 to 19 hold only the box
  // sides, and rows 21 to 25 are blank.
  EXPECT_TRUE(ScreenMatches(S.Con.Model, R"(
                   ╔════════════════════════════════════════╗                   |
    ┌── 12-23-26 ──╢      C H A N G E    R E C O R D S      ╟── 14:05:09 ──┐    |
    │              ╚════════════════════════════════════════╝              │    |
    │                   Press <Enter> to change records                    │    |
    │                  Press <Esc> to return to Main Menu                  │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    └──────────────────────────────────────────────────────────────────────┘    |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
)"));
}

// Two counts refused, whose "Redo from start" runs over the rows of the pairs, then these keys,
// then the count taken.
struct RefusedCountCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores
  // and must differ from case to case.
  const char* Name;
  // Spliced in after the two refused counts and before the good one. An empty script adds nothing.
  KeyScript Between;
};

// WithParamInterface is the form for a fixture that already derives from testing::Test by way of
// another class: it adds GetParam without a second Test base.
class RefusedCountTest : public WholeScreenTest,
                         public testing::WithParamInterface<RefusedCountCase> {};

// Three empty lines pass the text fields, which stay blank in the picture. 12abc is not a number
// and 40000 is above 32767, the most an int16_t holds, so both are refused and asked for again.
// Once the 2 is taken, the rows of the pairs have to be clear for the first score.
TEST_P(RefusedCountTest, AddPutsBackTheRowsOfTheRefusedCounts) {
  Queue(S.Device, KeyScript()
                      .Key(keys::Enter)
                      .Line("newkey")
                      .Line("")
                      .Line("")
                      .Line("")
                      .Line("12abc")
                      .Line("40000")
                      .Then(GetParam().Between)
                      .Line("2")
                      .Snap());  // at the first score
  ASSERT_FALSE(S.Run(AddRecords));
  // The key name typed as newkey is shown in capitals. Rows 10 to 19 are what the test is about:
  // nothing of the refusals may stay in them or in the rows below the box, and the box sides must
  // be unbroken. Row 9 holds the prompt for the first score alone.
  EXPECT_TRUE(ScreenMatches(Shown(0), R"(
                   ╔════════════════════════════════════════╗                   |
    ┌── 12-23-26 ──╢         A D D    R E C O R D S         ╟── 14:05:09 ──┐    |
    │              ╚════════════════════════════════════════╝              │    |
    │                                                                      │    |
    │  (1)    Key Name: NEWKEY                         (2) Date:           │    |
    │  (3)   Last Name:                 (4) First Name:                    │    |
    │                                                                      │    |
    │ -------------------------------------------------------------------- │    |
    │ Score 1 :                                                            │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    └──────────────────────────────────────────────────────────────────────┘    |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
)"));
}

// The cases differ in what comes last before the good count. 25 can be read as a number, but a
// record has room for 20 pairs, so it is turned down by a message that waits for a key. A repair
// tied only to the count directly before the good one would miss the two earlier refusals, and the
// second case guards against that. The function at the end gives names such as
// Counts/RefusedCountTest.AddPutsBackTheRowsOfTheRefusedCounts/ThenOutOfRange.
INSTANTIATE_TEST_SUITE_P(
    Counts, RefusedCountTest,
    testing::Values(RefusedCountCase{"OnlyRefused", KeyScript()},
                    // A count out of range comes after the refused ones: their rows are put
                    // back all the same.
                    RefusedCountCase{"ThenOutOfRange",
                                     KeyScript().Line("25").Key("x")}),  // x dismisses its message
    [](const auto& info) { return std::string(info.param.Name); });

// One screen that looks a record up by key name, with the two rows in which the screens differ
// while the message is shown. The rest of the picture is common to them and is built in the test.
struct LookUpCase {
  const char* Name;
  void (*Screen)(SharedState&);
  const char* Prompt;  // row 5 at the message, with its closing mark
  // Must be 40 columns wide, blanks included, to fill the gap between the two joints of the title
  // box. A shorter one would shift the rest of row 2.
  const char* Title;   // row 2
};

class LongKeyNameTest : public WholeScreenTest, public testing::WithParamInterface<LookUpCase> {};

// 100 characters are more than an 80-column row holds, so the entry runs over the right side of
// the box and on into the next row. By the time the message is up, the typed text has to be gone
// and the prompt row and the box whole again. Only Jones is in the file, so the name is not found.
TEST_P(LongKeyNameTest, PutsBackWhatTheEntryCovered) {
  S.Seed({Jones});
  Queue(S.Device, KeyScript()
                      .Key(keys::Enter)
                      .Line(std::string(100, 'x'))
                      .Snap()  // at "Key Name not found"
                      .Key(" "));
  ASSERT_FALSE(S.Run(GetParam().Screen));  // waiting at the entry screen
  // Four blanks, a side, 70 blanks, a side and four blanks make the 80 columns; the bar is the
  // closing mark of the picture.
  const std::string box = "    │" + std::string(70, ' ') + "│    |\n";
  // Repeat is used for the line characters because each takes several bytes in UTF-8 and so cannot
  // be given to the string constructor as a single char, as the blank can.
  std::string picture = "                   ╔" + Repeat("═", 40) + "╗                   |\n";
  picture += std::string("    ┌── 12-23-26 ──╢") + GetParam().Title + "╟── 14:05:09 ──┐    |\n";
  picture += "    │              ╚" + Repeat("═", 40) + "╝              │    |\n";
  picture += box;
  picture += std::string(GetParam().Prompt) + "\n";
  // Rows 6 to 19 are 14 empty rows, row 6 among them, into which the long entry ran. With the five
  // rows above, the bottom edge on row 20 and the five below it, the picture covers all 25 rows.
  for (int row = 6; row <= 19; ++row) picture += box;
  picture += "    └" + Repeat("─", 70) + "┘    |\n";
  picture += std::string(80, ' ') + "|\n";
  picture += "                               Key Name not found                               |\n";
  picture += "                           Press any key to continue                            |\n";
  picture += std::string(80, ' ') + "|\n" + std::string(80, ' ') + "|\n";
  EXPECT_TRUE(ScreenMatches(Shown(0), picture));
}

// The prompt row is given whole for each case because its layout differs: View has one blank
// before (1) and two after it, Change and Correct have two before and five after.
INSTANTIATE_TEST_SUITE_P(
    Screens, LongKeyNameTest,
    testing::Values(
        LookUpCase{
            "View", ViewRecord,
            "    │ (1)  Key Name:                                                       │    |",
            "  V I E W   A   G O L F   R E C O R D   "},
        LookUpCase{
            "Change", ChangeRecords,
            "    │  (1)     Key Name:                                                   │    |",
            "      C H A N G E    R E C O R D S      "},
        LookUpCase{
            "Correct", CorrectScores,
            "    │  (1)     Key Name:                                                   │    |",
            "   C O R R E C T   S C O R E  D A T A   "}),
    [](const auto& info) { return std::string(info.param.Name); });

// The p starts a print of the record shown, and Esc gives it up. Browse then has to draw all of
// its own screen again, frame and title included, since the print used the same screen. Snap comes
// when Browse waits for its next key, so it keeps the redrawn state.
TEST_F(WholeScreenTest, BrowseAfterACancelledPrintShowsTheRecordOnItsFrame) {
  S.Seed({Jones});
  Queue(S.Device, KeyScript()
                      .Key(keys::Enter)
                      .Key("p")
                      .Key(keys::Esc)  // cancels the print
                      .Snap());
  ASSERT_FALSE(S.Run(BrowseRecords));
  // Nothing of the print may be left: row 4 has the record number, rows 21 to 23 the keys of
  // Browse, and the last two rows are blank.
  EXPECT_TRUE(ScreenMatches(Shown(0), R"(
                   ╔════════════════════════════════════════╗                   |
    ┌── 12-23-26 ──╢      B R O W S E    R E C O R D S      ╟── 14:05:09 ──┐    |
    │              ╚════════════════════════════════════════╝              │    |
    │    Record Number: 1 of 1                                             │    |
    │  (1)    Key Name: JONES                          (2) Date: 02-02-26  │    |
    │  (3)   Last Name: Jones           (4) First Name: Tom                │    |
    │  (5) Total Scores to date: 1      (6) Current Handicap is:  18       │    |
    │ -------------------------------------------------------------------- │    |
    │ Score  1: 90   Course Rating: 72    Score 11: 0    Course Rating: 0  │    |
    │ Score  2: 0    Course Rating: 0     Score 12: 0    Course Rating: 0  │    |
    │ Score  3: 0    Course Rating: 0     Score 13: 0    Course Rating: 0  │    |
    │ Score  4: 0    Course Rating: 0     Score 14: 0    Course Rating: 0  │    |
    │ Score  5: 0    Course Rating: 0     Score 15: 0    Course Rating: 0  │    |
    │ Score  6: 0    Course Rating: 0     Score 16: 0    Course Rating: 0  │    |
    │ Score  7: 0    Course Rating: 0     Score 17: 0    Course Rating: 0  │    |
    │ Score  8: 0    Course Rating: 0     Score 18: 0    Course Rating: 0  │    |
    │ Score  9: 0    Course Rating: 0     Score 19: 0    Course Rating: 0  │    |
    │ Score 10: 0    Course Rating: 0     Score 20: 0    Course Rating: 0  │    |
    │                                                                      │    |
    └──────────────────────────────────────────────────────────────────────┘    |
              Press <PgUp> for Previous or <PgDn> for Next record               |
                Press <P> to Print, <M> to Mark, <U> to Unmark                  |
                              Press <ESC> to quit                               |
                                                                                |
                                                                                |
)"));
}

// Unlike Browse, View goes back to its entry screen once the print is given up, so the final model
// is compared and no Snap is needed. The print is answered here with a whole line and not a single
// key, hence Line; the quotes are typed as well and enclose the blank.
TEST_F(WholeScreenTest, ViewAfterACancelledPrintShowsItsEntryScreenOnAWholeFrame) {
  S.Seed({Jones});
  // The last entry is a blank: it cancels the print.
  Queue(S.Device, KeyScript().Key(keys::Enter).Line("jones").Key("p").Line("\" \""));
  ASSERT_FALSE(S.Run(ViewRecord));  // waiting at the entry screen
  EXPECT_TRUE(ScreenMatches(S.Con.Model, R"(
                   ╔════════════════════════════════════════╗                   |
    ┌── 12-23-26 ──╢  V I E W   A   G O L F   R E C O R D   ╟── 14:05:09 ──┐    |
    │              ╚════════════════════════════════════════╝              │    |
    │                    Press <ENTER> to view a record                    │    |
    │                Press <ESCAPE> to return to main menu                 │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    └──────────────────────────────────────────────────────────────────────┘    |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
)"));
}

// The same way through View, but with the line a the print goes ahead, and one more key is read
// when it has finished. The expected picture equals the one after a cancelled print, so both ways
// out have to leave the same screen, with nothing but View's title in row 2.
TEST_F(WholeScreenTest, ViewAfterAPrintShowsOnlyItsOwnTitle) {
  S.Seed({Jones});
  Queue(S.Device,
        KeyScript().Key(keys::Enter).Line("jones").Key("p").Line("a").Key("x"));  // after printing
  // Without the x at the end of the script, the run would stop one wait earlier, and the model
  // would not yet hold the entry screen.
  ASSERT_FALSE(S.Run(ViewRecord));  // waiting at the entry screen
  EXPECT_TRUE(ScreenMatches(S.Con.Model, R"(
                   ╔════════════════════════════════════════╗                   |
    ┌── 12-23-26 ──╢  V I E W   A   G O L F   R E C O R D   ╟── 14:05:09 ──┐    |
    │              ╚════════════════════════════════════════╝              │    |
    │                    Press <ENTER> to view a record                    │    |
    │                Press <ESCAPE> to return to main menu                 │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    └──────────────────────────────────────────────────────────────────────┘    |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
)"));
}

// G O L F   H A N D I C A P is 25 columns wide and F I L T E R   D A T A only 21. Centred over the
// menu's title on the old frame, the shorter one could leave letters standing at both ends, so the
// warning has to start from a frame of its own.
TEST_F(WholeScreenTest, ThePurgeWarningShowsOnlyItsOwnTitle) {
  // Sets up the menu's frame and title by hand instead of running the menu. The order counts: the
  // clear would wipe the frame, and the title is written into a row that the frame draws.
  ClearScreen(S.Con);
  DrawTitleFrame(S.Con);
  CenterText(S.Con, 2, "     G O L F   H A N D I C A P     ");  // the menu's
  // No key is queued, so the run stops at the first wait, before the purge is confirmed, and no
  // records need to be seeded.
  ASSERT_FALSE(S.Run(FilterData));                              // waiting at the warning
  EXPECT_TRUE(ScreenMatches(S.Con.Model, R"(
                   ╔════════════════════════════════════════╗                   |
    ┌── 12-23-26 ──╢         F I L T E R   D A T A          ╟── 14:05:09 ──┐    |
    │              ╚════════════════════════════════════════╝              │    |
    │                                                                      │    |
    │                        >>> W A R N I N G <<<                         │    |
    │                                                                      │    |
    │                                                                      │    |
    │              This procedure filters GOLF.DAT, removing               │    |
    │            all records marked for deletion.  The records             │    |
    │            marked for deletion are added to a sequential             │    |
    │            file named DELETED.DTA                                    │    |
    │                                                                      │    |
    │             Press <ENTER> to delete the marked file(s)               │    |
    │                Press <ESC> to return to Main Menu                    │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    └──────────────────────────────────────────────────────────────────────┘    |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
)"));
}

// Pair 11 has its rating in columns 72 to 77, and the box side stands in column 76. A rating of
// -32768 puts its 6 on the side and its 8 outside the box. The next record's 0, with its sign
// place and blank, reaches only column 74 and covers neither, so Browse has to restore the side
// itself.
TEST_F(WholeScreenTest, BrowseClearsWhatAWideRatingDrewPastTheBox) {
  GolferRecord wide = MakeGolfer("ABLE", "01-01-26", "Able", "Al", {{90, 72}}, 18);
  wide.Rounds[10] = Round{0, -32768};  // pair 11, the right half of row 9
  S.Seed({wide, Jones});
  // The first Snap keeps ABLE, which comes first by key, and the second keeps JONES after PgDn.
  Queue(S.Device, KeyScript().Key(keys::Enter).Snap().Key(keys::PgDn).Snap());
  ASSERT_FALSE(S.Run(BrowseRecords));
  // The overrun on row 9 is expected here: the number is shown whole at the cost of the box side,
  // and the other rows keep theirs.
  EXPECT_TRUE(ScreenMatches(Shown(0), R"(
                   ╔════════════════════════════════════════╗                   |
    ┌── 12-23-26 ──╢      B R O W S E    R E C O R D S      ╟── 14:05:09 ──┐    |
    │              ╚════════════════════════════════════════╝              │    |
    │    Record Number: 1 of 2                                             │    |
    │  (1)    Key Name: ABLE                           (2) Date: 01-01-26  │    |
    │  (3)   Last Name: Able            (4) First Name: Al                 │    |
    │  (5) Total Scores to date: 1      (6) Current Handicap is:  18       │    |
    │ -------------------------------------------------------------------- │    |
    │ Score  1: 90   Course Rating: 72    Score 11: 0    Course Rating:-32768   |
    │ Score  2: 0    Course Rating: 0     Score 12: 0    Course Rating: 0  │    |
    │ Score  3: 0    Course Rating: 0     Score 13: 0    Course Rating: 0  │    |
    │ Score  4: 0    Course Rating: 0     Score 14: 0    Course Rating: 0  │    |
    │ Score  5: 0    Course Rating: 0     Score 15: 0    Course Rating: 0  │    |
    │ Score  6: 0    Course Rating: 0     Score 16: 0    Course Rating: 0  │    |
    │ Score  7: 0    Course Rating: 0     Score 17: 0    Course Rating: 0  │    |
    │ Score  8: 0    Course Rating: 0     Score 18: 0    Course Rating: 0  │    |
    │ Score  9: 0    Course Rating: 0     Score 19: 0    Course Rating: 0  │    |
    │ Score 10: 0    Course Rating: 0     Score 20: 0    Course Rating: 0  │    |
    │                                                                      │    |
    └──────────────────────────────────────────────────────────────────────┘    |
              Press <PgUp> for Previous or <PgDn> for Next record               |
                Press <P> to Print, <M> to Mark, <U> to Unmark                  |
                              Press <ESC> to quit                               |
                                                                                |
                                                                                |
)"));
  // Row 9 is the point of this picture: the side is back in column 76, and column 77 is blank
  // again.
  EXPECT_TRUE(ScreenMatches(Shown(1), R"(
                   ╔════════════════════════════════════════╗                   |
    ┌── 12-23-26 ──╢      B R O W S E    R E C O R D S      ╟── 14:05:09 ──┐    |
    │              ╚════════════════════════════════════════╝              │    |
    │    Record Number: 2 of 2                                             │    |
    │  (1)    Key Name: JONES                          (2) Date: 02-02-26  │    |
    │  (3)   Last Name: Jones           (4) First Name: Tom                │    |
    │  (5) Total Scores to date: 1      (6) Current Handicap is:  18       │    |
    │ -------------------------------------------------------------------- │    |
    │ Score  1: 90   Course Rating: 72    Score 11: 0    Course Rating: 0  │    |
    │ Score  2: 0    Course Rating: 0     Score 12: 0    Course Rating: 0  │    |
    │ Score  3: 0    Course Rating: 0     Score 13: 0    Course Rating: 0  │    |
    │ Score  4: 0    Course Rating: 0     Score 14: 0    Course Rating: 0  │    |
    │ Score  5: 0    Course Rating: 0     Score 15: 0    Course Rating: 0  │    |
    │ Score  6: 0    Course Rating: 0     Score 16: 0    Course Rating: 0  │    |
    │ Score  7: 0    Course Rating: 0     Score 17: 0    Course Rating: 0  │    |
    │ Score  8: 0    Course Rating: 0     Score 18: 0    Course Rating: 0  │    |
    │ Score  9: 0    Course Rating: 0     Score 19: 0    Course Rating: 0  │    |
    │ Score 10: 0    Course Rating: 0     Score 20: 0    Course Rating: 0  │    |
    │                                                                      │    |
    └──────────────────────────────────────────────────────────────────────┘    |
              Press <PgUp> for Previous or <PgDn> for Next record               |
                Press <P> to Print, <M> to Mark, <U> to Unmark                  |
                              Press <ESC> to quit                               |
                                                                                |
                                                                                |
)"));
}

}  // namespace
