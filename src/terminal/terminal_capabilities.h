#pragma once

#include <string>

// Terminfo strings that curses does not send itself.
namespace terminal {

// The entry's string capability, or nullptr when it has none.
const char* Capability(const char* name);

// A capability's bytes as the terminal takes them: padding such as $<2> is for curses to
// interpret; written raw it would show as text.
std::string WithoutPadding(const char* value);

// Bytes that curses does not know of, sent after what it has already sent.
void WriteControl(const char* value);

}  // namespace terminal
