#include <iostream>
#include <new>
#include <stdexcept>

#include "command_line/standard_output.h"
#include "export/run_export.h"

int main(int argc, char** argv) {
  // Standard output kept apart from std::cout, so that a failed write says why.
  static DescriptorOutput output(1);
  std::ostream out(&output);
  // As std::cout was: written out before anything on standard error, and before input is read.
  std::cerr.tie(&out);
  std::cin.tie(&out);
  // Memory that runs out is a failure like a file that cannot be read: said, and exit 2.
  try {
    const int status = RunExport(argc, argv, out, std::cerr);
    out.flush();  // what a run that stopped early wrote
    return status;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  out.flush();
  std::cerr << "golf-export: out of memory\n";
  return 2;
}
