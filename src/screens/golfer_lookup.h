#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screens/shared_state.h"

// The key-name look-up of view, change and correct: clears the work area, asks with the
// screen's own prompt on row 5, finds the golfer into RecordBuffer, blanks the prompt and shows
// the record sheet. Returns the index position found, or nothing when the entry screen is to
// come back (an Esc entry, an empty key name or one not in the index, the last two with their
// messages).
std::optional<int16_t> LookUpGolfer(SharedState& s, std::string_view prompt);

// How a duplicate key name is told, centred on rows 22 and 23 and answered by a key. Change
// shows it black on light grey (black on blue stays in force afterwards); add in the colours
// in force.
enum class DuplicateColors { AsTheyAre, Highlighted };
void ShowDuplicate(SharedState& s, const std::string& key, DuplicateColors colors);
