#pragma once

#include <optional>
#include <string>

#include "console/console.h"

constexpr size_t MaxEntryLength = 255;

// Reads one entry at the cursor until Enter (the entry) or Esc (nothing, the entry blanked).
// Leaves the cursor just after the entry's last character.
std::optional<std::string> EditLine(Console& con);
