#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "records/golfer_record.h"

// Comma-separated values as RFC 4180 has them: a header row, lines ended by CR LF, a field that
// holds a comma, a double quote, a line end or a leading blank put between double quotes with
// its double quotes doubled. With a byte-order mark first for the spreadsheets that need one to
// read UTF-8. With the records of several clubs, their club's name first.
void WriteCsvHeader(std::ostream& out, bool byteOrderMark, bool clubColumn);
void WriteCsvRecord(std::ostream& out, long long recordNumber, const GolferRecord& record,
                    std::optional<std::string_view> club);

// One text as a field: led by an apostrophe where a spreadsheet would run it as a formula, then
// quoted where it needs it.
std::string CsvField(std::string text);
