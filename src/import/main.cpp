#include <iostream>
#include <new>
#include <stdexcept>

#include "import/run_import.h"

int main(int argc, char** argv) {
  // Memory that runs out is a failure like a file that cannot be read: said, and exit 2.
  try {
    return RunImport(argc, argv, std::cin, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  std::cerr << "golf-import: out of memory\n";
  return 2;
}
