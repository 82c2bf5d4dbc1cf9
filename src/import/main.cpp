/*
 * Calls PrepareToolHeap first, then runs the import on standard input, with
 * RunWithStandardOutput's result as the exit status.
 */
#include <iostream>

#include "command_line/standard_output.h"
#include "heap/tool_heap.h"
#include "import/run_import.h"

int main(int argc, char** argv) {
  PrepareToolHeap();
  return RunWithStandardOutput("golf-import", [&](std::ostream& out) {
    return RunImport(argc, argv, std::cin, out, std::cerr);
  });
}
