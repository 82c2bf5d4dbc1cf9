#include <csignal>
#include <cstdio>

#include "console/console.h"
#include "records/startup_checks.h"
#include "shell/main_menu.h"
#include "terminal/terminal_device.h"

int main() {
  // A file-size limit then fails the write, which is undone and reported, instead of killing.
  std::signal(SIGXFSZ, SIG_IGN);
  // Refusals come before the terminal is taken over, so they read as plain messages.
  if (auto refusal = CheckDataFile("GOLF.DAT")) {
    std::fprintf(stderr, "golf: %s\n", refusal->c_str());
    return 1;
  }
  if (auto refusal = AcquireRunLock(ProgramLock)) {
    std::fprintf(stderr, "golf: %s\n", refusal->c_str());
    return 1;
  }
  if (auto refusal = CheckCapacity("GOLF.DAT")) {
    std::fprintf(stderr, "golf: %s\n", refusal->c_str());
    return 1;
  }
  int status = 1;
  {
    TerminalDevice terminal;  // restores the terminal when it goes out of scope
    Console con(terminal);
    status = RunProgram(con);
  }
  return status;
}
