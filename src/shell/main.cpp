#include <cstdio>

#include "console/console.h"
#include "records/startup_checks.h"
#include "shell/arguments.h"
#include "shell/main_menu.h"
#include "terminal/terminal_device.h"

int main(int argc, char** argv) {
  if (auto status = HandleArguments(argc, argv)) return *status;
  // Refusals come before the terminal is taken over, so they read as plain messages.
  RunLock lock;
  if (auto refusal = AcquireRunLock(lock)) {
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
