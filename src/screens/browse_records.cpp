#include "screens/browse_records.h"

#include <optional>
#include <string>

#include "printed_pages/print_record.h"
#include "screens/mark_record.h"
#include "screens/record_sheet.h"
#include "text/text_rules.h"

namespace {

constexpr std::string_view Title = "   B R O W S E    R E C O R D S   ";
constexpr std::string_view PrintedTitle = " B  R  O  W  S  E   R  E  C  O  R  D  S ";

bool ShowEntryScreen(SharedState& s) {
  return ShowOpening(s.Con, s.Kit, Title, "Press <Enter> to Browse through Records",
                     "Press <Esc> to return to Main Menu");
}

// Draws the record at the position, if one is found there, and the position line; returns the
// index position of the record drawn.
std::optional<int16_t> ShowPosition(SharedState& s, int16_t position) {
  Console& con = s.Con;
  std::optional<int16_t> shown;
  if (position >= 1 && position <= s.Store.RecordCount) {
    const std::string key = TrimTrailingBlanks(s.Store.KeyIndex[position].Key);
    shown = FindGolfer(s.Files, s.Store, key, s.RecordBuffer);
    if (shown) ShowRecordSheet(con, s.RecordBuffer);
  }
  // The label twice: first with five blanks over the number's place, so that no digit of a
  // longer position drawn there before is left, then with the position and the count.
  MoveCursor(con, 4, 7);
  PrintText(con, Channel::Screen, "   Record Number:", Ending::Stay);
  PrintText(con, Channel::Screen, "     ", Ending::NewLine);
  MoveCursor(con, 4, 7);
  PrintText(con, Channel::Screen, "   Record Number:", Ending::Stay);
  PrintNumber(con, Channel::Screen, position, Ending::Stay);
  PrintText(con, Channel::Screen, "of", Ending::Stay);
  PrintNumber(con, Channel::Screen, s.Store.RecordCount, Ending::NewLine);
  CenterText(con, 21, "Press <PgUp> for Previous or <PgDn> for Next record");
  CenterText(con, 22, "Press <P> to Print, <M> to Mark, <U> to Unmark ");
  CenterText(con, 23, "      Press <ESC> to quit      ");
  return shown;
}

}  // namespace

void BrowseRecords(SharedState& s) {
  if (!ShowEntryScreen(s)) return;
  ClearWorkArea(s.Con);
  int16_t position = 1;
  for (;;) {
    const std::optional<int16_t> shown = ShowPosition(s, position);
    const std::string key = WaitKey(s.Con, s.Kit);
    if (key == EscKey) return;
    if (key == PgDnKey) {
      ClearWorkArea(s.Con);
      ++position;
    } else if (key == PgUpKey) {
      ClearWorkArea(s.Con);
      --position;
    } else if (shown && key == "P") {
      PrintRecord(s.Con, s.Kit, s.RecordBuffer);
      // A cancelled print leaves the screen empty: the record comes back on its frame. After
      // printing, the frame is left with the browse title spaced out as the printing shows it.
      if (RepairFrame(s.Con)) {
        ShowTitle(s.Con, Title);
      } else {
        DrawTitleFrame(s.Con);
        CenterText(s.Con, 2, PrintedTitle);
      }
    } else if (shown && (key == "M" || key == "U")) {
      // Only the record found is written back, at the position it was found at.
      MarkRecord(s, *shown, key == "M");
    }
    if (position > s.Store.RecordCount) {
      position = 1;
    } else if (position < 1) {
      position = s.Store.RecordCount;
    }
  }
}
