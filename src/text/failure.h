#pragma once

#include <string>

// A failed file, printer or number operation. It unwinds to the top of the program, which shows
// the failure report and ends the program.
struct Failure {
  std::string Message;  // "Disk full", "Overflow", ...
  std::string Place;    // what was being done, e.g. "in PutRecord GOLF.DAT"
};

// The program's end, carried to the top so that files close and the terminal is restored.
struct ProgramEnd {
  int Status = 0;
};

// The terminal went away (hang-up, end of input, read error, a terminating signal).
struct TerminalGone {
  int Status = 1;
};

[[noreturn]] void Fail(std::string message, std::string place);

// Ctrl+C during a line entry.
struct BreakRequested {};
