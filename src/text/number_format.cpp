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

namespace {

// Where the first significant digit of a number as from_chars reads it stands, as a power of ten
// (1 for "5", 0 for "0.5", 401 for "1e400"): the sign of what a double cannot hold tells too large
// from too small. Exponents beyond any double's stop counting.
long DecimalMagnitude(std::string_view number) {
  size_t i = number[0] == '-' ? 1 : 0;
  long whole = 0;    // digits before the point, from the first significant one
  long leading = 0;  // zeros after the point before the first significant digit
  bool significant = false;
  bool beforePoint = true;
  for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
    if (number[i] == '.') {
      beforePoint = false;
      continue;
    }
    if (number[i] != '0') significant = true;
    if (beforePoint && significant) ++whole;
    if (!beforePoint && !significant) ++leading;
  }
  long exponent = 0;
  if (i < number.size()) {
    size_t j = i + 1;
    const bool negative = j < number.size() && number[j] == '-';
    if (j < number.size() && (number[j] == '-' || number[j] == '+')) ++j;
    for (; j < number.size(); ++j) {
      if (exponent < 100000) exponent = exponent * 10 + (number[j] - '0');
    }
    if (negative) exponent = -exponent;
  }
  return (whole > 0 ? whole : -leading) + exponent;
}

}  // namespace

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
  if (digits == 0) return std::nullopt;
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
  std::string number(text.substr(0, end));
  for (char& c : number) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  // from_chars reads the same in every locale: a comma-decimal LC_NUMERIC must not change 81.5.
  if (number[0] == '+') number.erase(0, 1);
  double value = 0;
  const auto read = std::from_chars(number.data(), number.data() + number.size(), value);
  // Past a double's range from_chars leaves the value alone: too large is an infinity, which
  // every reader refuses as out of range; too small to tell from 0 is 0.
  if (read.ec == std::errc::result_out_of_range) {
    const double magnitude = DecimalMagnitude(number) > 0 ? HUGE_VAL : 0.0;
    value = number[0] == '-' ? -magnitude : magnitude;
  }
  return NumberPrefix{value, end};
}

double TextToNumber(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  auto number = ReadNumberPrefix(text.substr(start));
  return number ? number->Value : 0;
}
