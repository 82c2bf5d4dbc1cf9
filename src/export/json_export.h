#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "records/golfer_record.h"

// One JSON array of objects, one object a line; numbers as numbers, the rounds held as an array
// of objects, most recent first. With the records of several clubs, their club's name first.
void WriteJsonStart(std::ostream& out);
void WriteJsonRecord(std::ostream& out, bool first, long long recordNumber,
                     const GolferRecord& record, std::optional<std::string_view> club);
void WriteJsonEnd(std::ostream& out);

// UTF-8 text as a JSON string: between double quotes, with the quote, the backslash and every
// byte below 0x20 escaped.
std::string JsonString(const std::string& utf8);
