#pragma once

#include "screens/shared_state.h"

// Main-menu option 3: revises a golfer's key name, date, names and total, or adds scores.
void ChangeRecords(SharedState& s);
