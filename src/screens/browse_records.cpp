#include "screens/browse_records.h"

// Still to come: returns straight to the menu, which redraws.
void BrowseRecords(SharedState&) {}
