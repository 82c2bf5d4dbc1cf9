/*
 * Turns the text of one sheet cell into a number, a date or a yes/no mark, or tells why it cannot.
 * Nothing is kept between calls, so each cell is judged alone. A date that reads both ways round
 * without a given order therefore comes back Ambiguous with both readings, and one that fits a
 * single order reports it in Shows, so that a caller can settle the first by the second.
 */
#include "sheets/sheet_cells.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "text/calendar_date.h"
#include "text/number_format.h"

namespace {

// Needs at < text.size(). Sets length only when it returns true: 1 byte for a space or tab, 2 for
// a no-break space in UTF-8.
bool IsBlankAt(std::string_view text, size_t at, size_t& length) {
  if (text[at] == ' ' || text[at] == '\t') {
    length = 1;
    return true;
  }
  if (text.substr(at, 2) == "\xC2\xA0") {
    length = 2;
    return true;
  }
  return false;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

// Digits only, 1 to width of them; -1 otherwise.
int DigitsValue(std::string_view text, size_t width) {
  // The width also keeps n from overflowing. A sign or a blank gives -1 like any other character.
  if (text.empty() || text.size() > width) return -1;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// A year of two digits is taken as golf-export reads it back.
bool FullYear(std::string_view text, int& year) {
  int n = DigitsValue(text, 4);
  // Years of one or three digits are refused, not guessed at.
  if (n < 0 || (text.size() != 2 && text.size() != 4)) return false;
  year = text.size() == 2 ? YearOfTwoDigits(n) : n;
  return true;
}

// The caller has already checked the day against the calendar; only the year is checked here.
// IsDate is set even with a Problem, so the message is about the year and not that the cell is no
// date.
DateRead Stored(int year, int month, int day, std::string_view text) {
  if (year < FirstStoredYear || year > LastStoredYear) {
    DateRead read{
        "", "\"" + std::string(text) + "\": golf keeps two digits of the year, read back as " +
                std::to_string(FirstStoredYear) + " to " + std::to_string(LastStoredYear)};
    read.IsDate = true;
    return read;
  }
  DateRead read{StoredDateText({year, month, day}), ""};
  read.IsDate = true;
  return read;
}

DateRead NoDay(const std::string& text) {
  DateRead read{"", "\"" + text + "\" is not a day of the calendar"};
  read.IsDate = true;
  return read;
}

// Empty parts are kept, so two separators always give three parts. The parts are views into text.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

std::string TrimmedCell(std::string_view text) {
  size_t first = 0;
  size_t length = 0;
  while (first < text.size() && IsBlankAt(text, first, length)) first += length;
  size_t end = text.size();
  while (end > first) {
    if (text[end - 1] == ' ' || text[end - 1] == '\t') {
      // A no-break space is matched from the end by both its bytes, since \xA0 alone may end
      // another character, as in "à" (\xC3\xA0).
      --end;
    } else if (end - first >= 2 && text.substr(end - 2, 2) == "\xC2\xA0") {
      end -= 2;
    } else {
      break;
    }
  }
  return std::string(text.substr(first, end - first));
}

bool IsBlankCell(std::string_view text) {
  // Most cells begin with what they hold.
  if (!text.empty() && text[0] != ' ' && text[0] != '\t' && text[0] != '\xC2') return false;
  // \xC2 also begins characters such as "£", so the loop decides. An empty cell counts as blank.
  size_t length = 0;
  for (size_t at = 0; at < text.size(); at += length) {
    if (!IsBlankAt(text, at, length)) return false;
  }
  return true;
}

NumberRead ReadCellNumber(std::string_view text, long minimum, long maximum) {
  // Most cells are a few digits: read at once.
  if (!text.empty() && text.size() <= 6) {
    // Six characters hold "-32768" and cannot overflow a long. Whatever is not plain digits here,
    // even " 71", falls through to the slower reading.
    long value = 0;
    size_t at = text[0] == '-' ? 1 : 0;
    bool digits = at < text.size();
    for (size_t k = at; digits && k < text.size(); ++k) {
      digits = text[k] >= '0' && text[k] <= '9';
      value = value * 10 + (text[k] - '0');
    }
    if (digits) {
      if (at == 1) value = -value;
      if (value < minimum || value > maximum) return {std::nullopt, NumberProblem::OutOfRange};
      return {CellNumber{value, false}, NumberProblem::NotANumber};
    }
  }
  std::string number = TrimmedCell(text);
  // A comma-decimal locale writes 71,4; a number with both marks is not one golf could be typed.
  const size_t comma = number.find(',');
  if (comma != std::string::npos) {
    if (number.find('.') != std::string::npos || number.find(',', comma + 1) != std::string::npos)
      return {};
    number[comma] = '.';
  }
  auto read = ReadNumberPrefix(number);
  // The number must take up the whole cell: "71x" is refused, not read as 71.
  if (!read || read->Length != number.size()) return {};
  const double value = read->Value;
  // Outside 16 bits once rounded, as a typed entry is refused; halves go to the even one.
  const double rounded = std::nearbyint(value);
  // The range is checked after rounding: with a maximum of 32767, 32767.4 is kept as 32767 and
  // 32767.6 is refused. The finite check is needed because NaN passes both comparisons.
  if (!std::isfinite(value) || rounded < double(minimum) || rounded > double(maximum)) {
    return {std::nullopt, NumberProblem::OutOfRange};
  }
  return {CellNumber{static_cast<long>(rounded), rounded != value}, NumberProblem::NotANumber};
}

DateRead ReadCellDate(std::string_view cell, DateOrder order) {
  std::string text = TrimmedCell(cell);
  std::string_view date = text;
  // golf's own form, as typed and as golf-export writes it.
  if (ReadStoredDate(date)) {
    DateRead read{text, ""};
    read.IsDate = true;
    return read;
  }
  // ISO, with any time of day after it (a spreadsheet's date and time).
  if (date.size() >= 10 && date[4] == '-' && date[7] == '-' &&
      (date.size() == 10 || date[10] == ' ' || date[10] == 'T')) {
    int year = DigitsValue(date.substr(0, 4), 4);
    int month = DigitsValue(date.substr(5, 2), 2);
    int day = DigitsValue(date.substr(8, 2), 2);
    if (year >= 0 && month >= 0 && day >= 0) {
      // Digits in ISO places settle the form, so 2026-02-30 is refused here and not tried as
      // another form.
      if (!IsCalendarDay(year, month, day)) return NoDay(text);
      return Stored(year, month, day, text);
    }
  }
  // A spreadsheet's date and time: the time is left out.
  const size_t blank = date.find(' ');
  // A colon is required after the blank: "13/03/2027 10:30" loses its time, "13/03/2027 10" does
  // not. Messages still quote the whole cell from text.
  if (blank != std::string_view::npos && blank + 1 < date.size() &&
      date.find_first_not_of("0123456789:.", blank + 1) == std::string_view::npos &&
      date.find(':', blank) != std::string_view::npos) {
    date = date.substr(0, blank);
  }
  // Day and month either way round with slashes, or with dashes before a year of four digits;
  // day first with dots, as every locale writes them.
  for (char separator : {'/', '-', '.'}) {
    if (std::count(date.begin(), date.end(), separator) != 2) continue;
    // Exactly four characters must follow the last dash. 13-03-27 is thus not taken day first, as
    // two-digit years with dashes belong to golf's own month-first form.
    if (separator == '-' && date.size() - date.rfind('-') != 5) continue;
    std::vector<std::string_view> parts = Split(date, separator);
    int a = DigitsValue(parts[0], 2);
    int b = DigitsValue(parts[1], 2);
    int year = 0;
    if (a < 0 || b < 0 || !FullYear(parts[2], year)) continue;
    const bool dmy = IsCalendarDay(year, b, a);
    const bool mdy = separator != '.' && IsCalendarDay(year, a, b);
    if (!dmy && !mdy) return NoDay(text);
    if (separator == '.') return Stored(year, b, a, text);
    if (order == DateOrder::DayMonthYear) {
      if (!dmy) {
        DateRead read{"",
                      "\"" + text + "\" is not a date in day/month/year order (--date-order dmy)"};
        read.IsDate = true;
        return read;
      }
      return Stored(year, b, a, text);
    }
    if (order == DateOrder::MonthDayYear) {
      if (!mdy) {
        DateRead read{"",
                      "\"" + text + "\" is not a date in month/day/year order (--date-order mdy)"};
        read.IsDate = true;
        return read;
      }
      return Stored(year, a, b, text);
    }
    // With a == b, as in 05/05/2026, both orders give the same day and nothing needs settling.
    if (dmy && mdy && a != b) {
      const DateRead dayFirst = Stored(year, b, a, text);
      // Both readings share the year, so checking one for a year golf cannot keep covers the
      // other.
      if (!dayFirst.Problem.empty()) return dayFirst;
      DateRead read{"", "\"" + text +
                            "\" can be read as day/month/year or as month/day/year: say which with "
                            "--date-order dmy or --date-order mdy"};
      read.IsDate = true;
      read.Ambiguous = true;
      read.DayFirst = dayFirst.Text;
      // 01/12/2026 gives 12-01-26 as DayFirst and 01-12-26 as MonthFirst.
      read.MonthFirst = Stored(year, a, b, text).Text;
      return read;
    }
    DateRead read = dmy ? Stored(year, b, a, text) : Stored(year, a, b, text);
    // 13/03/2027 is a day only with the day first, so it shows its column's order; 05/05/2026
    // shows none.
    if (dmy != mdy) read.Shows = dmy ? DateOrder::DayMonthYear : DateOrder::MonthDayYear;
    return read;
  }
  // IsDate is not set here, which is how callers tell a text in no known form from a date with a
  // Problem.
  return {text, ""};
}

std::optional<bool> ReadCellMark(std::string_view cell) {
  const std::string text = Lower(TrimmedCell(cell));
  for (const char* yes : {"*", "y", "yes", "x", "true", "1"}) {
    if (text == yes) return true;
  }
  for (const char* no : {"", "n", "no", "false", "0"}) {
    if (text == no) return false;
  }
  // Text in neither list gives nothing, so a caller can tell it from a no.
  return std::nullopt;
}
