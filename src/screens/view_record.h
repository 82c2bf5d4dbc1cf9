#pragma once

#include "screens/shared_state.h"

// Main-menu option 6: shows one golfer found by key name; prints, marks and unmarks it.
void ViewRecord(SharedState& s);
