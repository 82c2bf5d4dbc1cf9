#include "screens/view_record.h"

// Still to come: returns straight to the menu, which redraws.
void ViewRecord(SharedState&) {}
