/*
 * Byte-wise string helpers that ignore the locale and return new strings.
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
  // Only ever lengthens: the line above already cut the text to at most width characters.
  field.resize(width, ' ');
  return field;
}
