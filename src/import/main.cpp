#include <malloc.h>

#include <iostream>

#include "command_line/standard_output.h"
#include "import/run_import.h"

int main(int argc, char** argv) {
  // Large blocks (the input, a long cell and its copies) are given back when freed, not kept
  // for reuse: the C library would otherwise raise this bound as they are freed, and hold them.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  return RunWithStandardOutput("golf-import", [&](std::ostream& out) {
    return RunImport(argc, argv, std::cin, out, std::cerr);
  });
}
