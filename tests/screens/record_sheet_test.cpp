/*
 * Checks the record sheet cell by cell, by drawing one golfer record on a screen of known content
 * and comparing rows 5 to 18 with a literal picture. Draw clears the console, fills its model with
 * one character and lets the sheet draw over it, so whatever the sheet leaves alone still shows
 * the fill. The pictures hold one screen row per line, closed by a bar after column 80. The
 * records cover full fields, empty ones, the limits of a 16-bit number and short texts.
 */
#include "screens/record_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/literal_screen.h"
#include "support/record_builders.h"
#include "support/scripted_device.h"

namespace {

class RecordSheetTest : public testing::Test {
 protected:
  // The screen once the sheet is drawn on a screen filled with the given character.
  const ScreenModel& Draw(const GolferRecord& record, char fill = ' ') {
    ClearScreen(Con);
    // The fill goes straight into the model, and after the clear, which would otherwise wipe it.
    for (auto& row : Con.Model.Cells) {
      for (Cell& cell : row) cell.Char = static_cast<uint8_t>(fill);
    }
    ShowRecordSheet(Con, record);
    // A reference to the live model: a later draw changes what it shows, so compare before drawing
    // again.
    return Con.Model;
  }

  // Device stands before Con because members are built in the order of their declaration and the
  // console takes the device in its constructor.
  ScriptedDevice Device;
  Console Con{Device};
};

// The texts here fill their fields to the last column: 30 characters of key name, 15 of last name,
// 10 of first name and 8 of date.
TEST_F(RecordSheetTest, ShowsAFullRecord) {
  GolferRecord record = MakeGolfer("FITZGERALD-SMYTHE ALEXANDER JR", "12-23-26", "Fitzgerald-Smyt",
                                   "Alexandria", {}, 11);
  // 57 is more than the 20 pairs filled in below, so the picture proves that the sheet shows the
  // stored total and does not count the rounds.
  record.TotalScores = 57;
  const int16_t pairs[20][2] = {{92, 72}, {77, 72}, {84, 71}, {102, 73}, {80, 70},
                                {87, 72}, {82, 69}, {97, 74}, {79, 68},  {86, 72},
                                {81, 72}, {83, 71}, {95, 73}, {78, 70},  {88, 72},
                                {90, 71}, {76, 68}, {85, 72}, {99, 74},  {74, 69}};
  // Index k is shown as score k + 1, the first ten in the left half and the rest in the right:
  // pairs[10], which is 81 and 72, appears as score 11 on the row of score 1.
  for (int k = 0; k < 20; ++k) record.Rounds[k] = Round{pairs[k][0], pairs[k][1]};

  EXPECT_TRUE(ScreenMatches(Draw(record), 5, R"(
       (1)    Key Name: FITZGERALD-SMYTHE ALEXANDER JR (2) Date: 12-23-26       |
       (3)   Last Name: Fitzgerald-Smyt (4) First Name: Alexandria              |
       (5) Total Scores to date: 57     (6) Current Handicap is:  11            |
      --------------------------------------------------------------------      |
      Score  1: 92   Course Rating: 72    Score 11: 81   Course Rating: 72      |
      Score  2: 77   Course Rating: 72    Score 12: 83   Course Rating: 71      |
      Score  3: 84   Course Rating: 71    Score 13: 95   Course Rating: 73      |
      Score  4: 102  Course Rating: 73    Score 14: 78   Course Rating: 70      |
      Score  5: 80   Course Rating: 70    Score 15: 88   Course Rating: 72      |
      Score  6: 87   Course Rating: 72    Score 16: 90   Course Rating: 71      |
      Score  7: 82   Course Rating: 69    Score 17: 76   Course Rating: 68      |
      Score  8: 97   Course Rating: 74    Score 18: 85   Course Rating: 72      |
      Score  9: 79   Course Rating: 68    Score 19: 99   Course Rating: 74      |
      Score 10: 86   Course Rating: 72    Score 20: 74   Course Rating: 69      |
)"));
}

// A pair without a score is drawn as 0 and 0 rather than left blank.
TEST_F(RecordSheetTest, ShowsZeroInEveryPlaceOfAnEmptyRecord) {
  EXPECT_TRUE(ScreenMatches(Draw(MakeGolfer("", "", "", "", {}, 0)), 5, R"(
       (1)    Key Name:                                (2) Date:                |
       (3)   Last Name:                 (4) First Name:                         |
       (5) Total Scores to date: 0      (6) Current Handicap is:  0             |
      --------------------------------------------------------------------      |
      Score  1: 0    Course Rating: 0     Score 11: 0    Course Rating: 0       |
      Score  2: 0    Course Rating: 0     Score 12: 0    Course Rating: 0       |
      Score  3: 0    Course Rating: 0     Score 13: 0    Course Rating: 0       |
      Score  4: 0    Course Rating: 0     Score 14: 0    Course Rating: 0       |
      Score  5: 0    Course Rating: 0     Score 15: 0    Course Rating: 0       |
      Score  6: 0    Course Rating: 0     Score 16: 0    Course Rating: 0       |
      Score  7: 0    Course Rating: 0     Score 17: 0    Course Rating: 0       |
      Score  8: 0    Course Rating: 0     Score 18: 0    Course Rating: 0       |
      Score  9: 0    Course Rating: 0     Score 19: 0    Course Rating: 0       |
      Score 10: 0    Course Rating: 0     Score 20: 0    Course Rating: 0       |
)"));
}

// -32768 and 32767 are the limits of int16_t. With its sign place such a score takes six columns
// and ends right before Course, so the blank that follows a shorter number has no room here and
// must not eat into the label. The two halves swap the limits, so that both are tried as score and
// as rating.
TEST_F(RecordSheetTest, WidestValuesKeepEveryLabelInPlace) {
  GolferRecord record = MakeGolfer("MIN MAX", "01-01-26", "Extreme", "Ed", {}, 32767);
  record.TotalScores = -32768;
  for (int k = 0; k < 10; ++k) record.Rounds[k] = Round{-32768, 32767};
  for (int k = 10; k < 20; ++k) record.Rounds[k] = Round{32767, -32768};

  EXPECT_TRUE(ScreenMatches(Draw(record), 5, R"(
       (1)    Key Name: MIN MAX                        (2) Date: 01-01-26       |
       (3)   Last Name: Extreme         (4) First Name: Ed                      |
       (5) Total Scores to date:-32768  (6) Current Handicap is:  32767         |
      --------------------------------------------------------------------      |
      Score  1:-32768Course Rating: 32767 Score 11: 32767Course Rating:-32768   |
      Score  2:-32768Course Rating: 32767 Score 12: 32767Course Rating:-32768   |
      Score  3:-32768Course Rating: 32767 Score 13: 32767Course Rating:-32768   |
      Score  4:-32768Course Rating: 32767 Score 14: 32767Course Rating:-32768   |
      Score  5:-32768Course Rating: 32767 Score 15: 32767Course Rating:-32768   |
      Score  6:-32768Course Rating: 32767 Score 16: 32767Course Rating:-32768   |
      Score  7:-32768Course Rating: 32767 Score 17: 32767Course Rating:-32768   |
      Score  8:-32768Course Rating: 32767 Score 18: 32767Course Rating:-32768   |
      Score  9:-32768Course Rating: 32767 Score 19: 32767Course Rating:-32768   |
      Score 10:-32768Course Rating: 32767 Score 20: 32767Course Rating:-32768   |
)"));
}

// The X fill shows which cells are written. Lee blanks its whole field of 15, while 90 writes only
// a sign place, two digits and one blank, leaving two X before Course. A minus goes in the sign
// place, so -88 takes no more room than 88 would.
TEST_F(RecordSheetTest, ShortTextsBlankTheRestOfTheirFieldsNumbersOnlyTheirDigits) {
  GolferRecord record = MakeGolfer("LEE ANN", "5/1/26", "Lee", "Ann", {}, -2);
  record.TotalScores = 3;
  record.Rounds[0] = Round{90, 72};
  record.Rounds[1] = Round{85, 70};
  record.Rounds[2] = Round{-88, 71};

  EXPECT_TRUE(ScreenMatches(Draw(record, 'X'), 5, R"(
XXXXXX (1)    Key Name: LEE ANN                        (2) Date: 5/1/26  XXXXXXX|
XXXXXX (3)   Last Name: Lee             (4) First Name: Ann       XXXXXXXXXXXXXX|
XXXXXX (5) Total Scores to date: 3 XXXX (6) Current Handicap is: -2 XXXXXXXXXXXX|
XXXXXX--------------------------------------------------------------------XXXXXX|
XXXXXXScore  1: 90 XXCourse Rating: 72 XXXScore 11: 0 XXXCourse Rating: 0 XXXXXX|
XXXXXXScore  2: 85 XXCourse Rating: 70 XXXScore 12: 0 XXXCourse Rating: 0 XXXXXX|
XXXXXXScore  3:-88 XXCourse Rating: 71 XXXScore 13: 0 XXXCourse Rating: 0 XXXXXX|
XXXXXXScore  4: 0 XXXCourse Rating: 0 XXXXScore 14: 0 XXXCourse Rating: 0 XXXXXX|
XXXXXXScore  5: 0 XXXCourse Rating: 0 XXXXScore 15: 0 XXXCourse Rating: 0 XXXXXX|
XXXXXXScore  6: 0 XXXCourse Rating: 0 XXXXScore 16: 0 XXXCourse Rating: 0 XXXXXX|
XXXXXXScore  7: 0 XXXCourse Rating: 0 XXXXScore 17: 0 XXXCourse Rating: 0 XXXXXX|
XXXXXXScore  8: 0 XXXCourse Rating: 0 XXXXScore 18: 0 XXXCourse Rating: 0 XXXXXX|
XXXXXXScore  9: 0 XXXCourse Rating: 0 XXXXScore 19: 0 XXXCourse Rating: 0 XXXXXX|
XXXXXXScore 10: 0 XXXCourse Rating: 0 XXXXScore 20: 0 XXXCourse Rating: 0 XXXXXX|
)"));
  // Nothing is drawn outside rows 5 to 18.
  EXPECT_TRUE(ScreenMatches(Con.Model, 4, R"(
XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|
)"));
  // Row 19 is the first below the last pair of scores, as row 4 is the last above the key name.
  EXPECT_TRUE(ScreenMatches(Con.Model, 19, R"(
XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|
)"));
}

}  // namespace
