/*
 * Checks the helpers that draw, clear and prompt on an 80 by 25 text screen. The fixture puts a
 * Console on a ScriptedDevice: a test queues keys, calls the helper that reads them, then compares
 * con.Model, the screen as it stands now, with a literal picture. device.Shown holds the screens
 * shown while a helper waited for a key, so a message that is gone after the call can still be
 * checked there. kit.LastKey carries the key out of a wait.
 */
#include "screen_kit/screen_kit.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/key_script.h"
#include "support/literal_screen.h"
#include "support/screen_text.h"
#include "support/scripted_device.h"

namespace {

// device is declared before con because members are built in that order and con is constructed on
// it.
struct ScreenKit : ::testing::Test {
  ScriptedDevice device;
  Console con{device};
  KitState kit;
  void SetUp() override { ClearScreen(con); }
  // Writes the glyph straight into the cells, leaving colours and cursor alone, so that whatever a
  // helper blanks afterwards stands out.
  void Fill(char c) {
    for (auto& row : con.Model.Cells) {
      for (Cell& cell : row) cell.Char = static_cast<uint8_t>(c);
    }
  }
};

}  // namespace

TEST_F(ScreenKit, TitleFrame) {
  DrawTitleFrame(con);
  // Each picture row ends in a bar just past column 80, which keeps its trailing blanks visible in
  // the source. The box spans rows 1 to 20.
  EXPECT_TRUE(ScreenMatches(con.Model, R"(
                   ╔════════════════════════════════════════╗                   |
    ┌──────────────╢                                        ╟──────────────┐    |
    │              ╚════════════════════════════════════════╝              │    |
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

// The blanks on the left are (80 - length) / 2 rounded down. The 27 characters of the first case
// leave 53: 26 go left and 27 right, so its own leading blank falls in column 27. The single x
// leaves 79 and lands in column 40. An empty text and one of exactly 80 characters are the two
// ends of the range.
TEST_F(ScreenKit, CenterTextLeavesTheOddColumnOnTheRightAndEndsTheLine) {
  struct Case {
    const char* Text;
    const char* Row;
  } cases[] = {
      {" You MUST enter a Key Name ",
       "                           You MUST enter a Key Name                            |"},
      {" You must enter a number between 1 and 20 ",
       "                    You must enter a number between 1 and 20                    |"},
      {"       A D D    R E C O R D S       ",
       "                             A D D    R E C O R D S                             |"},
      {"x", "                                       x                                        |"},
      {"", "                                                                                |"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "12345678901234567890123456789012345678901234567890123456789012345678901234567890|"},
  };
  for (const Case& c : cases) {
    ClearScreen(con);
    CenterText(con, 10, c.Text);
    // The row below is compared too, with the caret under its first column: the line is ended
    // once, also after the 80 character text, which fills its row without pushing the cursor a row
    // further.
    EXPECT_TRUE(ScreenMatches(con.Model, 10, std::string(c.Row) + R"(
                                                                                |
^
)")) << '"'
     << c.Text << '"';
  }
}

TEST_F(ScreenKit, ClearWorkAreaLeavesTheFrameTitleRow20AndColumn80) {
  // Dots everywhere make the reach of the clearing visible: columns 6 to 75 of rows 4 to 19 inside
  // the frame, and columns 1 to 79 of rows 21 to 23. Rows 24 and 25, column 80 and the part of row
  // 3 beside the title box keep their dots.
  Fill('.');
  DrawTitleFrame(con);
  CenterText(con, 2, "     G O L F   H A N D I C A P     ");
  ClearWorkArea(con);
  EXPECT_TRUE(ScreenMatches(con.Model, R"(
...................╔════════════════════════════════════════╗...................|
....┌──────────────╢       G O L F   H A N D I C A P        ╟──────────────┐....|
....│..............╚════════════════════════════════════════╝..............│....|
....│                                                                      │....|
....│                                                                      │....|
....│                                                                      │....|
....│                                                                      │....|
....│                                                                      │....|
....│                                                                      │....|
....│                                                                      │....|
....│                                                                      │....|
....│                                                                      │....|
....│                                                                      │....|
....│                                                                      │....|
....│                                                                      │....|
....│                                                                      │....|
....│                                                                      │....|
....│                                                                      │....|
....│                                                                      │....|
....└──────────────────────────────────────────────────────────────────────┘....|
                                                                               .|
                                                                               .|
                                                                               .|
................................................................................|
................................................................................|
)"));
}

TEST_F(ScreenKit, ClearRowsBlanks79ColumnsAndNothingWhenFirstIsAfterLast) {
  Fill('x');
  ClearRows(con, 22, 23, 1);
  // A first row after the last is an empty range. Rows 4 and 5 are both looked at below, since a
  // loop that ran once before testing its end would blank one of them.
  ClearRows(con, 5, 4, 1);
  EXPECT_TRUE(ScreenMatches(con.Model, 21, R"(
xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx|
                                                                               x|
                                                                               x|
xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx|
)"));
  EXPECT_EQ(RowText(con.Model, 4), Repeat("x", 80));
  EXPECT_EQ(RowText(con.Model, 5), Repeat("x", 80));
}

TEST_F(ScreenKit, WaitKeyWithAKeyWaitingShowsDateAndTimeOnceAndUpperCases) {
  DrawTitleFrame(con);
  // The key is there before the wait begins, so WaitKey takes it without showing the screen, yet
  // it still draws date and time into the title frame.
  Queue(device, KeyScript{"a"});
  WaitKey(con, kit);
  EXPECT_EQ(kit.LastKey, "A");
  EXPECT_TRUE(ScreenMatches(con.Model, 2, R"(
    ┌── 12-23-26 ──╢                                        ╟── 14:05:09 ──┐    |
    │              ╚════════════════════════════════════════╝              │    |
^
)"));
  EXPECT_TRUE(device.Shown.empty());  // it never had to wait
  EXPECT_TRUE(con.Model.CursorVisible);

  Queue(device, KeyScript{keys::PgDn});
  WaitKey(con, kit);
  // An extended key is two characters, a NUL and a code. The length is given because a string
  // built from the literal alone would end at the NUL and be empty.
  EXPECT_EQ(kit.LastKey, std::string("\0Q", 2));
}

TEST_F(ScreenKit, WaitKeyHidesTheCursorWhileItWaits) {
  // The first wait finds nothing: the screen is shown, then the key arrives.
  Queue(device, KeyScript().Snap().Key("x"));
  WaitKey(con, kit);
  ASSERT_EQ(device.Shown.size(), 1u);
  EXPECT_FALSE(device.Shown[0].CursorVisible);
  EXPECT_EQ(kit.LastKey, "X");
}

TEST_F(ScreenKit, RefuseLongEntryAcceptsTheMaximumSilently) {
  // The maximum itself is allowed: 30 characters against 30 sound no beep and leave the message
  // row blank.
  EXPECT_FALSE(RefuseLongEntry(con, kit, 5, 7, std::string(30, 'k'), 30));
  EXPECT_EQ(device.Beeps, 0);
  EXPECT_EQ(RowText(con.Model, 23), std::string(80, ' '));
}

TEST_F(ScreenKit, RefuseLongEntryRefusesALongerTextAndLeavesBlackOnBlue) {
  DrawTitleFrame(con);
  // The prompt must start where RefuseLongEntry is told it did, row 5 column 7, for the refusal
  // clears from there. The prompt takes 18 columns, so the 31 characters stand in columns 25 to
  // 55.
  MoveCursor(con, 5, 7);
  Queue(device, KeyScript().Line(std::string(31, 'k')));
  const std::string entry = InputLine(con, " (1)    Key Name: ").value();
  // Show the message, then read the key that dismisses it.
  Queue(device, KeyScript().Snap().Key("z"));
  EXPECT_EQ(RefuseLongEntry(con, kit, 5, 7, entry, 30), "Z");  // the key that dismissed it
  EXPECT_EQ(device.Beeps, 1);
  ASSERT_EQ(device.Shown.size(), 1u);
  EXPECT_TRUE(ScreenMatches(device.Shown[0], 23, R"(
                    30 characters max.  Press any key to continue               |
nnnnnnnnnnnnnnnnnnnrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrnnnnnnnnnnnnnnn
)"));
  // Afterwards the message row and the field's line to column 75 are blank, in black on blue.
  EXPECT_TRUE(ScreenMatches(con.Model, 4, R"(
    │                                                                      │    |
    │                                                                      │    |
nnnnnnbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbnnnnn
)"));
  EXPECT_TRUE(ScreenMatches(con.Model, 23, R"(
                                                                                |
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbn
)"));
  // Clearing fills the cells with the colours in force, so the first cell tells which ones the
  // refusal left set: 0 on 1, black on blue.
  ClearScreen(con);
  EXPECT_EQ(con.Model.At(1, 1), (Cell{' ', 0, 1}));
}

// A refused entry that ran past column 75, over the frame or onto the rows below leaves no
// trace: the screen is as it was before the prompt, the frame in its own colours.
struct RefusedEntryCase {
  const char* Name;
  int Row, Column;
  const char* Prompt;
  std::string Typed;  // Backspace included
  // What is left of Typed must be longer than this, or nothing is refused. 120 characters less 89
  // Backspaces leave 31 against 30, though the typing had already reached row 6.
  int Maximum;
  bool Scrolls;  // the entry ran below row 24: the screen moved, only the entry's cells count
};

void PrintTo(const RefusedEntryCase& c, std::ostream* os) {
  *os << c.Name;
}

// ScreenKit is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
struct RefusedEntry : ScreenKit, ::testing::WithParamInterface<RefusedEntryCase> {};

TEST_P(RefusedEntry, LeavesNoTrace) {
  const RefusedEntryCase& c = GetParam();
  DrawTitleFrame(con);
  CenterText(con, 2, "       A D D    R E C O R D S       ");
  Queue(device, KeyScript{keys::Enter});
  WaitKey(con, kit);  // the date and time stand on row 2 before the entry as after it
  const ScreenModel before = con.Model;
  SetColors(con, 0, 1, 0);  // as after an earlier refusal: the frame keeps its own colours

  MoveCursor(con, c.Row, c.Column);
  Queue(device, KeyScript().Line(c.Typed));
  const std::string entry = InputLine(con, c.Prompt).value();
  Queue(device, KeyScript{"z"});
  ASSERT_TRUE(RefuseLongEntry(con, kit, c.Row, c.Column, entry, c.Maximum));

  // No title, prompt or message here has a capital W, so a W found is a piece of the typed text.
  // This check also serves the scrolling case, where the rows no longer line up with the copy
  // taken before.
  for (int r = 1; r <= ScreenRows; ++r) {
    EXPECT_EQ(RowText(con.Model, r).find('W'), std::string::npos) << "row " << r;
  }
  if (c.Scrolls) return;
  EXPECT_TRUE(SameScreen(con.Model, before, Checked::Glyphs));
  ScreenModel frame = before;  // only the frame's cells keep their colours
  for (int r = 1; r <= ScreenRows; ++r) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      const bool side = r >= 2 && r <= 20 && (column == 5 || column == 76);
      const bool bottom = r == 20 && column > 5 && column < 76;
      // Every other cell is copied from the screen under test and so compares equal to itself; the
      // cleared field, now black on blue, would differ otherwise. What stays compared is columns 5
      // and 76 of rows 2 to 20 and the bottom edge between them.
      if (!side && !bottom) frame.At(r, column) = con.Model.At(r, column);
    }
  }
  EXPECT_TRUE(SameScreen(con.Model, frame, Checked::GlyphsAndColours));
}

// The cases follow from text wrapping after column 80. AcrossBothSides: the 11 character prompt
// from column 55 puts the first W in column 66; 15 of them fill row 5 across the right side at 76,
// and the other 5 reach the left side at column 5 of row 6. LongestOverFourRows: typing starts in
// column 57, so 255 characters split into 24, 80, 80 and 71 on rows 6 to 9.
INSTANTIATE_TEST_SUITE_P(
    Entries, RefusedEntry,
    ::testing::Values(
        RefusedEntryCase{"PastColumn75OntoTheNextRow", 5, 7,
                         " (1)    Key Name: ", std::string(100, 'W'), 30, false},
        RefusedEntryCase{"AcrossBothSides", 5, 55, " (2) Date: ", std::string(20, 'W'), 8, false},
        RefusedEntryCase{"LongestOverFourRows", 6, 40, " (4) First Name: ", std::string(255, 'W'),
                         10, false},
        RefusedEntryCase{"ShortenedAfterItCrossedTheFrame", 5, 7, " (1)    Key Name: ",
                         std::string(120, 'W') + std::string(89, '\b'), 30, false},
        RefusedEntryCase{"OverTheBottomEdge", 18, 7, " (3)   Last Name: ", std::string(200, 'W'),
                         15, false},
        RefusedEntryCase{"BelowTheBoxOverTheMessageRow", 22, 7,
                         "(1) New Key Name: ", std::string(130, 'W'), 30, false},
        RefusedEntryCase{"BelowRow24", 22, 7, "(1) New Key Name: ", std::string(255, 'W'), 30,
                         true}),
    [](const auto& info) { return std::string(info.param.Name); });

// Neither message clears its rows first, so every blank of its text shows over what they held.
TEST_F(ScreenKit, StandardMessagesStandOverWhatTheRowsHold) {
  struct Case {
    void (*Show)(Console&, KitState&);
    const char* Rows;
  } cases[] = {
      {ShowMissingKeyName, R"(
text text text text text t You MUST enter a Key Name t text text text text text |
text text text text text t Press any key to continue t text text text text text |
)"},
      {ShowKeyNotFound, R"(
text text text text text t     Key Name not found    t text text text text text |
text text text text text t Press any key to continue t text text text text text |
)"},
  };
  for (const Case& c : cases) {
    ClearScreen(con);
    for (int row : {22, 23}) {
      MoveCursor(con, row, 1);
      PrintText(con, Channel::Screen, Repeat("text ", 16), Ending::Stay);
    }
    Queue(device, KeyScript{"q"});
    c.Show(con, kit);
    // The picture is compared after the key was read and the message still stands: these two leave
    // it there, unlike ShowScoreCountError, which blanks both its rows.
    EXPECT_TRUE(ScreenMatches(con.Model, 22, c.Rows));
    EXPECT_EQ(kit.LastKey, "Q");
  }
  EXPECT_EQ(device.Beeps, 2);
}

TEST_F(ScreenKit, ScoreCountErrorClearsItsRowsAndAThreeDigitCount) {
  DrawTitleFrame(con);
  MoveCursor(con, 8, 7);
  // The prompt and the count stand in columns 7 to 36. The largest count allowed has two digits,
  // so 100 checks that the clearing goes on past it.
  PrintText(con, Channel::Screen, "How many scores to Enter?: 100", Ending::NewLine);
  Queue(device, KeyScript().Snap().Key(" "));
  ShowScoreCountError(con, kit);
  ASSERT_EQ(device.Shown.size(), 1u);
  EXPECT_TRUE(ScreenMatches(device.Shown[0], 22, R"(
                    You must enter a number between 1 and 20                    |
                           Press any key to continue                            |
)"));
  EXPECT_TRUE(ScreenMatches(con.Model, 8, R"(
    │                                                                      │    |
)"));
  EXPECT_TRUE(ScreenMatches(con.Model, 22, R"(
                                                                                |
                                                                                |
)"));
}
