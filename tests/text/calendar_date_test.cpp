// golf's calendar: the days it has and the years two digits stand for, as the export writes them
// and the imports read them.

#include "text/calendar_date.h"

#include <gtest/gtest.h>

namespace {

TEST(CalendarDate, StoredDatesReadAsTheDaysTheyAre) {
  const struct {
    const char* Stored;
    const char* Iso;  // nullptr: no day
  } cases[] = {
      {"02-29-24", "2024-02-29"},  // a leap year
      {"02-29-00", "2000-02-29"},  // a leap year, a century divisible by 400
      {"02-29-25", nullptr},      {"02-28-25", "2025-02-28"}, {"04-31-26", nullptr},
      {"12-31-69", "2069-12-31"},  // the last year two digits stand for
      {"01-01-70", "1970-01-01"},  // the first
      {"12-31-99", "1999-12-31"}, {"13-01-26", nullptr},      {"00-10-26", nullptr},
      {"10-00-26", nullptr},      {"1-02-26", nullptr},       {"06-14-2026", nullptr},
      {"06/14/26", nullptr},      {"ab-cd-ef", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<CalendarDate> date = ReadStoredDate(c.Stored);
    ASSERT_EQ(date.has_value(), c.Iso != nullptr) << c.Stored;
    if (!date) continue;
    EXPECT_EQ(IsoDateText(*date), c.Iso) << c.Stored;
    EXPECT_EQ(StoredDateText(*date), c.Stored) << c.Stored;
  }
}

TEST(CalendarDate, TwoDigitsOfTheYearPivotAtSeventy) {
  EXPECT_EQ(YearOfTwoDigits(0), 2000);
  EXPECT_EQ(YearOfTwoDigits(69), LastStoredYear);
  EXPECT_EQ(YearOfTwoDigits(70), FirstStoredYear);
  EXPECT_EQ(YearOfTwoDigits(99), 1999);
  EXPECT_FALSE(IsCalendarDay(1900, 2, 29));
  EXPECT_TRUE(IsCalendarDay(2000, 2, 29));
}

}  // namespace
