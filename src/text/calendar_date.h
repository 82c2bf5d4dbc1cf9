#pragma once

#include <optional>
#include <string>
#include <string_view>

// golf keeps a date as the text mm-dd-yy. Every program that writes or reads one (the export's
// ISO date, the imports' date cells) takes these rules from here, so that a date written by one
// reads back the same in the others.

// The years two digits stand for: 00-69 are 2000-2069, 70-99 are 1970-1999.
constexpr int FirstStoredYear = 1970;
constexpr int LastStoredYear = 2069;
int YearOfTwoDigits(int twoDigits);

// A day the calendar has (February 29 only in leap years).
bool IsCalendarDay(int year, int month, int day);

struct CalendarDate {
  int Year = 0;
  int Month = 0;
  int Day = 0;
};

// golf's own mm-dd-yy, exactly eight characters; nothing for another text or a day the calendar
// lacks.
std::optional<CalendarDate> ReadStoredDate(std::string_view text);

// The date as golf stores it, mm-dd-yy; the year must lie from FirstStoredYear to LastStoredYear.
std::string StoredDateText(const CalendarDate& date);
// YYYY-MM-DD.
std::string IsoDateText(const CalendarDate& date);
