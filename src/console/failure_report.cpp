#include "console/console.h"
#include "console/screen_ops.h"

namespace {

// Keys typed before the report are not taken as its answer.
void WaitForFreshKey(Console& con) {
  while (!PollKey(con).empty()) {
  }
  SetCursorVisible(con, true);
  while (PollKey(con).empty()) WaitForKey(con);
}

}  // namespace

int FailureReport(Console& con, const Failure& failure) {
  ScreenEndLine(con);
  std::string line = failure.Message;
  if (!failure.Place.empty()) line += " " + failure.Place;
  PrintText(con, Channel::Screen, line, Ending::NewLine);
  con.ReportedFailure = line;
  PrintText(con, Channel::Screen, "Hit any key to return to system", Ending::NewLine);
  CloseAllFiles(con.Files);
  WaitForFreshKey(con);
  return 1;
}

int BreakReport(Console& con) {
  PrintText(con, Channel::Screen, "*Break*", Ending::NewLine);
  PrintText(con, Channel::Screen, "Hit any key to return to system", Ending::NewLine);
  CloseAllFiles(con.Files);
  WaitForFreshKey(con);
  return 130;
}

void EndProgram(Console& con) {
  CloseAllFiles(con.Files);
  throw ProgramEnd{0};
}
