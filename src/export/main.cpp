/*
 * Hands the command line to RunExport, with messages going to standard error.
 */
#include <iostream>

#include "command_line/standard_output.h"
#include "export/run_export.h"

int main(int argc, char** argv) {
  return RunWithStandardOutput(
      "golf-export", [&](std::ostream& out) { return RunExport(argc, argv, out, std::cerr); });
}
