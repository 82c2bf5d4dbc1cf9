#include "screens/golfer_lookup.h"

#include <string>

#include "screens/record_sheet.h"
#include "text/text_rules.h"

std::optional<int16_t> LookUpGolfer(SharedState& s, std::string_view prompt) {
  Console& con = s.Con;
  ClearWorkArea(con);
  MoveCursor(con, 5, 7);
  const std::optional<std::string> entry = InputLine(con, prompt);
  // No key name runs past the box: such an entry is never found, and its cells are put back
  // so that the frame stays whole under the message.
  if (EntryCrossedTheBox(con)) PutBackEntry(con);
  if (!entry) return std::nullopt;
  const std::string key = UpperCase(*entry);
  if (key.empty()) {
    ShowMissingKeyName(con, s.Kit);
    return std::nullopt;
  }
  const std::optional<int16_t> position = FindGolfer(s.Files, s.Store, key, s.RecordBuffer);
  if (!position) {
    ShowKeyNotFound(con, s.Kit);
    return std::nullopt;
  }
  MoveCursor(con, 5, 7);
  PrintText(con, Channel::Screen, std::string(68, ' '), Ending::NewLine);
  ShowRecordSheet(con, s.RecordBuffer);
  return position;
}

void ShowDuplicate(SharedState& s, const std::string& key, DuplicateColors colors) {
  Console& con = s.Con;
  Beep(con);
  const bool highlighted = colors == DuplicateColors::Highlighted;
  if (highlighted) SetColors(con, 0, 7, 0);
  CenterText(con, 22, " " + key + " is a duplicate Key Name ");
  CenterText(con, 23, " Press any key to continue ");
  if (highlighted) SetColors(con, 0, 1, 0);
  WaitKey(con, s.Kit);
}
