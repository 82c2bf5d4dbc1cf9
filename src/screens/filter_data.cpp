#include "screens/filter_data.h"

#include "purge/purge_marked_records.h"

namespace {

// True when the operator chose Enter; Esc goes back, every other key is waited past.
bool ShowWarning(Console& con, KitState& kit) {
  RepairFrame(con);
  ClearWorkArea(con);
  ShowTitle(con, "F I L T E R   D A T A");
  CenterText(con, 5, ">>> W A R N I N G <<<");
  CenterText(con, 8, " This procedure filters GOLF.DAT, removing ");
  CenterText(con, 9, " all records marked for deletion.  The records ");
  CenterText(con, 10, "marked for deletion are added to a sequential ");
  CenterText(con, 11, "file named DELETED.DTA                        ");
  CenterText(con, 13, "Press <ENTER> to delete the marked file(s) ");
  CenterText(con, 14, "Press <ESC> to return to Main Menu   ");
  do {
    WaitKey(con, kit);
  } while (kit.LastKey != EscKey && kit.LastKey != EnterKey);
  return kit.LastKey == EnterKey;
}

}  // namespace

void FilterData(SharedState& s) {
  if (!ShowWarning(s.Con, s.Kit)) return;
  PurgeMarkedRecords(s.Con, s.Files, s.Store, s.RecordBuffer);
  CenterText(s.Con, 23, "Press any key to continue...");
  WaitKey(s.Con, s.Kit);
}
