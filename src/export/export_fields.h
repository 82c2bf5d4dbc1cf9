#pragma once

#include <cstdint>
#include <string>

#include "records/golfer_record.h"

// A stored text as an export shows it: trailing blanks removed, code page 437 turned into UTF-8.
std::string ExportText(const std::string& field);

// The handicap golf would store for the record's own pairs and count, worked out by the
// program's own calculation.
int16_t RecomputedHandicap(const GolferRecord& record);
