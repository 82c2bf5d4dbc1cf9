/*
 * Turns a record's stored fields into the text that exports show; the name helpers build on
 * ExportText, which trims the trailing blanks before it converts the code page.
 */
#include "export/export_fields.h"

#include <algorithm>

#include "text/calendar_date.h"
#include "text/cp437.h"
#include "text/text_rules.h"

std::string ExportText(const std::string& field) {
  return Cp437ToUtf8(TrimTrailingBlanks(field));
}

std::string ShownText(const std::string& field) {
  std::string text = ExportText(field);
  // In a blank field nothing is found, and npos as a start would make substr throw; the size gives
  // an empty text instead.
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

std::string PersonName(const GolferRecord& record) {
  const std::string first = ShownText(record.FirstName);
  const std::string last = ShownText(record.LastName);
  if (first.empty() && last.empty()) return ShownText(record.KeyName);
  if (first.empty() || last.empty()) return first + last;
  return first + " " + last;
}

std::string HandicapText(int16_t handicap) {
  // Negated as an int, so that even -32768 has its positive: "+32768".
  if (handicap < 0) return "+" + std::to_string(-static_cast<int>(handicap));
  return std::to_string(handicap);
}

std::optional<std::string> IsoDate(const std::string& field) {
  const std::optional<CalendarDate> date = ReadStoredDate(TrimTrailingBlanks(field));
  if (!date) return std::nullopt;
  return IsoDateText(*date);
}
