#pragma once

#include <optional>
#include <string>

// Why golf cannot draw on the terminal that TERM names: unknown to terminfo, or without cursor
// addressing (TERM=dumb). Looked up without starting curses, so nothing reaches the terminal.
std::optional<std::string> TerminalTypeRefusal();

// Why golf cannot start on what it was given as its terminal: no terminal at all on standard
// input or output, or a TERM it cannot draw on. Checked before anything is created.
std::optional<std::string> TerminalStartRefusal();
