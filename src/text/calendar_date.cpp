/*
 * Turns mm-dd-yy text into a checked date and dates back into text. Reading tests the layout, then
 * the digits, then the calendar; the writers check nothing.
 */
#include "text/calendar_date.h"

namespace {

// The caller makes sure that at + 1 lies inside the text; -1 marks a non-digit.
int TwoDigitsAt(std::string_view text, size_t at) {
  const char a = text[at];
  const char b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

// Fills from the right, so 7 in width 2 gives 07 and digits beyond the width are lost; n must not
// be negative.
std::string Digits(int n, int width) {
  std::string out(size_t(width), '0');
  for (int k = width - 1; k >= 0; --k, n /= 10) out[size_t(k)] = char('0' + n % 10);
  return out;
}

}  // namespace

int YearOfTwoDigits(int twoDigits) {
  return twoDigits < FirstStoredYear % 100 ? 2000 + twoDigits : 1900 + twoDigits;
}

bool IsCalendarDay(int year, int month, int day) {
  static constexpr int Days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested first because it indexes Days.
  if (month < 1 || month > 12 || day < 1 || day > Days[month - 1]) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month != 2 || day != 29 || leap;
}

std::optional<CalendarDate> ReadStoredDate(std::string_view text) {
  if (text.size() != 8 || text[2] != '-' || text[5] != '-') return std::nullopt;
  const int month = TwoDigitsAt(text, 0);
  const int day = TwoDigitsAt(text, 3);
  const int year = TwoDigitsAt(text, 6);
  if (month < 0 || day < 0 || year < 0) return std::nullopt;
  // Widened before the leap-year test, which needs the century: 02-29-00 passes as 2000, where
  // 1900 would fail.
  const CalendarDate date{YearOfTwoDigits(year), month, day};
  if (!IsCalendarDay(date.Year, date.Month, date.Day)) return std::nullopt;
  return date;
}

std::string StoredDateText(const CalendarDate& date) {
  return Digits(date.Month, 2) + "-" + Digits(date.Day, 2) + "-" + Digits(date.Year % 100, 2);
}

std::string IsoDateText(const CalendarDate& date) {
  return Digits(date.Year, 4) + "-" + Digits(date.Month, 2) + "-" + Digits(date.Day, 2);
}
