#pragma once

#include "screens/shared_state.h"

// Main-menu option 7: after its warning, removes the golfers marked for deletion, appending
// each to DELETED.DTA.
void FilterData(SharedState& s);
