#include "terminal/terminal_type.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>

std::optional<std::string> TerminalTypeRefusal(bool entryLoaded) {
  const char* type = std::getenv("TERM");
  std::string named = "(TERM=" + std::string(type ? type : "") + ")";
  if (!entryLoaded) return "cannot work this terminal " + named + ".";
  const char* address = tigetstr("cup");
  if (address == nullptr || address == reinterpret_cast<const char*>(-1)) {
    return "needs a terminal that can place its cursor; this one cannot " + named + ".";
  }
  return std::nullopt;
}
