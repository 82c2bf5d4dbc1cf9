#include "screens/record_sheet.h"

#include <string>

#include "screen_kit/screen_kit.h"
#include "screens/sheet_labels.h"

namespace {

void TextItem(Console& con, int row, int column, std::string_view label, std::string_view value) {
  MoveCursor(con, row, column);
  PrintText(con, Channel::Screen, label, Ending::Stay);
  PrintText(con, Channel::Screen, value, Ending::NewLine);
}

void NumberItem(Console& con, int row, int column, std::string_view label, int16_t value) {
  MoveCursor(con, row, column);
  PrintText(con, Channel::Screen, label, Ending::Stay);
  PrintNumber(con, Channel::Screen, value, Ending::NewLine);
}

// "Score  1:" to "Score 20:".
std::string ScoreLabel(int pair) {
  std::string number = std::to_string(pair);
  return "Score " + std::string(2 - number.size(), ' ') + number + ":";
}

}  // namespace

void ShowRecordSheet(Console& con, const GolferRecord& record) {
  // The widest right-hand course rating, -32768, runs from column 72 to 78, over the box's
  // side: what an earlier sheet left there is put back first, where the frame stands.
  if (con.Model.At(20, 76).Char == 0xD9) {
    for (int row = 9; row <= 18; ++row) PutBackCells(con, row, 76, 78);
  }
  TextItem(con, 5, 7, KeyNameLabel, record.KeyName);
  TextItem(con, 5, 55, DateLabel, record.Date);
  TextItem(con, 6, 7, LastNameLabel, record.LastName);
  TextItem(con, 6, 40, FirstNameLabel, record.FirstName);
  NumberItem(con, 7, 7, " (5) Total Scores to date:", record.TotalScores);
  NumberItem(con, 7, 40, " (6) Current Handicap is: ", record.Handicap);
  MoveCursor(con, 8, 7);
  PrintText(con, Channel::Screen, std::string(68, '-'), Ending::NewLine);

  for (int k = 1; k <= 10; ++k) {
    const Round& left = record.Rounds[k - 1];
    const Round& right = record.Rounds[k + 9];
    const int row = 8 + k;
    NumberItem(con, row, 7, ScoreLabel(k), left.Score);
    NumberItem(con, row, 22, "Course Rating:", left.CourseRating);
    NumberItem(con, row, 43, ScoreLabel(k + 10), right.Score);
    NumberItem(con, row, 58, "Course Rating:", right.CourseRating);
  }
}

void BlankSheetNumbers(Console& con) {
  // The widest number, -32768 with its trailing blank, takes seven columns; the next label or
  // the box side follows.
  MoveCursor(con, 7, 33);
  PrintText(con, Channel::Screen, std::string(7, ' '), Ending::NewLine);
  MoveCursor(con, 7, 66);
  PrintText(con, Channel::Screen, std::string(7, ' '), Ending::NewLine);
}
