#include "screens/filter_data.h"

#include <chrono>
#include <string>

#include "purge/purge_journal.h"
#include "purge/purge_marked_records.h"
#include "records/program_files.h"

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
  std::string key;
  do {
    key = WaitKey(con, kit);
  } while (key != EscKey && key != EnterKey);
  return key == EnterKey;
}

void ShowChecking(Console& con, int16_t position) {
  MoveCursor(con, 6, 20);
  PrintText(con, Channel::Screen, "Checking Record Number: ", Ending::Stay);
  PrintNumber(con, Channel::Screen, position, Ending::NewLine);
}

void ShowPurged(Console& con, int16_t purged) {
  MoveCursor(con, 8, 20);
  PrintText(con, Channel::Screen, "Putting", Ending::Stay);
  PrintNumber(con, Channel::Screen, purged, Ending::Stay);
  PrintText(con, Channel::Screen, "records in ", Ending::Stay);
  PrintText(con, Channel::Screen, DeletedName, Ending::NewLine);
}

void ShowKept(Console& con, int16_t kept) {
  MoveCursor(con, 10, 20);
  PrintText(con, Channel::Screen, DataFileName, Ending::Stay);
  PrintText(con, Channel::Screen, " now contains", Ending::Stay);
  PrintNumber(con, Channel::Screen, kept, Ending::Stay);
  PrintText(con, Channel::Screen, "records", Ending::NewLine);
}

// The message and the block cursor stand while the index is built, not only at the next key
// wait: the screen is shown now.
void ShowIndexing(Console& con) {
  CenterText(con, 16, "Sorting by Key Name and building the index...");
  MoveCursor(con, 16, 64);
  SetCursorShape(con, 0, 13);
  ShowScreen(con);
}

void ShowIndexed(Console& con, int16_t count) {
  if (count > 0) {
    MoveCursor(con, 16, 6);
    PrintText(con, Channel::Screen, std::string(70, ' '), Ending::NewLine);
    MoveCursor(con, 16, 20);
    PrintNumber(con, Channel::Screen, count, Ending::Stay);
    PrintText(con, Channel::Screen, "records have been sorted and indexed", Ending::NewLine);
  } else {
    CenterText(con, 16, "There are no records in the Golf.DAT file");
  }
  SetCursorShape(con, 11, 13);
}

// The purge's progress on the work area. The terminal is sent it at most about 30 times a
// second, since a write a golfer would take longer than the purge itself, and the rows are drawn
// only then: each shows its latest value, as the same rows drawn at every step would. The steps
// that follow (the index message, the key wait, a failure's report) show the screen in any case,
// with the rows drawn first, so that the last values always reach it.
struct ProgressScreen {
  static constexpr std::chrono::milliseconds Interval{33};

  explicit ProgressScreen(Console& con) : Con(con), LastShown(SteadyTime(con)) {}

  void Report(const PurgeProgress& progress) {
    using Stage = PurgeProgress::Stage;
    switch (progress.At) {
      case Stage::Copying:
        ShowPurged(Con, 0);
        break;
      case Stage::Checking:
        Latest = progress;
        LastPurged = false;
        break;
      case Stage::Checked: {
        LastPurged = progress.Purged != Latest.Purged;
        Latest = progress;
        const auto now = SteadyTime(Con);
        if (now - LastShown >= Interval) {
          DrawLatest();
          ShowScreen(Con);
          LastShown = now;
        }
        break;
      }
      case Stage::Copied:
        DrawLatest();
        ShowKept(Con, progress.Kept);
        break;
      case Stage::Indexing:
        ShowIndexing(Con);
        break;
      case Stage::Indexed:
        ShowIndexed(Con, progress.Count);
        break;
    }
  }

  // The rows of the latest values, in the order the steps would have drawn them, so that the
  // cursor stands where they would have left it.
  void DrawLatest() {
    const bool checking = Latest.Position != CheckingShown;
    const bool purged = Latest.Purged != PurgedShown;
    if (purged && !LastPurged) ShowPurged(Con, Latest.Purged);
    if (checking) ShowChecking(Con, Latest.Position);
    if (purged && LastPurged) ShowPurged(Con, Latest.Purged);
    CheckingShown = Latest.Position;
    PurgedShown = Latest.Purged;
  }

  Console& Con;
  std::chrono::steady_clock::time_point LastShown;
  PurgeProgress Latest;
  bool LastPurged = false;  // the latest step put a golfer in DELETED.DTA
  int16_t CheckingShown = 0;
  int16_t PurgedShown = 0;
};

}  // namespace

void FilterData(SharedState& s) {
  if (!ShowWarning(s.Con, s.Kit)) return;
  ClearWorkArea(s.Con);
  SetCursorVisible(s.Con, false);
  ProgressScreen progress(s.Con);
  try {
    if (auto notice =
            PurgeMarkedRecords(s.Files, s.Lock, s.Store, s.RecordBuffer,
                               [&progress](const PurgeProgress& step) { progress.Report(step); })) {
      s.Notices.push_back(*notice);
    }
  } catch (...) {
    // The failure's report follows on from the rows as they stood.
    progress.DrawLatest();
    throw;
  }
  CenterText(s.Con, 23, "Press any key to continue...");
  WaitKey(s.Con, s.Kit);
}
