#pragma once

#include <string>

// What a failure left of the operation it cut off. Decisions test this; the texts are only shown.
enum class FailureKind {
  NotDone,     // nothing changed, or what changed was put back
  NotPutBack,  // a write failed and what it changed could not be put back
  Done,        // the change was made (a file renamed into place) before a later step failed
};

// A failed file, printer or number operation. It unwinds to the top of the program, which shows
// the failure report and ends the program.
struct Failure {
  std::string Message;  // "Disk full", "Overflow", ...
  std::string Place;    // what was being done, e.g. "while writing GOLF.DAT"
  FailureKind Kind = FailureKind::NotDone;
};

// The program's end, carried to the top so that files close and the terminal is restored.
struct ProgramEnd {
  int Status = 0;
};

// The terminal went away (hang-up, end of input, read error, a terminating signal).
struct TerminalGone {
  int Status = 1;
};

[[noreturn]] void Fail(std::string message, std::string place,
                       FailureKind kind = FailureKind::NotDone);

// A clean-up step on the way to a failure already on hand: a failure of its own is dropped, so
// that the first one is what the report shows.
template <typename Step>
void IgnoringFailure(Step step) {
  try {
    step();
  } catch (const Failure&) {
  }
}

// Ctrl+C during a line entry.
struct BreakRequested {};
