#pragma once

#include "screens/shared_state.h"

// Marks (M) or unmarks (U) the record shown, as LastKey says, and writes it back in place.
void MarkRecord(SharedState& s);
