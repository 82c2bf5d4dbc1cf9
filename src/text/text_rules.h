#pragma once

#include <cstddef>
#include <string>

// The text rules every part of the program shares.

// Changes only the letters a to z.
std::string UpperCase(std::string text);
// Removes only trailing character 32.
std::string TrimTrailingBlanks(std::string text);
// Copies at most width characters and fills the rest with blanks, as a stored field is.
std::string FitField(const std::string& text, size_t width);
