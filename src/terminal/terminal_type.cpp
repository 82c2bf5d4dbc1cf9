#include "terminal/terminal_type.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// TERM as it may be shown on a terminal: a control byte (or any byte outside printable ASCII) as
// \xHH, so that a value holding escape sequences cannot work the terminal it is reported on.
std::string Visible(std::string_view text) {
  std::string shown;
  for (unsigned char byte : text) {
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      shown += static_cast<char>(byte);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    }
  }
  return shown;
}

}  // namespace

std::optional<std::string> TerminalTypeRefusal(bool entryLoaded) {
  const char* type = std::getenv("TERM");
  std::string named = "(TERM=" + Visible(type ? type : "") + ")";
  if (!entryLoaded) return "cannot work this terminal " + named + ".";
  const char* address = tigetstr("cup");
  if (address == nullptr || address == reinterpret_cast<const char*>(-1)) {
    return "needs a terminal that can place its cursor; this one cannot " + named + ".";
  }
  return std::nullopt;
}

std::optional<std::string> NoTerminalRefusal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    return std::string("needs a terminal for its keyboard and screen.");
  }
  return std::nullopt;
}

std::optional<std::string> TerminalStartRefusal() {
  if (auto refusal = NoTerminalRefusal()) return refusal;
  int error = 0;
  const bool loaded = setupterm(nullptr, STDOUT_FILENO, &error) == OK;
  auto refusal = TerminalTypeRefusal(loaded);
  if (loaded) del_curterm(cur_term);
  return refusal;
}
