#pragma once

#include "screens/shared_state.h"

// Main-menu option 1: enters one new golfer with its first scores and appends it to the file.
void AddRecords(SharedState& s);
