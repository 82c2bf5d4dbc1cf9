#pragma once

#include <istream>
#include <ostream>

// golf-import: golfers from a CSV or JSON file, or purged golfers back from DELETED.DTA, into
// GOLF.DAT in the current folder, all or nothing. Returns the exit status: 0 done, 1 refused
// (nothing written), 2 a usage error or a file that cannot be read or written.
int RunImport(int argc, const char* const* argv, std::istream& in, std::ostream& out,
              std::ostream& err);

struct CommandLine;
// golf-import's usage, help and options, for what it says of itself.
const CommandLine& ImportCommandLine();
