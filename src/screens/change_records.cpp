#include "screens/change_records.h"

// Still to come: returns straight to the menu, which redraws.
void ChangeRecords(SharedState&) {}
