#include "screens/add_records.h"

#include <algorithm>
#include <optional>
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

// The key of the latest key wait of a visit to the form: a message dismissed with Esc ends the
// add at the next score or course rating.
struct Visit {
  SharedState& S;
  std::string LastWait;
};

// Asks for a text field until it fits; nothing when the entry was ended by Esc.
std::optional<std::string> EnterText(Visit& v, int row, int column, std::string_view prompt,
                                     int maximum, bool upperCase) {
  SharedState& s = v.S;
  for (;;) {
    MoveCursor(s.Con, row, column);
    std::optional<std::string> entry = InputLine(s.Con, prompt);
    if (!entry) return std::nullopt;
    if (upperCase) *entry = UpperCase(*entry);
    std::optional<std::string> dismissed =
        RefuseLongEntry(s.Con, s.Kit, row, column, *entry, maximum);
    if (!dismissed) return entry;
    v.LastWait = *dismissed;
  }
}

// One score or course rating at its place; nothing when the entry was ended by Esc.
std::optional<int16_t> EnterPairNumber(SharedState& s, int row, int column, std::string_view label,
                                       int pair) {
  MoveCursor(s.Con, row, column);
  PrintText(s.Con, Channel::Screen, label, Ending::Stay);
  if (pair != 0) PrintNumber(s.Con, Channel::Screen, static_cast<int16_t>(pair), Ending::Stay);
  return InputNumber(s.Con, ":", false);
}

// The key name and the three texts of the sheet's head into the record; false when the form
// ends: an Esc entry, a key name of blanks, or one already in the file (told).
bool EnterNames(Visit& v, GolferRecord& record) {
  SharedState& s = v.S;
  const std::optional<std::string> key = EnterText(v, 5, 7, KeyNameLabel, KeyNameWidth, true);
  if (!key) return false;
  // A key of blanks alone could never be typed at a look-up again, so it counts as empty.
  if (TrimTrailingBlanks(*key).empty()) return false;
  if (FindGolfer(s.Files, s.Store, TrimTrailingBlanks(*key), record)) {
    ShowDuplicate(s, *key, DuplicateColors::AsTheyAre);
    return false;
  }
  record.KeyName = FitField(*key, KeyNameWidth);
  MoveCursor(s.Con, 5, 7);
  PrintText(s.Con, Channel::Screen, KeyNameLabel, Ending::Stay);
  PrintText(s.Con, Channel::Screen, record.KeyName, Ending::NewLine);

  const std::optional<std::string> date = EnterText(v, 5, 55, DateLabel, DateWidth, false);
  if (!date) return false;
  record.Date = FitField(*date, DateWidth);
  const std::optional<std::string> last = EnterText(v, 6, 7, LastNameLabel, LastNameWidth, false);
  if (!last) return false;
  record.LastName = FitField(*last, LastNameWidth);
  const std::optional<std::string> first =
      EnterText(v, 6, 40, FirstNameLabel, FirstNameWidth, false);
  if (!first) return false;
  record.FirstName = FitField(*first, FirstNameWidth);
  return true;
}

// Asks how many scores come until the count is 1 to 20, then rules off the rows of the pairs;
// nothing when the entry was ended by Esc.
std::optional<int16_t> EnterScoreCount(Visit& v) {
  SharedState& s = v.S;
  Console& con = s.Con;
  const int scrolls = con.ScrollCount;
  // The row below the lowest line any count entry reached, over all the tries.
  int below = 9;
  std::optional<int16_t> count;
  for (;;) {
    MoveCursor(con, 8, 7);
    count = InputNumber(con, "How many scores to Enter?: ", false);
    below = std::max(below, con.Model.CursorRow);
    if (!count) return std::nullopt;
    if (*count >= 1 && *count <= RoundCount) break;
    v.LastWait = ShowScoreCountError(con, s.Kit);
  }
  // A "Redo from start" runs on the rows below the count, where the pairs go, and over the
  // box's side: those rows are put back before the pairs are asked for.
  if (con.ScrollCount == scrolls && below > 9) PutBackRows(con, 9, below - 1);
  MoveCursor(con, 8, 7);
  PrintText(con, Channel::Screen, std::string(68, '-'), Ending::NewLine);
  return count;
}

// The count's pairs into the working lists, the rest of them zero; the form's end when it ends
// before the last pair.
std::optional<FormEnd> EnterPairs(Visit& v, int16_t count) {
  SharedState& s = v.S;
  WorkLists& lists = s.Lists;
  for (int k = 1; k <= count; ++k) {
    const int row = k <= 10 ? 8 + k : k - 2;
    const int column = k <= 10 ? 7 : 44;
    const std::optional<int16_t> score = EnterPairNumber(s, row, column, "Score", k);
    if (!score) return FormEnd::EntryScreen;
    lists.ScoreList[k] = *score;
    if (v.LastWait == EscKey) return FormEnd::MainMenu;
    const std::optional<int16_t> rating = EnterPairNumber(s, row, column + 15, "Course Rating", 0);
    if (!rating) return FormEnd::EntryScreen;
    lists.RatingList[k] = *rating;
    if (v.LastWait == EscKey) return FormEnd::MainMenu;
  }
  for (int k = count + 1; k <= RoundCount; ++k) {
    lists.ScoreList[k] = 0;
    lists.RatingList[k] = 0;
  }
  return std::nullopt;
}

// The record completed from the pairs and, once the operator says it is correct, appended.
FormEnd SaveWhenConfirmed(SharedState& s, GolferRecord& record, int16_t count) {
  StorePairs(s.Lists, record);
  record.Mark = ' ';
  record.Reserved = {};
  record.TotalScores = count;
  ComputeHandicap(s.Lists, record);

  CenterText(s.Con, 23, "Is this correct and ready to put in file?  (Y/N)");
  if (WaitKey(s.Con, s.Kit) == "N") return FormEnd::EntryScreen;

  // Written (and synced) before the count and the index take it in.
  const int16_t number = static_cast<int16_t>(s.Store.RecordCount + 1);
  WriteRecord(s.Files, s.Store, number, record);
  s.Store.RecordCount = number;
  s.Store.KeyIndex[number] = IndexEntry{number, IndexKeyOf(record)};
  SortIndex(s.Store);
  return FormEnd::MainMenu;
}

FormEnd RunForm(SharedState& s, GolferRecord& record) {
  ClearWorkArea(s.Con);
  // The entry screen's key, which went on to the form, was not Esc.
  Visit v{s, ""};
  if (!EnterNames(v, record)) return FormEnd::EntryScreen;
  const std::optional<int16_t> count = EnterScoreCount(v);
  if (!count) return FormEnd::EntryScreen;
  if (const std::optional<FormEnd> end = EnterPairs(v, *count)) return *end;
  return SaveWhenConfirmed(s, record, *count);
}

// The index, and so the file, holds at most IndexCapacity golfers.
void ShowFileFull(SharedState& s) {
  Beep(s.Con);
  CenterText(
      s.Con, 22,
      " The file is full: " + std::to_string(IndexCapacity) + " golfers is the most it can hold ");
  CenterText(s.Con, 23, " Press any key to continue ");
  WaitKey(s.Con, s.Kit);
}

}  // namespace

void AddRecords(SharedState& s) {
  if (s.Store.RecordCount >= IndexCapacity) {
    ShowFileFull(s);
    return;
  }
  while (ShowEntryScreen(s)) {
    if (RunForm(s, s.RecordBuffer) == FormEnd::MainMenu) return;
  }
}
