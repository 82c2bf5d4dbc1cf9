/*
 * Checks where printed items land on the 80-column, 25-row screen and what bytes reach the
 * printer. The screen tests place the cursor, print, and read the characters, colours and cursor
 * back from con.Model; the printer test reads device.Printed. The Ending given with each item
 * decides whether the cursor stays, moves to the next zone or starts a new line. The fixture
 * clears the screen first, so cells a test did not print on are blank.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "support/screen_text.h"
#include "support/scripted_device.h"

namespace {

struct PrintRules : ::testing::Test {
  ScriptedDevice device;
  Console con{device};
  void SetUp() override { ClearScreen(con); }
  int Row() const { return con.Model.CursorRow; }
  int Column() const { return con.Model.CursorColumn; }
};

}  // namespace

TEST_F(PrintRules, AnItemThatDoesNotFitStartsTheNextLine) {
  MoveCursor(con, 5, 40);
  // Columns 40 to 80 offer 41 places, one too few, so the whole item moves down instead of being
  // split.
  PrintText(con, Channel::Screen, std::string(42, 'x'), Ending::Stay);
  EXPECT_EQ(TextAt(con.Model, 5, 40, 80), std::string(41, ' '));
  EXPECT_EQ(TextAt(con.Model, 6, 1, 42), std::string(42, 'x'));
  EXPECT_EQ(Column(), 43);

  // 41 characters still fit from column 40 and end in column 80.
  MoveCursor(con, 8, 40);
  PrintText(con, Channel::Screen, std::string(41, 'y'), Ending::Stay);
  EXPECT_EQ(TextAt(con.Model, 8, 40, 80), std::string(41, 'y'));
  EXPECT_TRUE(con.Model.CursorBeyondEnd);
}

TEST_F(PrintRules, AFullRowWrapsOnlyWhenTheNextCharacterComes) {
  // Ten characters from column 71 fill the row exactly. The cursor then waits beyond column 80 and
  // stays on row 3, which lets the line end that follows move down just one row.
  MoveCursor(con, 3, 71);
  PrintText(con, Channel::Screen, "0123456789", Ending::Stay);
  EXPECT_EQ(Row(), 3);
  EXPECT_TRUE(con.Model.CursorBeyondEnd);
  PrintText(con, Channel::Screen, "", Ending::NewLine);  // one line end, not two
  EXPECT_EQ(Row(), 4);
  EXPECT_EQ(Column(), 1);

  MoveCursor(con, 3, 1);
  PrintText(con, Channel::Screen, std::string(81, 'z'),
            Ending::Stay);  // longer than a row, from column 1
  // A new line could not make 81 characters fit, so the item starts where it is and its last z
  // wraps to row 4.
  EXPECT_EQ(TextAt(con.Model, 4, 1, 2), "z ");
}

TEST_F(PrintRules, NextZone) {
  // Zones are 14 columns wide and start at 1, 15, 29, 43 and 57. From column 14 the next is 15,
  // while from 15 it is already 29. From 57 on, the next start would be 71, too near the edge for
  // a full zone, so the cursor goes to the next row.
  struct Case {
    int From;
    int Row;
    int Column;
  } cases[] = {{1, 10, 15},  {14, 10, 15}, {15, 10, 29}, {43, 10, 57},
               {56, 10, 57}, {57, 11, 1},  {70, 11, 1}};
  for (const Case& c : cases) {
    MoveCursor(con, 10, c.From);
    PrintText(con, Channel::Screen, "", Ending::NextZone);
    EXPECT_EQ(Row(), c.Row) << "from " << c.From;
    EXPECT_EQ(Column(), c.Column) << "from " << c.From;
  }
}

TEST_F(PrintRules, TabTo) {
  // Targets below 1 count as 1, and those above 80 wrap by the width: 85 becomes 5 and 160 becomes
  // 80, not 0. A target left of the cursor is reached on the next row, so 30 to 20 goes to row 11,
  // while a target equal to the cursor's column moves nothing.
  struct Case {
    int From;
    int Target;
    int Row;
    int Column;
  } cases[] = {
      {1, 0, 10, 1},    {5, 0, 11, 1},  {5, 20, 10, 20},  {20, 20, 10, 20},
      {30, 20, 11, 20}, {1, 85, 10, 5}, {1, 160, 10, 80}, {1, -3, 10, 1},
  };
  for (const Case& c : cases) {
    MoveCursor(con, 10, c.From);
    TabTo(con, Channel::Screen, c.Target);
    EXPECT_EQ(Row(), c.Row) << c.From << " to " << c.Target;
    EXPECT_EQ(Column(), c.Column) << c.From << " to " << c.Target;
  }
}

TEST_F(PrintRules, RowsOneTo24ScrollAndRow25Stays) {
  MoveCursor(con, 1, 1);
  PrintText(con, Channel::Screen, "top", Ending::NewLine);
  MoveCursor(con, 2, 1);
  PrintText(con, Channel::Screen, "second", Ending::NewLine);
  MoveCursor(con, 25, 1);
  PrintText(con, Channel::Screen, "bottom", Ending::Stay);

  MoveCursor(con, 23, 1);
  PrintText(con, Channel::Screen, "row 23", Ending::NewLine);
  // Going from row 23 to 24 needs no scroll; the line end on row 24 below is the first to cause
  // one.
  EXPECT_EQ(Row(), 24);
  EXPECT_EQ(TextAt(con.Model, 1, 1, 3), "top");

  PrintText(con, Channel::Screen, "row 24", Ending::NewLine);
  EXPECT_EQ(Row(), 24);
  EXPECT_EQ(TextAt(con.Model, 1, 1, 6), "second");
  EXPECT_EQ(TextAt(con.Model, 22, 1, 6), "row 23");
  EXPECT_EQ(TextAt(con.Model, 23, 1, 6), "row 24");
  EXPECT_EQ(RowText(con.Model, 24), std::string(80, ' '));
  EXPECT_EQ(TextAt(con.Model, 25, 1, 6), "bottom");

  MoveCursor(con, 25, 1);
  PrintText(con, Channel::Screen, "", Ending::NewLine);  // a line end on row 25 scrolls too
  EXPECT_EQ(Row(), 24);
  EXPECT_EQ(TextAt(con.Model, 25, 1, 6), "bottom");
}

TEST_F(PrintRules, NumbersAreItemsInTheStandardFormat) {
  MoveCursor(con, 4, 20);
  PrintText(con, Channel::Screen, "There are currently", Ending::Stay);
  // The number brings its own blanks, one in place of a plus sign and one after it. That is why
  // neither text carries a blank, and why the line has single spaces.
  PrintNumber(con, Channel::Screen, 12, Ending::Stay);
  PrintText(con, Channel::Screen, "records in the file", Ending::NewLine);
  EXPECT_EQ(TextAt(con.Model, 4, 20, 61), "There are currently 12 records in the file");
}

TEST_F(PrintRules, OutputUsesTheColoursInForceAndClearScreenToo) {
  SetColors(con, 0, 1, 0);
  MoveCursor(con, 3, 3);
  PrintText(con, Channel::Screen, "a", Ending::Stay);
  EXPECT_EQ(con.Model.At(3, 3), (Cell{'a', 0, 1}));
  ClearScreen(con);
  // The last cell of row 25 shows that clearing covers the row that scrolling leaves alone.
  EXPECT_EQ(con.Model.At(25, 80), (Cell{' ', 0, 1}));
  EXPECT_EQ(Row(), 1);
}

TEST_F(PrintRules, PositionsAndColoursOutOfRangeFail) {
  // Gives the failure's message, or a text no expectation matches when the action did not fail.
  auto message = [](auto&& action) {
    try {
      action();
    } catch (const Failure& f) {
      return f.Message;
    }
    return std::string("no failure");
  };
  EXPECT_EQ(message([&] { MoveCursor(con, 26, 1); }), "Illegal function call");
  EXPECT_EQ(message([&] { MoveCursor(con, 1, 0); }), "Illegal function call");
  EXPECT_EQ(message([&] { SetColors(con, 32, 0, 0); }), "Illegal function call");
  EXPECT_EQ(message([&] { SetColors(con, 0, 16, 0); }), "Illegal function call");
}

TEST_F(PrintRules, PrinterLinesEndWithCrLfAndBreakAfter80Characters) {
  // "Name" is padded with ten blanks to the zone at column 15, as on the screen. The minus takes
  // the place of the sign blank, and the blank after the number stays.
  PrintText(con, Channel::Printer, "Name", Ending::NextZone);
  PrintNumber(con, Channel::Printer, -7, Ending::NewLine);
  EXPECT_EQ(device.Printed, "Name          -7 \r\n");

  device.Printed.clear();
  PrintText(con, Channel::Printer, std::string(85, 'p'), Ending::NewLine);
  EXPECT_EQ(device.Printed, std::string(80, 'p') + "\r\n" + "ppppp\r\n");

  // A line reaches the printer when it is ended, the rest when the job ends.
  device.Printed.clear();
  // 70 and 12 characters make 82, over the 80 of a line, so the second item forces the first one
  // out.
  PrintText(con, Channel::Printer, std::string(70, 'a'), Ending::Stay);
  PrintText(con, Channel::Printer, "0123456789AB", Ending::Stay);  // does not fit: a new line first
  EXPECT_EQ(device.Printed, std::string(70, 'a') + "\r\n");
  // Sends the unfinished line as it stands, without adding a line end.
  EndPrintJob(con);
  EXPECT_EQ(device.Printed, std::string(70, 'a') + "\r\n0123456789AB");
  // All the lines printed in this test belong to this one job.
  EXPECT_EQ(device.PrintJobs, 1);
}
