/*
 * Turns the stored fields of a golfer record into the texts that exports print. Stored texts lose
 * their trailing blanks first; a name then falls back on other fields where it is blank, while a
 * date that fails a test gives nothing.
 */
#include "export/export_fields.h"

#include <algorithm>

#include "text/cp437.h"
#include "text/text_rules.h"

std::string ExportText(const std::string& field) {
  return Cp437ToUtf8(TrimTrailingBlanks(field));
}

std::string PersonName(const GolferRecord& record) {
  auto shown = [](const std::string& field) {
    std::string text = ExportText(field);
    // A blank field finds no position; taking the smaller of npos and the size gives an empty
    // text, where substr would otherwise throw.
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
  };
  const std::string first = shown(record.FirstName);
  const std::string last = shown(record.LastName);
  if (first.empty() && last.empty()) return shown(record.KeyName);
  if (first.empty() || last.empty()) return first + last;
  return first + " " + last;
}

std::string HandicapText(int16_t handicap) {
  if (handicap < 0) return "+" + std::to_string(-static_cast<int>(handicap));
  return std::to_string(handicap);
}

std::optional<std::string> IsoDate(const std::string& field) {
  const std::string text = TrimTrailingBlanks(field);
  if (text.size() != 8 || text[2] != '-' || text[5] != '-') return std::nullopt;
  int parts[3];
  for (int p = 0; p < 3; ++p) {
    // The digit pairs start at 0, 3 and 6.
    const char high = text[p * 3];
    const char low = text[p * 3 + 1];
    if (high < '0' || high > '9' || low < '0' || low > '9') return std::nullopt;
    parts[p] = (high - '0') * 10 + (low - '0');
  }
  const int month = parts[0];
  const int day = parts[1];
  const int year = parts[2] < 70 ? 2000 + parts[2] : 1900 + parts[2];
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  constexpr int Days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return std::nullopt;
  // 02-29-00 passes because 2000 is a leap year; 02-29-70 gives nothing.
  if (day > Days[month] + (month == 2 && leap ? 1 : 0)) return std::nullopt;
  return std::to_string(year) + "-" + text.substr(0, 2) + "-" + text.substr(3, 2);
}
