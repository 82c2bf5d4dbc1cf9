#pragma once

#include <ostream>

#include "records/golfer_record.h"

// One JSON array of objects, one object a line; numbers as numbers, the twenty rounds as an
// array of objects.
void WriteJsonStart(std::ostream& out);
void WriteJsonRecord(std::ostream& out, long long recordNumber, const GolferRecord& record);
void WriteJsonEnd(std::ostream& out);
