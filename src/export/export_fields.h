#pragma once

#include <optional>
#include <string>

// A stored text as an export shows it: trailing blanks removed, code page 437 turned into UTF-8.
std::string ExportText(const std::string& field);

// A stored date of the form mm-dd-yy as YYYY-MM-DD: years 00 to 69 are 2000 to 2069, 70 to 99
// are 1970 to 1999. Nothing for any other text or a day the calendar does not have.
std::optional<std::string> IsoDate(const std::string& field);
