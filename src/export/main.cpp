#include <iostream>

#include "export/run_export.h"

int main(int argc, char** argv) {
  return RunExport(argc, argv, std::cout, std::cerr);
}
