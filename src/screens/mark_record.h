#pragma once

#include <cstdint>

#include "screens/shared_state.h"

// Marks (M) or unmarks (U) the record shown, found at this index position, as LastKey says, and
// writes it back in place.
void MarkRecord(SharedState& s, int16_t position);
