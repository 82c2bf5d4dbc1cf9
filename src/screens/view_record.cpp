#include "screens/view_record.h"

#include <string>

#include "print/print_record.h"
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
  if (LookUpGolfer(s, "(1)  Key Name:  ") == 0) return;
  CenterText(con, 22, " Press <P> to print, <M> to Mark, <U> to unmark ");
  CenterText(con, 23, " Press any other key to exit View ");
  WaitKey(con, s.Kit);
  if (s.Kit.LastKey == "P") {
    PrintRecord(con, s.Kit, s.RecordBuffer);
  } else if (s.Kit.LastKey == "M" || s.Kit.LastKey == "U") {
    MarkRecord(s);
  }
}

}  // namespace

void ViewRecord(SharedState& s) {
  while (ShowEntryScreen(s)) ViewOne(s);
}
