#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text rules every part of the program shares.

// A spreadsheet runs a cell that begins with = + - @, a tab or a CR as a formula: true for a text
// that begins so after any apostrophes typed in front of it. golf-export's CSV leads such a text
// by one more apostrophe, which golf-import takes away, so that the two keep one rule.
bool ReadAsFormula(std::string_view text);

// "1 golfer", "3 golfers".
std::string Counted(long n, const char* one, const char* many);

// Changes only the letters a to z.
std::string UpperCase(std::string text);
// Removes only trailing character 32.
std::string TrimTrailingBlanks(std::string text);
// Copies at most width characters and fills the rest with blanks, as a stored field is.
std::string FitField(const std::string& text, size_t width);
