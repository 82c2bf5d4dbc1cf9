#include "heap/tool_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The flags of the mapping that holds the address, from /proc/self/smaps.
std::string FlagsOfMappingAt(const void* address) {
  const auto at = reinterpret_cast<uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    uintptr_t from = 0;
    uintptr_t to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-') {
      inside = from <= at && at < to;
    } else if (inside && line.starts_with("VmFlags:")) {
      return line;
    }
  }
  return "";
}

bool KernelOffersHugePages() {
  std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  std::getline(setting, modes);
  return !modes.empty() && modes.find("[never]") == std::string::npos;
}

}  // namespace

// Set up as the tools' main does: blocks of every size the tools ask for are had, written and
// given back, and where the kernel offers huge pages the run's blocks lie in memory advised for
// them (a range the C library had touched first would get none).
TEST(ToolHeap, TheRunsBlocksComeFromMemoryAdvisedForHugePages) {
  PrepareToolHeap();
  std::vector<std::unique_ptr<char[]>> blocks;
  for (size_t size : {size_t(16), size_t(4096), size_t(300000), size_t(3) << 20, size_t(9) << 20}) {
    blocks.emplace_back(new char[size]);
    std::memset(blocks.back().get(), 'x', size);
  }
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers keep their own heap";
#endif
  if (!KernelOffersHugePages()) GTEST_SKIP() << "this kernel offers no huge pages";
  // The small ones may reuse what the test's own start gave back; the records and the log's
  // text, of these sizes, are the run's fresh memory.
  for (size_t k = 2; k < 4; ++k) {
    EXPECT_NE(FlagsOfMappingAt(blocks[k].get()).find(" hg"), std::string::npos) << k;
  }
}
