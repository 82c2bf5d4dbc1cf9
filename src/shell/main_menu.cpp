/*
 * Runs the program from start-up to exit status. RunProgram calls MainMenu, which prepares the
 * data through StartUp and then loops: draw the menu, wait for a key, run the matching screen
 * function. One table drives both the drawing and the key lookup, and all the screens work on the
 * same SharedState. The loop has no return, so control leaves it by exceptions, which RunProgram
 * turns into a status.
 */
#include "shell/main_menu.h"

#include <array>

#include "purge/purge_journal.h"
#include "records/journal.h"
#include "records/program_files.h"
#include "records/unfinished_append.h"
#include "screens/add_records.h"
#include "screens/browse_records.h"
#include "screens/change_records.h"
#include "screens/correct_scores.h"
#include "screens/filter_data.h"
#include "screens/print_all_records.h"
#include "screens/shared_state.h"
#include "screens/view_record.h"

namespace {

struct MenuChoice {
  const char* Digit;
  const char* Letter;
  int Row;
  const char* Line;
  void (*Function)(SharedState&);
};

// Row is the screen line an entry is drawn on, so a new entry needs a free row, and its key must
// differ from the others because the first match wins.
const std::array<MenuChoice, 7> Choices = {{
    {"1", "A", 9, "1 - <A>dd new Golfers to the data files ", AddRecords},
    {"2", "B", 10, "2 - <B>rowse, print/mark/unmark a golfer's records", BrowseRecords},
    {"3", "R", 11, "3 - <R>evise a golfer's records or add scores", ChangeRecords},
    {"4", "C", 12, "4 - <C>orrect scores or course ratings", CorrectScores},
    {"5", "P", 13, "5 - <P>rint All Records", PrintAllRecords},
    {"6", "V", 14, "6 - <V>iew, print/mark/unmark a golfer's record", ViewRecord},
    {"7", "D", 15, "7 - <D>elete a marked golf record", FilterData},
}};

// Redrawn on each pass of the loop, so the record count is the current one after a screen function
// returns.
void DrawMenu(SharedState& s) {
  Console& con = s.Con;
  ClearScreen(con);
  DrawTitleFrame(con);
  CenterText(con, 2, "     G O L F   H A N D I C A P     ");
  MoveCursor(con, 4, 20);
  PrintText(con, Channel::Screen, "There are currently", Ending::Stay);
  PrintNumber(con, Channel::Screen, s.Store.RecordCount, Ending::Stay);
  PrintText(con, Channel::Screen, "records in the file", Ending::NewLine);
  CenterText(con, 5, "Enter a Selection (1 - 7)  or <Letter> of selection");
  CenterText(con, 6, "Or press <Esc> to quit");
  for (const MenuChoice& choice : Choices) {
    MoveCursor(con, choice.Row, 20);
    PrintText(con, Channel::Screen, choice.Line, Ending::NewLine);
  }
}

}  // namespace

// A Failure thrown here passes through MainMenu to RunProgram, which reports it on the screen.
void StartUp(SharedState& s) {
  Console& con = s.Con;
  ClearScreen(con);
  // A rewrite cut off by a crash is undone before anything reads the data.
  RecoverJournal(s.Files);
  // So is a purge cut off before its rename: DELETED.DTA is cut back to before it.
  RecoverPurge(s.Files);
  // And the record an append cut off by a power failure left: never one reported stored.
  CutUnfinishedAppend(DataFileName);
  OpenDataFile(s.Files, s.Store, DataFileName);
  if (s.Store.RecordCount != 0) BuildIndex(s.Files, s.Store, s.RecordBuffer);
}

void MainMenu(SharedState& s) {
  Console& con = s.Con;
  StartUp(s);
  for (;;) {
    DrawMenu(s);
    const std::string key = WaitKey(con, s.Kit);
    if (key == EscKey) {
      CloseFile(s.Files, DataFileNumber);
      ClearScreen(con);
      // This must not return: Esc matches no choice, so control would fall through to the
      // wrong-number message with the data file closed.
      EndProgram(con, s.Files);
    }
    const MenuChoice* chosen = nullptr;
    for (const MenuChoice& choice : Choices) {
      // The comparison is exact: "1" or "A" picks the first entry, "a" does not.
      if (key == choice.Digit || key == choice.Letter) {
        chosen = &choice;
        break;
      }
    }
    if (chosen) {
      chosen->Function(s);
    } else {
      Beep(con);
      CenterText(con, 22, " Wrong Number ! Press any key to continue ");
      WaitKey(con, s.Kit);
    }
  }
}

int RunProgram(SharedState& s) {
  Console& con = s.Con;
  // Two levels, because an exception thrown inside a handler is not caught by its sibling
  // handlers: a ProgramEnd or TerminalGone raised while a report is shown still reaches the outer
  // ones.
  try {
    try {
      MainMenu(s);
    } catch (const Failure& failure) {
      return FailureReport(con, s.Files, failure);
    } catch (const BreakRequested&) {
      return BreakReport(con, s.Files);
    }
  } catch (const ProgramEnd& end) {
    return end.Status;
  } catch (const TerminalGone& gone) {
    // Every record written is already on the disk; only the open files remain to close.
    CloseAllFiles(s.Files);
    return gone.Status;
  }
  return 0;
}
