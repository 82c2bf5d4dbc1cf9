#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/screen_model.h"

// Row r of the model as a user reads it: 80 glyphs in UTF-8.
std::string RowText(const ScreenModel& screen, int row);
// All 25 rows.
std::vector<std::string> ScreenText(const ScreenModel& screen);
// Columns first to last of a row, as glyphs.
std::string TextAt(const ScreenModel& screen, int row, int first, int last);
// The text repeated: Repeat("─", 14) for a run of one glyph, Repeat("ab", 3) for "ababab".
std::string Repeat(std::string_view text, int times);
