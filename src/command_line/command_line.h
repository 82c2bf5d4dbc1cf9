#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command_line/argument_parser.h"

// The command line the three programs share: their usage errors, --help and --version, -C DIR,
// output that cannot be written and the exit statuses these give. Each program describes itself
// once; its own options and operands come back for it to act on.

// The exit statuses every program gives. A program's own failures have their own (1 in each).
inline constexpr int ExitDone = 0;
// A usage error, and an answer or output that cannot be written: in the tools 1 already says what
// the run found, so a lost answer must not read as that.
inline constexpr int ExitUsage = 2;
// The tools' own: the run refused what it was given, nothing written; a file that cannot be read
// or written (the status a usage error gives too).
inline constexpr int ExitRefused = 1;
inline constexpr int ExitFileProblem = 2;

struct CommandLine {
  const char* Program;  // the name every message begins with
  std::string Usage;    // "Usage: ...", each line ending in a newline
  std::string Help;     // what --help says after the usage
  // The program's own, with ids of 0 and above; -h, --help, -V, --version and -C are added.
  std::vector<OptionForm> Options;
  size_t MostOperands = 0;
};

struct ReadArguments {
  std::optional<int> Exit;  // set: the program ends here with it (answered or refused)
  ParsedArguments Given;    // otherwise its own options, in order, and its operands
};

// Reads the arguments and enters the folder each -C DIR names (one that cannot be entered is a
// usage error); then a usage error is said on err, or --help or --version answered on out. Either
// way the program is to end, before it has looked at its folder.
ReadArguments ReadCommandLine(const CommandLine& line, int argc, const char* const* argv,
                              std::ostream& out, std::ostream& err);

// "PROGRAM: message", the usage and where to read more, on err; gives ExitUsage.
int UsageError(const CommandLine& line, std::ostream& err, const std::string& message);

// Output that could not be written (a full disk, a closed pipe) must not pass for success: out is
// flushed, and a failure said on err gives ExitUsage instead of status.
int FinishOutput(const CommandLine& line, std::ostream& out, std::ostream& err, int status);
