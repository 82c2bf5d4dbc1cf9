/*
 * Formats 16-bit integers as text, and turns doubles and text into numbers. TextToNumber skips
 * blanks and leaves the parsing to ReadNumberPrefix. RoundToInteger reports unusable values
 * through Fail, while text without a number is no failure.
 */
#include "text/number_format.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "text/failure.h"

std::string FormatNumber(int16_t number) {
  int value = number;  // widened so that -32768 has a magnitude
  std::string text(1, value < 0 ? '-' : ' ');
  text += std::to_string(std::abs(value));
  text += ' ';
  return text;
}

int16_t RoundToInteger(double value) {
  if (std::isnan(value)) Fail("Overflow", "in RoundToInteger");
  if (std::isinf(value)) Fail("Division by zero", "in RoundToInteger");
  double rounded = std::nearbyint(value);  // the default rounding mode sends halves to even
  // Tested after rounding: 32767.4 passes as 32767, but 32767.5 becomes 32768 and fails.
  if (rounded < -32768.0 || rounded > 32767.0) Fail("Overflow", "in RoundToInteger");
  return static_cast<int16_t>(rounded);
}

std::optional<NumberPrefix> ReadNumberPrefix(std::string_view text) {
  auto digit = [&](size_t i) { return i < text.size() && std::isdigit((unsigned char)text[i]); };
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (digit(i)) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (digit(i)) ++i, ++digits;
  }
  // A lone sign or point is no number, though "5." and ".5" are.
  if (digits == 0) return std::nullopt;
  // For "12E+" the end stays here, giving 12 and length 2.
  size_t end = i;
  // An exponent counts only when digits follow it.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (digit(j)) {
      while (digit(j)) ++j;
      end = j;
    }
  }
  // from_chars takes neither a D exponent nor a leading plus, so a copy is edited; end still
  // counts the original characters: "+1D2" gives 100, length 4.
  std::string number(text.substr(0, end));
  for (char& c : number) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  // from_chars reads the same in every locale: a comma-decimal LC_NUMERIC must not change 81.5.
  if (number[0] == '+') number.erase(0, 1);
  double value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return NumberPrefix{value, end};
}

double TextToNumber(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  auto number = ReadNumberPrefix(text.substr(start));
  return number ? number->Value : 0;
}
