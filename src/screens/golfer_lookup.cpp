#include "screens/golfer_lookup.h"

#include <string>

#include "screens/record_sheet.h"
#include "text/text_rules.h"

int16_t LookUpGolfer(SharedState& s) {
  Console& con = s.Con;
  ClearWorkArea(con);
  MoveCursor(con, 5, 7);
  const std::string key = UpperCase(InputLine(con, " (1)     Key Name: "));
  if (con.EntryWasEsc) return 0;
  if (key.empty()) {
    ShowMissingKeyName(con, s.Kit);
    return 0;
  }
  if (!FindGolfer(s.Files, s.Store, key, s.RecordBuffer)) {
    ShowKeyNotFound(con, s.Kit);
    return 0;
  }
  MoveCursor(con, 5, 7);
  PrintText(con, Channel::Screen, std::string(68, ' '), Ending::NewLine);
  ShowRecordSheet(con, s.RecordBuffer);
  return s.Store.FoundPosition;
}
