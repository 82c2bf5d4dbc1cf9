#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "records/golfer_record.h"

// A stored text as an export shows it: trailing blanks removed, code page 437 turned into UTF-8.
std::string ExportText(const std::string& field);
// The same without the blanks it begins with: a name as the board and a person's name show it.
std::string ShownText(const std::string& field);

// The name as people write it, for a public page: "First Last" from the name fields (either
// alone where the other is blank), the key name only where both are blank.
std::string PersonName(const GolferRecord& record);

// A handicap as golfers write it: one below 0 is a plus handicap, "+3" for -3.
std::string HandicapText(int16_t handicap);

// A stored date of the form mm-dd-yy as YYYY-MM-DD: years 00 to 69 are 2000 to 2069, 70 to 99
// are 1970 to 1999. Nothing for any other text or a day the calendar does not have.
std::optional<std::string> IsoDate(const std::string& field);
