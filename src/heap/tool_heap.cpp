#include "heap/tool_heap.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr size_t HugePage = size_t(2) << 20;
// Enough for a club of 1000 golfers and a season's log, several times over.
constexpr size_t Reserve = size_t(24) << 20;
// Blocks at least this large (a large input and its copies) are mapped on their own and given
// back when freed; a bound set by hand also keeps the C library from raising it as they are
// freed, and holding them.
constexpr size_t OwnMapping = size_t(4) << 20;

// Never freed, never touched.
void* volatile HeldBelowHugePages = nullptr;

}  // namespace

void PrepareToolHeap() {
  mallopt(M_MMAP_THRESHOLD, int(OwnMapping));
#if !defined(__SANITIZE_ADDRESS__)
  // The heap grows once by the reserve and never gives it back, so the range advised stays the
  // heap's.
  mallopt(M_TRIM_THRESHOLD, int(2 * Reserve));
  mallopt(M_TOP_PAD, int(Reserve));
  char* block = static_cast<char*>(std::malloc(OwnMapping / 2));
  mallopt(M_TOP_PAD, 128 << 10);  // the C library's own, for any growth after
  if (block == nullptr) return;
  const auto start = reinterpret_cast<uintptr_t>(block);
  // Past the page the C library wrote the heap's top into as it grew: a huge page is had only
  // for a range not yet touched.
  const uintptr_t from = (start + OwnMapping / 2 + 64 + HugePage - 1) & ~(HugePage - 1);
  const uintptr_t to = (start + Reserve) & ~(HugePage - 1);
  // Only advice: a kernel without huge pages refuses it, and the run goes on as it would.
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  std::free(block);
  // The heap's free memory begins where the block did. What lies below the first huge page is
  // one block held and never used, so that the run's own blocks come from huge pages.
  if (from - start > 64) HeldBelowHugePages = std::malloc(from - start - 32);
#endif
}
