#pragma once

#include <optional>
#include <string>

// Why golf cannot draw on the terminal that TERM names: unknown to terminfo, or without cursor
// addressing (TERM=dumb). Judged on the entry that curses has just loaded (entryLoaded false: it
// found none), before anything has been sent to the terminal.
std::optional<std::string> TerminalTypeRefusal(bool entryLoaded);

// Why golf cannot work what it was given as its terminal: no terminal on standard input or output.
std::optional<std::string> NoTerminalRefusal();

// Why golf cannot start on what it was given as its terminal: no terminal at all on standard
// input or output, or a TERM it cannot draw on (its terminfo entry is looked up here on its own,
// without starting curses). Checked before anything is created.
std::optional<std::string> TerminalStartRefusal();
