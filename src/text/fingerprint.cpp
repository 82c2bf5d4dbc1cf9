#include "text/fingerprint.h"

#include <xxhash.h>

#include "text/hex.h"

uint64_t Fingerprint(std::string_view bytes) {
  return XXH3_64bits(bytes.data(), bytes.size());
}

std::string FingerprintHex(std::string_view bytes) {
  return LowerHex64(Fingerprint(bytes));
}
