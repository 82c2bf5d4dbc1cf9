#include <malloc.h>

#include <iostream>
#include <new>
#include <stdexcept>

#include "command_line/standard_output.h"
#include "import/run_import.h"

int main(int argc, char** argv) {
  // Large blocks (the input, a long cell and its copies) are given back when freed, not kept
  // for reuse: the C library would otherwise raise this bound as they are freed, and hold them.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  // Standard output kept apart from std::cout, so that a failed write says why.
  static DescriptorOutput output(1);
  std::ostream out(&output);
  // As std::cout was: written out before anything on standard error, and before input is read.
  std::cerr.tie(&out);
  std::cin.tie(&out);
  // Memory that runs out is a failure like a file that cannot be read: said, and exit 2.
  try {
    const int status = RunImport(argc, argv, std::cin, out, std::cerr);
    out.flush();  // what a run that stopped early wrote
    return status;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  out.flush();
  std::cerr << "golf-import: out of memory\n";
  return 2;
}
