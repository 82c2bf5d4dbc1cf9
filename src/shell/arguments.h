#pragma once

#include <optional>

// golf's command line. --help and --version answer on standard output; anything else but no
// argument at all is a usage error. Either way the program ends before it looks at the folder
// or the terminal. Returns the exit status when the program is to end here.
std::optional<int> HandleArguments(int argc, char** argv);
