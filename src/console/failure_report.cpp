/*
 * The ways a run ends: a reported failure, a break, or a plain end by exception. All three close
 * the files, and the two reports then wait for a key so that their text can be read.
 */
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

}  // namespace

int FailureReport(Console& con, FileTable& files, const Failure& failure) {
  ScreenEndLine(con);
  std::string line = failure.Message;
  if (!failure.Place.empty()) line += " " + failure.Place;
  PrintText(con, Channel::Screen, line, Ending::NewLine);
  con.ReportedFailure = line;
  PrintText(con, Channel::Screen, "Hit any key to return to system", Ending::NewLine);
  CloseAllFiles(files);
  WaitForFreshKey(con);
  return 1;
}

int BreakReport(Console& con, FileTable& files) {
  PrintText(con, Channel::Screen, "*Break*", Ending::NewLine);
  PrintText(con, Channel::Screen, "Hit any key to return to system", Ending::NewLine);
  CloseAllFiles(files);
  WaitForFreshKey(con);
  return 130;
}

void EndProgram(Console&, FileTable& files) {
  CloseAllFiles(files);
  throw ProgramEnd{0};
}
