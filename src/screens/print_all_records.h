#pragma once

#include "screens/shared_state.h"

// Main-menu option 5: after its entry screen, prints one line per golfer in key order.
void PrintAllRecords(SharedState& s);
