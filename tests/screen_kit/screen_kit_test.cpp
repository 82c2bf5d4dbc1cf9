#include "screen_kit/screen_kit.h"

#include <gtest/gtest.h>

#include "support/screen_text.h"
#include "support/scripted_device.h"

namespace {

struct ScreenKit : ::testing::Test {
  ScriptedDevice device;
  Console con{device};
  KitState kit;
  void SetUp() override { ClearScreen(con); }
  std::string Row(int r) { return RowText(con.Model, r); }
};

const std::string Blank80(80, ' ');

std::string Repeat(const std::string& glyph, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += glyph;
  return s;
}

}  // namespace

TEST_F(ScreenKit, TitleFrame) {
  DrawTitleFrame(con);
  std::string side = "    │" + std::string(70, ' ') + "│    ";
  EXPECT_EQ(Row(1), std::string(19, ' ') + "╔" + Repeat("═", 40) + "╗" + std::string(19, ' '));
  EXPECT_EQ(Row(2), "    ┌" + Repeat("─", 14) + "╢" + std::string(40, ' ') + "╟" + Repeat("─", 14) +
                        "┐    ");
  EXPECT_EQ(Row(3), "    │" + std::string(14, ' ') + "╚" + Repeat("═", 40) + "╝" +
                        std::string(14, ' ') + "│    ");
  for (int r = 4; r <= 19; ++r) EXPECT_EQ(Row(r), side) << r;
  EXPECT_EQ(Row(20), "    └" + Repeat("─", 70) + "┘    ");
  EXPECT_EQ(Row(21), Blank80);
}

TEST_F(ScreenKit, CenterText) {
  struct Case {
    int Length;
    int Column;
  } cases[] = {{27, 27}, {42, 20}, {35, 23}, {0, 41}, {80, 1}, {1, 40}};
  for (const Case& c : cases) {
    ClearScreen(con);
    CenterText(con, 10, std::string(c.Length, 'c'));
    std::string expected = std::string(c.Column - 1, ' ') + std::string(c.Length, 'c');
    expected.resize(80, ' ');
    EXPECT_EQ(Row(10), expected) << c.Length;
    EXPECT_EQ(con.Model.CursorRow, 11) << c.Length;
    EXPECT_EQ(con.Model.CursorColumn, 1) << c.Length;
  }
}

TEST_F(ScreenKit, ClearWorkAreaLeavesTheFrameTitleAndRow20) {
  DrawTitleFrame(con);
  CenterText(con, 2, "     G O L F   H A N D I C A P     ");
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (con.Model.At(r, c).Char == ' ') con.Model.At(r, c).Char = '.';
    }
  }
  std::vector<std::string> before = ScreenText(con.Model);
  ClearWorkArea(con);
  for (int r = 1; r <= 25; ++r) {
    std::string expected = before[r - 1];
    if (r >= 4 && r <= 19)
      expected = expected.substr(0, 7) + std::string(70, ' ') + expected.substr(7 + 70 * 1);
    if (r >= 21 && r <= 23) expected = std::string(79, ' ') + ".";
    EXPECT_EQ(Row(r), expected) << r;
  }
}

TEST_F(ScreenKit, ClearRowsBlanks79ColumnsAndNothingWhenFirstIsAfterLast) {
  for (int r = 1; r <= 25; ++r) {
    MoveCursor(con, r, 1);
    PrintText(con, Channel::Screen, std::string(79, 'x'), Ending::Stay);
    PrintText(con, Channel::Screen, "y", Ending::Stay);
  }
  ClearRows(con, 22, 23, 1);
  ClearRows(con, 5, 4, 1);
  EXPECT_EQ(Row(21), std::string(79, 'x') + "y");
  EXPECT_EQ(Row(22), std::string(79, ' ') + "y");
  EXPECT_EQ(Row(23), std::string(79, ' ') + "y");
  EXPECT_EQ(Row(4), std::string(79, 'x') + "y");
}

TEST_F(ScreenKit, WaitKeyWithAKeyWaitingShowsDateAndTimeOnceAndUpperCases) {
  Press(device, "a");
  WaitKey(con, kit);
  EXPECT_EQ(kit.LastKey, "A");
  EXPECT_EQ(TextAt(con.Model, 2, 8, 17), " 12-23-26 ");
  EXPECT_EQ(TextAt(con.Model, 2, 64, 73), " 14:05:09 ");
  EXPECT_TRUE(device.Shown.empty());  // it never had to wait
  EXPECT_TRUE(con.Model.CursorVisible);
  EXPECT_EQ(con.Model.CursorRow, 3);
  EXPECT_EQ(con.Model.CursorColumn, 1);

  Press(device, keys::PgDn);
  WaitKey(con, kit);
  EXPECT_EQ(kit.LastKey, std::string("\0Q", 2));
}

TEST_F(ScreenKit, WaitKeyHidesTheCursorWhileItWaits) {
  // The first wait finds nothing: the screen is shown, then the key arrives.
  device.Keys = {"", "x"};
  WaitKey(con, kit);
  ASSERT_EQ(device.Shown.size(), 1u);
  EXPECT_FALSE(device.Shown[0].CursorVisible);
  EXPECT_EQ(kit.LastKey, "X");
}

TEST_F(ScreenKit, CheckFieldLengthAcceptsTheMaximumSilently) {
  CheckFieldLength(con, kit, 5, 7, std::string(30, 'k'), 30);
  EXPECT_FALSE(kit.EntryTooLong);
  EXPECT_EQ(device.Beeps, 0);
  EXPECT_EQ(Row(23), Blank80);
}

TEST_F(ScreenKit, CheckFieldLengthRefusesALongerTextAndLeavesBlackOnBlue) {
  MoveCursor(con, 5, 7);
  PrintText(con, Channel::Screen, " (1)    Key Name: " + std::string(31, 'k'), Ending::NewLine);
  // Show the message, then read the key that dismisses it.
  device.Keys = {"", "z"};
  CheckFieldLength(con, kit, 5, 7, std::string(31, 'k'), 30);
  EXPECT_TRUE(kit.EntryTooLong);
  EXPECT_EQ(device.Beeps, 1);
  ASSERT_EQ(device.Shown.size(), 1u);
  const ScreenModel& shown = device.Shown[0];
  EXPECT_EQ(TextAt(shown, 23, 20, 65), " 30 characters max.  Press any key to continue");
  EXPECT_EQ(shown.At(23, 20), (Cell{' ', 0, 7}));
  EXPECT_EQ(shown.At(23, 65), (Cell{'e', 0, 7}));
  // Afterwards the message row and the field's line are blank, in black on blue.
  EXPECT_EQ(Row(23), Blank80);
  EXPECT_EQ(Row(5), std::string(80, ' '));
  EXPECT_EQ(con.Model.At(5, 75), (Cell{' ', 0, 1}));
  EXPECT_EQ(con.Model.At(5, 76), (Cell{' ', 7, 0}));
  ClearScreen(con);
  EXPECT_EQ(con.Model.At(1, 1), (Cell{' ', 0, 1}));
}

TEST_F(ScreenKit, StandardMessages) {
  struct Case {
    void (*Show)(Console&, KitState&);
    const char* Row22;
    const char* Row23;
  } cases[] = {
      {ShowMissingKeyName, " You MUST enter a Key Name ", " Press any key to continue "},
      {ShowKeyNotFound, "     Key Name not found    ", " Press any key to continue "},
  };
  for (const Case& c : cases) {
    ClearScreen(con);
    Press(device, "q");
    c.Show(con, kit);
    EXPECT_EQ(TextAt(con.Model, 22, 27, 53), c.Row22);
    EXPECT_EQ(TextAt(con.Model, 23, 27, 53), c.Row23);
    EXPECT_EQ(kit.LastKey, "Q");
  }
  EXPECT_EQ(device.Beeps, 2);
}

TEST_F(ScreenKit, ScoreCountErrorClearsItsRowsAndTheCountEntry) {
  MoveCursor(con, 8, 7);
  PrintText(con, Channel::Screen, "How many scores to Enter?: 25", Ending::NewLine);
  device.Keys = {"", " "};
  ShowScoreCountError(con, kit);
  ASSERT_EQ(device.Shown.size(), 1u);
  EXPECT_EQ(TextAt(device.Shown[0], 22, 20, 61), " You must enter a number between 1 and 20 ");
  EXPECT_EQ(TextAt(device.Shown[0], 23, 20, 61), "        Press any key to continue         ");
  EXPECT_EQ(Row(22), Blank80);
  EXPECT_EQ(Row(23), Blank80);
  EXPECT_EQ(Row(8), Blank80);
}
