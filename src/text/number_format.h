#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Sign place (blank or "-"), the digits, one trailing blank: 5 -> " 5 ", -12 -> "-12 ".
std::string FormatNumber(int16_t number);

// Nearest integer, halves to the even one; "Overflow" outside 16 bits or for NaN, "Division by
// zero" for an infinity.
int16_t RoundToInteger(double value);

// Leading blanks skipped, the longest leading number read; 0 when there is none.
double TextToNumber(std::string_view text);

// Reads the longest number (sign, digits, fraction, exponent) at the start of the text. Returns
// its value and how many characters it took; nothing when no number starts there. Past a
// double's range a number too large is an infinity of its sign, one too small 0.
struct NumberPrefix {
  double Value = 0;
  size_t Length = 0;
};
std::optional<NumberPrefix> ReadNumberPrefix(std::string_view text);
