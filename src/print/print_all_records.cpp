#include "print/print_all_records.h"

// Still to come: returns straight to the menu, which redraws.
void PrintAllRecords(Console&, KitState&, GolferStore&, GolferRecord&) {}
