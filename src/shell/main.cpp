#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "files/files.h"
#include "purge/purge_journal.h"
#include "records/journal.h"
#include "records/program_files.h"
#include "records/run_lock.h"
#include "records/startup_checks.h"
#include "records/unfinished_append.h"
#include "screens/shared_state.h"
#include "shell/arguments.h"
#include "shell/main_menu.h"
#include "terminal/terminal_device.h"
#include "terminal/terminal_type.h"

int main(int argc, char** argv) {
  if (auto status = HandleArguments(argc, argv, std::cout, std::cerr)) return *status;
  // A file-size limit then fails the write, which is undone and reported, instead of killing.
  std::signal(SIGXFSZ, SIG_IGN);
  // Refusals come before the terminal is taken over, so they read as plain messages.
  if (auto refusal = CheckDataFile(DataFileName)) {
    std::fprintf(stderr, "golf: %s\n", refusal->c_str());
    return 1;
  }
  // The lock below creates a missing GOLF.DAT, so a terminal golf cannot work is refused before
  // it then. With the file there, the terminal device judges the terminal itself, on the one
  // terminfo entry it loads, and nothing is created either way.
  if (!FileExists(DataFileName)) {
    if (auto refusal = TerminalStartRefusal()) {
      std::fprintf(stderr, "golf: %s\n", refusal->c_str());
      return 1;
    }
  }
  RunLock lock;
  if (auto refusal = AcquireRunLock(lock)) {
    std::fprintf(stderr, "golf: %s\n", refusal->Message.c_str());
    return 1;
  }
  if (auto refusal = CheckCapacity(DataFileName)) {
    std::fprintf(stderr, "golf: %s\n", refusal->c_str());
    return 1;
  }
  {
    // A journal that does not belong to the files it guards is said here, before the screen
    // covers it; a failure is left to the start-up inside the screen, which reports it.
    FileTable files;
    try {
      if (auto notice = RecoverJournal(files)) std::fprintf(stderr, "golf: %s\n", notice->c_str());
      if (auto notice = RecoverPurge(files)) std::fprintf(stderr, "golf: %s\n", notice->c_str());
      if (auto notice = CutUnfinishedAppend(DataFileName))
        std::fprintf(stderr, "golf: %s\n", notice->c_str());
    } catch (const Failure&) {
    }
    CloseAllFiles(files);
  }
  int status = 1;
  std::string reportedFailure;
  std::vector<std::string> notices;
  try {
    TerminalDevice terminal(DataFileName);  // restores the terminal when it goes out of scope
    Console con(terminal);
    SharedState state(con);
    state.Lock = lock;
    status = RunProgram(state);
    // The last screen (cleared after Esc at the menu) reaches a terminal without an alternate
    // screen before it is given back.
    terminal.Present(con.Model);
    reportedFailure = con.ReportedFailure;
    notices = state.Notices;
  } catch (const TerminalRefusal& refusal) {
    std::fprintf(stderr, "golf: %s\n", refusal.Message.c_str());
    return 1;
  }
  if (auto notice = UnlockedNotice(lock)) std::fprintf(stderr, "golf: %s\n", notice->c_str());
  for (const std::string& notice : notices) std::fprintf(stderr, "golf: %s\n", notice.c_str());
  // The report vanished with the alternate screen: its line stays on standard error.
  if (!reportedFailure.empty()) {
    std::fprintf(stderr, "golf: %s\n", reportedFailure.c_str());
    if (status == 0) status = 1;  // the report left from the too-small notice
  }
  return status;
}
