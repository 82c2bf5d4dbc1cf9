#include "screens/change_records.h"

#include <optional>
#include <string>
#include <string_view>

#include "screens/add_scores.h"
#include "screens/golfer_lookup.h"
#include "screens/record_sheet.h"
#include "text/text_rules.h"

namespace {

constexpr std::string_view Title = "   C H A N G E    R E C O R D S   ";

// Shows the entry screen; true when the operator goes on to a look-up.
bool ShowEntryScreen(SharedState& s) {
  return ShowOpening(s.Con, s.Kit, Title, "Press <Enter> to change records",
                     "Press <Esc> to return to Main Menu");
}

// Asks on row 22 until the entry fits its field; nothing when it was ended by Esc.
std::optional<std::string> EnterField(SharedState& s, int lastCleared, std::string_view prompt,
                                      int width) {
  for (;;) {
    ClearRows(s.Con, 21, lastCleared, 1);
    MoveCursor(s.Con, 22, 7);
    std::optional<std::string> entry = InputLine(s.Con, prompt);
    if (!entry) return std::nullopt;
    if (!RefuseLongEntry(s.Con, s.Kit, 22, 7, *entry, width)) return entry;
  }
}

// True when some golfer, the revised one included, already has this key name. Reads into a
// scratch record, so the revised record stays as it is.
bool IsDuplicateKey(SharedState& s, const std::string& key) {
  GolferRecord scratch;
  return FindGolfer(s.Files, s.Store, TrimTrailingBlanks(key), scratch).has_value();
}

void ChangeKeyName(SharedState& s) {
  const std::optional<std::string> entry = EnterField(s, 23, "(1) New Key Name: ", KeyNameWidth);
  if (!entry) return;
  const std::string key = UpperCase(*entry);
  // A key name of blanks could never be typed again at a look-up; the record keeps its own.
  if (TrimTrailingBlanks(key).empty()) {
    ClearRows(s.Con, 21, 23, 1);
    ShowMissingKeyName(s.Con, s.Kit);
    return;
  }
  if (IsDuplicateKey(s, key)) {
    ClearRows(s.Con, 21, 23, 1);
    ShowDuplicate(s, key, DuplicateColors::Highlighted);
    return;
  }
  s.RecordBuffer.KeyName = FitField(key, KeyNameWidth);
  ShowRecordSheet(s.Con, s.RecordBuffer);
}

void ChangeText(SharedState& s, std::string_view prompt, int width, std::string& field) {
  const std::optional<std::string> entry = EnterField(s, 22, prompt, width);
  if (!entry) return;
  field = FitField(*entry, size_t(width));
  ShowRecordSheet(s.Con, s.RecordBuffer);
}

void ChangeTotalScores(SharedState& s) {
  ClearRows(s.Con, 21, 22, 1);
  MoveCursor(s.Con, 22, 7);
  const std::optional<int16_t> total = InputNumber(s.Con, "(5) New Total Scores: ", false);
  if (!total) return;
  s.RecordBuffer.TotalScores = *total;
  BlankSheetNumbers(s.Con);
  ShowRecordSheet(s.Con, s.RecordBuffer);
}

// One choice at the field menu; anything but "1" to "6" changes nothing.
void ChangeField(SharedState& s) {
  Console& con = s.Con;
  GolferRecord& record = s.RecordBuffer;
  PrintAt(con, 21, 7, "Enter the number of the field to change or");
  MoveCursor(con, 22, 7);
  const std::string choice = InputText(con, "Enter <6> to add scores:", true).value_or("");
  if (choice == "1") {
    ChangeKeyName(s);
  } else if (choice == "2") {
    ChangeText(s, "(2) New Date: ", DateWidth, record.Date);
  } else if (choice == "3") {
    ChangeText(s, "(3) New Last Name: ", LastNameWidth, record.LastName);
  } else if (choice == "4") {
    ChangeText(s, "(4) New First Name: ", FirstNameWidth, record.FirstName);
  } else if (choice == "5") {
    ChangeTotalScores(s);
  } else if (choice == "6") {
    AddScores(s, Title);
  }
}

// Writes the record in place; a changed key name re-keys its index entry and re-sorts.
void Save(SharedState& s, int16_t position, int16_t recordNumber) {
  WriteRecord(s.Files, s.Store, recordNumber, s.RecordBuffer);
  IndexEntry& entry = s.Store.KeyIndex[position];
  if (TrimTrailingBlanks(s.RecordBuffer.KeyName) != TrimTrailingBlanks(entry.Key)) {
    entry.Key = IndexKeyOf(s.RecordBuffer);
    SortIndex(s.Store);
  }
}

// The changes of one revision, held in RecordBuffer until S saves them or Esc drops them.
void Revise(SharedState& s, int16_t position) {
  Console& con = s.Con;
  // Nothing before the save may change which record this is.
  const int16_t recordNumber = s.Store.KeyIndex[position].RecordNumber;
  for (;;) {
    // A "Redo from start" or a long entry on the message rows scrolls the screen: the sheet
    // then comes back on a whole frame under its title.
    if (RepairFrame(con)) {
      ShowTitle(con, Title);
      ShowRecordSheet(con, s.RecordBuffer);
    }
    ClearRows(con, 21, 23, 1);
    PrintAt(con, 21, 7, "Press <S> to save this record as shown.");
    PrintAt(con, 22, 7, "Press <Esc> to quit without saving changes.");
    PrintAt(con, 23, 7, "Press any other key to make changes.");
    const std::string key = WaitKey(con, s.Kit);
    ClearRows(con, 21, 23, 1);
    if (key == EscKey) return;
    if (key == "S") {
      Save(s, position, recordNumber);
      return;
    }
    ChangeField(s);
  }
}

}  // namespace

void ChangeRecords(SharedState& s) {
  while (ShowEntryScreen(s)) {
    const std::optional<int16_t> position = LookUpGolfer(s, " (1)     Key Name: ");
    if (position) Revise(s, *position);
  }
}
