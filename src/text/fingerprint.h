#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// XXH3's 64-bit hash: quick, and enough to tell apart files or lines that differ by accident (a
// line cut short, GOLF.DAT before or after a posting). Not for anything someone might forge;
// that is what Sha256 is for.
uint64_t Fingerprint(std::string_view bytes);

// As 16 lowercase hexadecimal digits.
std::string FingerprintHex(std::string_view bytes);
