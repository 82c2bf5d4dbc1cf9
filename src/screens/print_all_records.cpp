/*
 * Shows an entry screen and then prints the list of golfers; any key but Esc starts the printing,
 * not only Enter.
 */
#include "screens/print_all_records.h"

#include "printed_pages/print_entire_list.h"

void PrintAllRecords(SharedState& s) {
  Console& con = s.Con;
  ClearScreen(con);
  ClearWorkArea(con);
  DrawTitleFrame(con);
  CenterText(con, 2, "P R I N T  E N T I R E  L I S T");
  CenterText(con, 4, "Press <Enter> to print a list of all records");
  CenterText(con, 5, "Press <Esc> to return to Main Menu");
  if (WaitKey(con, s.Kit) == EscKey) return;
  PrintEntireList(con, s.Files, s.Store, s.RecordBuffer);
}
