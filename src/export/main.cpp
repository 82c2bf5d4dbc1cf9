/*
 * Prepares the heap first, then runs the export inside RunWithStandardOutput, which supplies its
 * output stream.
 */
#include <iostream>

#include "command_line/standard_output.h"
#include "export/run_export.h"
#include "heap/tool_heap.h"

int main(int argc, char** argv) {
  PrepareToolHeap();
  return RunWithStandardOutput(
      "golf-export", [&](std::ostream& out) { return RunExport(argc, argv, out, std::cerr); });
}
