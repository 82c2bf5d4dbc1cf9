#include <iostream>
#include <new>
#include <stdexcept>

#include "export/run_export.h"

int main(int argc, char** argv) {
  // Memory that runs out is a failure like a file that cannot be read: said, and exit 2.
  try {
    return RunExport(argc, argv, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  std::cout.flush();
  std::cerr << "golf-export: out of memory\n";
  return 2;
}
