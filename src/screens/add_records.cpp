#include "screens/add_records.h"

#include <algorithm>
#include <string>

#include "handicap/compute_handicap.h"
#include "handicap/score_history.h"
#include "screens/golfer_lookup.h"
#include "screens/sheet_labels.h"
#include "text/number_format.h"
#include "text/text_rules.h"

namespace {

// How a form ends: back to the entry screen, or back to the main menu.
enum class FormEnd { EntryScreen, MainMenu };

// Shows the entry screen; true when the operator goes on to the form.
bool ShowEntryScreen(SharedState& s) {
  return ShowOpening(s.Con, s.Kit, "       A D D    R E C O R D S       ",
                     "Press <Enter> to add a record", "Press <Esc> to return to Main Menu");
}

// Asks for a text field until it fits; false when the entry was ended by Esc.
bool EnterText(SharedState& s, int row, int column, std::string_view prompt, int maximum,
               bool upperCase, std::string& entry) {
  do {
    MoveCursor(s.Con, row, column);
    entry = InputLine(s.Con, prompt);
    if (s.Con.EntryWasEsc) return false;
    if (upperCase) entry = UpperCase(entry);
    CheckFieldLength(s.Con, s.Kit, row, column, entry, maximum);
  } while (s.Kit.EntryTooLong);
  return true;
}

// One score or course rating at its place; false when the entry was ended by Esc.
bool EnterPairNumber(SharedState& s, int row, int column, std::string_view label, int pair,
                     int16_t& number) {
  MoveCursor(s.Con, row, column);
  PrintText(s.Con, Channel::Screen, label, Ending::Stay);
  if (pair != 0) PrintNumber(s.Con, Channel::Screen, static_cast<int16_t>(pair), Ending::Stay);
  number = InputNumber(s.Con, ":", false);
  return !s.Con.EntryWasEsc;
}

FormEnd RunForm(SharedState& s, GolferRecord& record) {
  Console& con = s.Con;
  WorkLists& lists = s.Lists;
  ClearWorkArea(con);

  std::string key;
  if (!EnterText(s, 5, 7, KeyNameLabel, KeyNameWidth, true, key)) return FormEnd::EntryScreen;
  // A key of blanks alone could never be typed at a look-up again, so it counts as empty.
  if (TrimTrailingBlanks(key).empty()) return FormEnd::EntryScreen;
  if (FindGolfer(s.Files, s.Store, TrimTrailingBlanks(key), record)) {
    ShowDuplicate(s, key, DuplicateColors::AsTheyAre);
    return FormEnd::EntryScreen;
  }
  record.KeyName = FitField(key, KeyNameWidth);
  MoveCursor(con, 5, 7);
  PrintText(con, Channel::Screen, KeyNameLabel, Ending::Stay);
  PrintText(con, Channel::Screen, record.KeyName, Ending::NewLine);

  std::string text;
  if (!EnterText(s, 5, 55, DateLabel, DateWidth, false, text)) return FormEnd::EntryScreen;
  record.Date = FitField(text, DateWidth);
  if (!EnterText(s, 6, 7, LastNameLabel, LastNameWidth, false, text)) return FormEnd::EntryScreen;
  record.LastName = FitField(text, LastNameWidth);
  if (!EnterText(s, 6, 40, FirstNameLabel, FirstNameWidth, false, text))
    return FormEnd::EntryScreen;
  record.FirstName = FitField(text, FirstNameWidth);

  int16_t count = 0;
  const int scrolls = con.ScrollCount;
  // The row below the lowest line any count entry reached, over all the tries.
  int below = 9;
  for (;;) {
    MoveCursor(con, 8, 7);
    count = InputNumber(con, "How many scores to Enter?: ", false);
    below = std::max(below, con.Model.CursorRow);
    if (con.EntryWasEsc) return FormEnd::EntryScreen;
    if (count >= 1 && count <= RoundCount) break;
    ShowScoreCountError(con, s.Kit);
  }
  // A "Redo from start" runs on the rows below the count, where the pairs go, and over the
  // box's side: those rows are put back before the pairs are asked for.
  if (con.ScrollCount == scrolls && below > 9) PutBackRows(con, 9, below - 1);
  MoveCursor(con, 8, 7);
  PrintText(con, Channel::Screen, std::string(68, '-'), Ending::NewLine);

  for (int k = 1; k <= count; ++k) {
    const int row = k <= 10 ? 8 + k : k - 2;
    const int column = k <= 10 ? 7 : 44;
    if (!EnterPairNumber(s, row, column, "Score", k, lists.ScoreList[k])) {
      return FormEnd::EntryScreen;
    }
    // LastKey is the key of the latest key wait of this visit: a message dismissed with Esc
    // ends the add here.
    if (s.Kit.LastKey == EscKey) return FormEnd::MainMenu;
    if (!EnterPairNumber(s, row, column + 15, "Course Rating", 0, lists.RatingList[k])) {
      return FormEnd::EntryScreen;
    }
    if (s.Kit.LastKey == EscKey) return FormEnd::MainMenu;
  }
  for (int k = count + 1; k <= RoundCount; ++k) {
    lists.ScoreList[k] = 0;
    lists.RatingList[k] = 0;
  }

  StorePairs(lists, record);
  record.Mark = ' ';
  record.Reserved = {};
  record.TotalScores = count;
  ComputeHandicap(lists, record);

  CenterText(con, 23, "Is this correct and ready to put in file?  (Y/N)");
  WaitKey(con, s.Kit);
  if (s.Kit.LastKey == "N") return FormEnd::EntryScreen;

  // Written (and synced) before the count and the index take it in.
  const int16_t number = static_cast<int16_t>(s.Store.RecordCount + 1);
  WriteRecord(s.Files, s.Store, number, record);
  s.Store.RecordCount = number;
  s.Store.KeyIndex[number] = IndexEntry{number, IndexKeyOf(record)};
  SortIndex(s.Store);
  return FormEnd::MainMenu;
}

// The index, and so the file, holds at most IndexCapacity golfers.
void ShowFileFull(SharedState& s) {
  Beep(s.Con);
  CenterText(s.Con, 22, " The file is full: 1000 golfers is the most it can hold ");
  CenterText(s.Con, 23, " Press any key to continue ");
  WaitKey(s.Con, s.Kit);
}

}  // namespace

void AddRecords(SharedState& state) {
  GolferRecord& RecordBuffer = state.RecordBuffer;
  if (state.Store.RecordCount >= IndexCapacity) {
    ShowFileFull(state);
    return;
  }
  while (ShowEntryScreen(state)) {
    if (RunForm(state, RecordBuffer) == FormEnd::MainMenu) return;
  }
}
