// Terminfo strings that curses does not send itself: the cursor shape and the crash reset.

#include "terminal/terminal_capabilities.h"

#include <curses.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace terminal {

const char* Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return nullptr;
  return value;
}

std::string WithoutPadding(const char* value) {
  std::string bytes;
  for (const char* c = value; *c != '\0'; ++c) {
    if (c[0] == '$' && c[1] == '<') {
      const char* end = std::strchr(c, '>');
      if (end != nullptr) {
        c = end;
        continue;
      }
    }
    bytes += *c;
  }
  return bytes;
}

void WriteControl(const char* value) {
  std::string bytes = WithoutPadding(value);
  std::string_view rest = bytes;
  while (!rest.empty()) {
    ssize_t written = write(STDOUT_FILENO, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal has gone; nothing to tell it
    rest.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace terminal
