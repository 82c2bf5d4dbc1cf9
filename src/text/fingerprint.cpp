#include "text/fingerprint.h"

#include <xxhash.h>
#if defined(__x86_64__)
// The same hash, in the widest vector instructions the processor has (libxxhash picks them as
// it starts): POSTED.LOG's lines are checked megabytes at a time.
#include <xxh_x86dispatch.h>
#endif

#include "text/hex.h"

uint64_t Fingerprint(std::string_view bytes) {
  return XXH3_64bits(bytes.data(), bytes.size());
}

std::string FingerprintHex(std::string_view bytes) {
  return LowerHex64(Fingerprint(bytes));
}
