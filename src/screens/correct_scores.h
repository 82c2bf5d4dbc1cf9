#pragma once

#include "screens/shared_state.h"

// Main-menu option 4: corrects single scores and course ratings by position.
void CorrectScores(SharedState& s);
