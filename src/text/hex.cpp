/*
 * Converts bytes and 64-bit numbers to lowercase hexadecimal through one digit table, and reads
 * single digits back.
 */
#include "text/hex.h"

namespace {

constexpr char Digits[] = "0123456789abcdef";

}  // namespace

std::string LowerHex(std::span<const uint8_t> bytes) {
  std::string hex;
  hex.reserve(2 * bytes.size());
  for (uint8_t byte : bytes) {
    hex += Digits[byte >> 4];
    hex += Digits[byte & 15];
  }
  return hex;
}

std::string LowerHex64(uint64_t value) {
  std::string hex(16, '0');
  // The shift falls from 60 to 0, so the top four bits come first and leading zeros stay.
  for (int i = 0; i < 16; ++i) hex[size_t(i)] = Digits[(value >> (60 - 4 * i)) & 15];
  return hex;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
