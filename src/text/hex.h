#pragma once

#include <cstdint>
#include <span>
#include <string>

// Bytes as lowercase hexadecimal digits, two a byte, the high half first.
std::string LowerHex(std::span<const uint8_t> bytes);

// A hexadecimal digit's value (either case); -1 for anything else.
int HexDigit(char c);

// A 64-bit number as 16 lowercase hexadecimal digits, the highest first.
std::string LowerHex64(uint64_t value);
