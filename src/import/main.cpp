#include <iostream>

#include "import/run_import.h"

int main(int argc, char** argv) {
  return RunImport(argc, argv, std::cin, std::cout, std::cerr);
}
