#pragma once

#include <ostream>

// golf-export: reads a data file (./GOLF.DAT unless a path is given) and writes it out as CSV or
// JSON, or checks it. Returns the exit status: 0 done (and, for --check, the file sound), 1 the
// check found something, 2 a usage error, a file that cannot be read, or output that cannot be
// written.
int RunExport(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
