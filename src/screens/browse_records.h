#pragma once

#include "screens/shared_state.h"

// Main-menu option 2: pages through the golfers in key order; prints, marks and unmarks the one
// shown.
void BrowseRecords(SharedState& s);
