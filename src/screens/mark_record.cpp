#include "screens/mark_record.h"

// Still to come.
void MarkRecord(SharedState&) {}
