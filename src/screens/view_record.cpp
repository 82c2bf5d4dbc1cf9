/*
 * Alternates between an entry screen and one look-up until the operator leaves from the entry
 * screen. The look-up fills RecordBuffer, and printing and marking work on that copy, so nothing
 * may reload it in between.
 */
#include "screens/view_record.h"

#include <optional>
#include <string>

#include "printed_pages/print_record.h"
#include "screens/golfer_lookup.h"
#include "screens/mark_record.h"
#include "screens/record_sheet.h"
#include "text/text_rules.h"

namespace {

bool ShowEntryScreen(SharedState& s) {
  return ShowOpening(s.Con, s.Kit, " V I E W   A   G O L F   R E C O R D ",
                     "Press <ENTER> to view a record", "Press <ESCAPE> to return to main menu");
}

// One look-up and what the operator does with the record found.
void ViewOne(SharedState& s) {
  Console& con = s.Con;
  const std::optional<int16_t> position = LookUpGolfer(s, "(1)  Key Name:  ");
  // LookUpGolfer has already shown any message, so the entry screen simply comes back.
  if (!position) return;
  CenterText(con, 22, " Press <P> to print, <M> to Mark, <U> to unmark ");
  CenterText(con, 23, " Press any other key to exit View ");
  const std::string key = WaitKey(con, s.Kit);
  if (key == "P") {
    PrintRecord(con, s.Kit, s.RecordBuffer);
  } else if (key == "M" || key == "U") {
    MarkRecord(s, *position, key == "M");
  }
}

}  // namespace

void ViewRecord(SharedState& s) {
  while (ShowEntryScreen(s)) ViewOne(s);
}
