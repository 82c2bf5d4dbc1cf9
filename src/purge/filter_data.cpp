#include "purge/filter_data.h"

// Still to come: returns straight to the menu, which redraws.
void FilterData(Console&, KitState&, GolferStore&, GolferRecord&) {}
