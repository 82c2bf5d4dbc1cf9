/*
 * Small text rules that work byte by byte without the locale, keep no state and do not call one
 * another.
 */
#include "text/text_rules.h"

#include <algorithm>

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string TrimTrailingBlanks(std::string text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  text.resize(end);
  return text;
}

std::string FitField(const std::string& text, size_t width) {
  std::string field = text.substr(0, std::min(width, text.size()));
  field.resize(width, ' ');
  return field;
}

bool ReadAsFormula(std::string_view text) {
  // Empty text or nothing but apostrophes has no deciding character and gives false; '=1 is judged
  // by its = and gives true.
  const size_t first = text.find_first_not_of('\'');
  return first != std::string_view::npos &&
         std::string_view("=+-@\t\r").find(text[first]) != std::string_view::npos;
}

std::string Counted(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}
