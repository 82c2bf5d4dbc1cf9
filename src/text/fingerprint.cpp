/*
 * Hashes bytes in eight-byte words, then the tail singly, and can spell the result in hex.
 */
#include "text/fingerprint.h"

#include <cstring>

uint64_t Fingerprint(std::string_view bytes) {
  // Eight bytes a step: a whole GOLF.DAT is fingerprinted in a few tens of microseconds.
  uint64_t hash = 0xcbf29ce484222325u;
  size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, 8);
    hash ^= word;
    hash *= 0x100000001b3u;
    // Multiplying carries bits only upward; this brings high ones back down.
    hash ^= hash >> 29;
  }
  for (; at < bytes.size(); ++at) {
    hash ^= static_cast<uint8_t>(bytes[at]);
    hash *= 0x100000001b3u;
  }
  return hash ^ bytes.size();
}

std::string FingerprintHex(std::string_view bytes) {
  static constexpr char Digits[] = "0123456789abcdef";
  const uint64_t hash = Fingerprint(bytes);
  std::string hex(16, '0');
  // The first digit takes the top four bits, shifted by 60.
  for (int i = 0; i < 16; ++i) hex[size_t(i)] = Digits[(hash >> (60 - 4 * i)) & 15];
  return hex;
}
