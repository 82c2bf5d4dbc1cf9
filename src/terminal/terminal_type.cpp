#include "terminal/terminal_type.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

std::optional<std::string> TerminalTypeRefusal() {
  const char* type = std::getenv("TERM");
  std::string named = "(TERM=" + std::string(type ? type : "") + ")";
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
    return "cannot work this terminal " + named + ".";
  }
  const char* address = tigetstr("cup");
  bool addressable = address != nullptr && address != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  if (!addressable)
    return "needs a terminal that can place its cursor; this one cannot " + named + ".";
  return std::nullopt;
}

std::optional<std::string> TerminalStartRefusal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    return std::string("needs a terminal for its keyboard and screen.");
  }
  return TerminalTypeRefusal();
}
