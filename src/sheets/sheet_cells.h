#pragma once

#include <optional>
#include <string>
#include <string_view>

// What a sheet's cells hold as spreadsheets write them, read the way golf reads what is typed.
// Shared by every import that reads a sheet.

// Without blanks (space, tab, no-break space) at either end.
std::string TrimmedCell(std::string_view text);
// Nothing but blanks.
bool IsBlankCell(std::string_view text);

// A number as golf takes a typed one: an optional sign, digits, a decimal fraction (a point, or
// a comma as comma-decimal locales write it) and an exponent, rounded to the nearest whole
// number, halves to the even one; blanks around it allowed.
struct CellNumber {
  long Value = 0;
  bool Rounded = false;  // the number had a fraction that rounding took away
};
enum class NumberProblem { NotANumber, OutOfRange };
struct NumberRead {
  std::optional<CellNumber> Number;
  NumberProblem Problem = NumberProblem::NotANumber;
};
NumberRead ReadCellNumber(std::string_view text, long minimum, long maximum);

// How a date written with slashes is read when both readings are dates (01/12/2026).
enum class DateOrder { Unknown, DayMonthYear, MonthDayYear };

// A date cell as golf shows dates, mm-dd-yy: ISO 2026-12-01 (a time after it is left out) and
// dates with slashes (01/12/2026, 1/12/26), dashes before a year of four digits (01-12-2026)
// and dots (1.12.26, day first) become 12-01-26, a time of day after them left out; golf's own
// 12-01-26 stays. Anything else is no date and is taken as written (golf's date is a text).
// Problem says why a text that is a date in form is refused.
struct DateRead {
  std::string Text;  // the date to store
  std::string Problem;
  bool IsDate = false;  // the text is a date in one of the forms above, a sound one or not
  // A date only one order of day and month reads (13/12/2026), which shows a column's order.
  DateOrder Shows = DateOrder::Unknown;
  // Without an order, a date both orders read (01/12/2026): Problem says so, and the two
  // readings wait for the order the rest of its column shows.
  bool Ambiguous = false;
  std::string DayFirst = {};
  std::string MonthFirst = {};
};
DateRead ReadCellDate(std::string_view text, DateOrder order);

// A mark for deletion: "*", "y", "yes", "x", "true", "1" mark and an empty cell, "n", "no",
// "false", "0" do not (any case); nothing for anything else.
std::optional<bool> ReadCellMark(std::string_view text);
