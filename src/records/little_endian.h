#pragma once

#include <cstddef>
#include <cstdint>

// The journals' numbers, least significant byte first whatever the machine, so that a journal
// left by one machine is read the same on another.
template <typename Number>
void PutLittleEndian(uint8_t* at, Number value) {
  for (size_t i = 0; i < sizeof(Number); ++i) at[i] = uint8_t(uint64_t(value) >> (8 * i));
}

template <typename Number>
Number GetLittleEndian(const uint8_t* at) {
  uint64_t value = 0;
  for (size_t i = 0; i < sizeof(Number); ++i) value |= uint64_t(at[i]) << (8 * i);
  return Number(value);
}
