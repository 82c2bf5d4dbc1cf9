#pragma once

#include <string_view>

#include "screens/shared_state.h"

// Adds new scores to the record being revised, one pair at a time, with the sheet redrawn on
// a new frame under the title of the screen that called it.
void AddScores(SharedState& s, std::string_view title);
