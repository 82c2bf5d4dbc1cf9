#pragma once

#include <cstddef>
#include <cstdint>

// CRC-32 (the polynomial of zip and PNG), over the journals, which must tell a whole one from one
// cut short or damaged.
uint32_t Crc32(const uint8_t* bytes, size_t count);
