#pragma once

#include <string>

#include "console/console.h"

constexpr size_t MaxEntryLength = 255;

// Reads one entry at the cursor until Enter (the entry) or Esc (the single Esc character, with
// EntryWasEsc set). Leaves the cursor just after the entry's last character.
std::string EditLine(Console& con);
