#include <malloc.h>

#include <iostream>
#include <new>
#include <stdexcept>

#include "import/run_import.h"

int main(int argc, char** argv) {
  // Large blocks (the input, a long cell and its copies) are given back when freed, not kept
  // for reuse: the C library would otherwise raise this bound as they are freed, and hold them.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  // Memory that runs out is a failure like a file that cannot be read: said, and exit 2.
  try {
    return RunImport(argc, argv, std::cin, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  std::cerr << "golf-import: out of memory\n";
  return 2;
}
