#pragma once

#include <optional>
#include <string>

// Why golf cannot draw on the terminal that TERM names: unknown to terminfo, or without cursor
// addressing (TERM=dumb). Judged on the entry that curses has just loaded (entryLoaded false: it
// found none), before anything has been sent to the terminal.
std::optional<std::string> TerminalTypeRefusal(bool entryLoaded);
