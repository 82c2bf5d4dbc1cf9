#pragma once

#include <ostream>

#include "records/golfer_record.h"

// Comma-separated values as RFC 4180 has them: a header row, lines ended by CR LF, a field that
// holds a comma, a double quote, a line end or a leading blank put between double quotes with
// its double quotes doubled.
void WriteCsvHeader(std::ostream& out);
void WriteCsvRecord(std::ostream& out, long long recordNumber, const GolferRecord& record);
