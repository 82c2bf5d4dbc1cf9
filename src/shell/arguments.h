#pragma once

#include <optional>
#include <ostream>

struct CommandLine;

// golf's command line: no operands, and no options but those every program takes.
const CommandLine& GolfCommandLine();

// --help and --version answer on out; anything else but no argument at all is a usage error on
// err. Either way the program ends before it looks at the folder or the terminal. Returns the
// exit status when the program is to end here.
std::optional<int> HandleArguments(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err);
