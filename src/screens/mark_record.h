#pragma once

#include <cstdint>

#include "screens/shared_state.h"

// Marks the record shown, found at this index position, for deletion (M) or unmarks it (U), and
// writes it back in place.
void MarkRecord(SharedState& s, int16_t position, bool forDeletion);
