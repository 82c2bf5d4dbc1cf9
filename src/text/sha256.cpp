/*
 * Hashes the whole text in one pass through Nettle's init, update and digest calls, in that order;
 * the hex form encodes the same digest.
 */
#include "text/sha256.h"

#include <nettle/sha2.h>

#include "text/hex.h"

Sha256Digest Sha256(std::string_view bytes) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  Sha256Digest digest;
  sha256_digest(&context, digest.size(), digest.data());
  return digest;
}

std::string Sha256Hex(std::string_view bytes) {
  const Sha256Digest digest = Sha256(bytes);
  return LowerHex(digest);
}
