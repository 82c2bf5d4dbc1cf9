#include "console/console.h"
#include "console/screen_ops.h"

namespace {

// Keys typed before the report are not taken as its answer.
void WaitForFreshKey(Console& con) {
  while (!PollKey(con).empty()) {
  }
  // Shown again in case the program had hidden it; WaitForKey presents the model, and with it the
  // report.
  SetCursorVisible(con, true);
  while (PollKey(con).empty()) WaitForKey(con);
}

// How every report ends: the files closed, then a fresh key, and the status to end with.
int ReturnToSystem(Console& con, FileTable& files, int status) {
  PrintText(con, Channel::Screen, "Hit any key to return to system", Ending::NewLine);
  CloseAllFiles(files);
  WaitForFreshKey(con);
  return status;
}

}  // namespace

int FailureReport(Console& con, FileTable& files, const Failure& failure) {
  ScreenEndLine(con);
  std::string line = failure.Message;
  if (!failure.Place.empty()) line += " " + failure.Place;
  PrintText(con, Channel::Screen, line, Ending::NewLine);
  con.ReportedFailure = line;
  return ReturnToSystem(con, files, 1);
}

int BreakReport(Console& con, FileTable& files) {
  PrintText(con, Channel::Screen, "*Break*", Ending::NewLine);
  return ReturnToSystem(con, files, 130);
}

void EndProgram(Console&, FileTable& files) {
  CloseAllFiles(files);
  throw ProgramEnd{0};
}
