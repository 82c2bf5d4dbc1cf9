#include "print/print_record.h"

// Still to come.
void PrintRecord(Console&, KitState&, const GolferRecord&) {}
