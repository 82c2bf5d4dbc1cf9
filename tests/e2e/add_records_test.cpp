// Adding a golfer through a real terminal, and the colours of the field-length message.

#include <gtest/gtest.h>

#include "harness/golf_run.h"
#include "harness/terminal_screen.h"

namespace {

const std::string AddHeading = "       A D D    R E C O R D S       ";

// From the menu to the empty form, choosing with the given key.
void OpenForm(Terminal& term, std::string_view choice) {
  // A failed ASSERT returns from this helper alone, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE to end the test as well.
  ASSERT_TRUE(WaitForMenu(term)) << term.Screen();
  term.Send(choice);
  ASSERT_TRUE(term.WaitForText(2, 23, AddHeading)) << term.Screen();
  term.Send(" ");
  ASSERT_TRUE(term.WaitForText(5, 7, " (1)    Key Name: ")) << term.Screen();
}

// Waits for the prompt, then types the entry and Enter.
void Answer(Terminal& term, int row, int col, const std::string& prompt, const std::string& entry) {
  // When the prompt never shows, this returns before typing, so the entry cannot land in some
  // other field.
  ASSERT_TRUE(term.WaitForText(row, col, prompt)) << term.Screen();
  term.Send(KeyScript().Line(entry));
}

TEST(AddRecords, AGolferTypedInIsStoredAndCounted) {
  Terminal term;
  ASSERT_NO_FATAL_FAILURE(OpenForm(term, "1"));
  Answer(term, 5, 7, " (1)    Key Name: ", "jones");
  Answer(term, 5, 55, " (2) Date: ", "12-01-26");
  // The name was typed in small letters and must show in capitals; 23 columns are the 18 of the
  // label and the 5 of JONES.
  EXPECT_EQ(term.TextAt(5, 7, 23), " (1)    Key Name: JONES") << term.Screen();
  Answer(term, 6, 7, " (3)   Last Name: ", "Jones");
  Answer(term, 6, 40, " (4) First Name: ", "Tom");
  Answer(term, 8, 7, "How many scores to Enter?: ", "2");
  Answer(term, 9, 7, "Score 1 :", "90");
  Answer(term, 9, 22, "Course Rating:", "72");
  Answer(term, 10, 7, "Score 2 :", "86");
  Answer(term, 10, 22, "Course Rating:", "70");
  ASSERT_TRUE(term.WaitForText(23, 17, "Is this correct and ready to put in file?  (Y/N)"))
      << term.Screen();
  term.Send("y");
  // The count on the menu shows that the record has been stored, so the file is read only after
  // it.
  ASSERT_TRUE(WaitForMenuCount(term, 1)) << term.Screen();

  std::string bytes = ReadFileBytes(term.FilePath("GOLF.DAT"));
  // One record is 212 bytes. The size has to be asserted before the copy below, which has no bound
  // of its own.
  ASSERT_EQ(bytes.size(), 212u);
  RecordBytes raw;
  std::copy(bytes.begin(), bytes.end(), raw.begin());
  GolferRecord stored = DecodeRecord(raw);
  EXPECT_EQ(stored.KeyName, FitField("JONES", 30));
  EXPECT_EQ(stored.Date, "12-01-26");
  EXPECT_EQ(stored.LastName, FitField("Jones", 15));
  EXPECT_EQ(stored.FirstName, FitField("Tom", 10));
  EXPECT_EQ(stored.Mark, ' ');
  EXPECT_EQ(stored.Reserved, (std::array<uint8_t, 64>{}));
  EXPECT_EQ(stored.TotalScores, 2);
  // (90 - 72) and (86 - 70) average 17, and 17 x 0.96 is 16.32; the field holds only the whole
  // number.
  EXPECT_EQ(stored.Handicap, 16);  // differentials 18 and 16: 17 x 0.96
  EXPECT_EQ(stored.Rounds[0].Score, 90);
  EXPECT_EQ(stored.Rounds[0].CourseRating, 72);
  EXPECT_EQ(stored.Rounds[1].Score, 86);
  EXPECT_EQ(stored.Rounds[1].CourseRating, 70);
  // Rounds that were not entered must be stored as zeros.
  for (int k = 2; k < RoundCount; ++k) {
    EXPECT_EQ(stored.Rounds[k].Score, 0) << "round " << k + 1;
    EXPECT_EQ(stored.Rounds[k].CourseRating, 0) << "round " << k + 1;
  }
}

TEST(AddRecords, TheFieldLengthMessageIsBlackOnGreyAndLeavesBlackOnBlue) {
  Terminal term;
  ASSERT_NO_FATAL_FAILURE(OpenForm(term, "a"));
  // The bell count is a running total, so it is taken before the entry and compared with one more
  // afterwards.
  int bells = term.Bells();
  // One character over the 30 that the field takes.
  term.Send(KeyScript().Line(std::string(31, 'k')));
  // Black on light grey (r) across the message.
  ASSERT_TRUE(WaitForScreen(term, 23, R"(
                    30 characters max.  Press any key to continue               |
                   rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
)"));
  EXPECT_TRUE(term.WaitFor([&] { return term.Bells() == bells + 1; })) << term.Bells();

  term.Send(" ");
  // The grey strip starts at column 20, so blanks there mean the message has been taken off.
  ASSERT_TRUE(term.WaitFor([&] { return term.TextAt(23, 20, 3) == "   "; })) << term.Screen();
  ASSERT_TRUE(term.WaitForText(5, 7, " (1)    Key Name: ")) << term.Screen();
  // Looks one column past the 30 of the field, where the 31st character would have shown.
  EXPECT_EQ(term.TextAt(5, 25, 31), std::string(31, ' ')) << "the refused entry is cleared";
  // The last two cells are on the message row but outside its strip, so grey spreading along the
  // row would be caught.
  for (auto [row, col] : {std::pair{5, 7}, {5, 24}, {5, 60}, {23, 1}, {23, 79}}) {
    TerminalCell cell = term.CellAt(row, col);
    EXPECT_EQ(cell.Fg, 0) << row << "," << col;
    EXPECT_EQ(cell.Bg, 1) << row << "," << col;
  }
}

}  // namespace
