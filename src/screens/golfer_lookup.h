#pragma once

#include <cstdint>

#include "screens/shared_state.h"

// The key-name look-up that opens a revision: asks for the key name on row 5, finds the golfer
// into RecordBuffer, blanks the prompt and shows the record sheet. Returns the index position
// found, or 0 when the entry screen is to come back (an Esc entry, an empty key name or one not
// in the index, the last two with their messages).
int16_t LookUpGolfer(SharedState& s);
