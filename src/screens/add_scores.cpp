#include "screens/add_scores.h"

#include <optional>
#include <string>

#include "handicap/score_history.h"
#include "screens/record_sheet.h"

void AddScores(SharedState& s, std::string_view title) {
  Console& con = s.Con;
  GolferRecord& record = s.RecordBuffer;
  LoadPairs(s.Lists, record);
  for (;;) {
    ClearRows(con, 21, 23, 1);
    MoveCursor(con, 22, 7);
    const std::optional<int16_t> score = InputNumber(con, "New Score:", false);
    // An Esc entry adds no pair; those added before it stay in the record.
    if (!score) return;
    MoveCursor(con, 23, 7);
    const std::optional<int16_t> rating = InputNumber(con, "New Course Rating:", false);
    if (!rating) return;
    PushScore(s.Lists, record, Round{*score, *rating});

    // The empty line scrolls rows 1 to 24 up; the redraw below shows the new handicap.
    PrintText(con, Channel::Screen, "", Ending::NewLine);
    MoveCursor(con, 23, 5);
    PrintText(con, Channel::Screen, "Press any key to Continue", Ending::NewLine);
    WaitKey(con, s.Kit);

    ClearScreen(con);
    DrawTitleFrame(con);
    ShowTitle(con, title);
    ShowRecordSheet(con, record);
    ClearRows(con, 21, 23, 1);
    MoveCursor(con, 21, 7);
    PrintText(con, Channel::Screen, "Enter another Score ? (Y/N)", Ending::NewLine);
    const std::string key = WaitKey(con, s.Kit);
    if (key == "N" || key == EscKey) return;
  }
}
