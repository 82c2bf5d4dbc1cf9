#pragma once

#include "screens/shared_state.h"

// Adds new scores to the record being revised, one pair at a time, with the sheet redrawn.
void AddScores(SharedState& s);
