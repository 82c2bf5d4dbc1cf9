#pragma once

#include <optional>
#include <string>

// Why golf cannot draw on the terminal that TERM names: unknown to terminfo, or without cursor
// addressing (TERM=dumb). Looked up without starting curses, so nothing reaches the terminal.
std::optional<std::string> TerminalTypeRefusal();
