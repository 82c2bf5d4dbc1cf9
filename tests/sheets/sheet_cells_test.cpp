// The cells of a sheet as golf reads them: dates as golf shows them, numbers rounded as golf
// rounds a typed one, marks, and the names people give the columns.

#include "sheets/sheet_cells.h"

#include <gtest/gtest.h>

#include <string>

#include "sheets/column_names.h"

namespace {

TEST(SheetCells, DatesBecomeGolfsFormOrSayWhyNot) {
  const struct {
    const char* Cell;
    DateOrder Order;
    std::string Stored;
    std::string Problem;  // its start
  } cases[] = {
      {"2026-12-01", DateOrder::Unknown, "12-01-26", ""},
      {" 2026-12-01 00:00:00", DateOrder::Unknown, "12-01-26", ""},
      {"2024-02-29", DateOrder::Unknown, "02-29-24", ""},
      {"2026-02-29", DateOrder::Unknown, "", "\"2026-02-29\" is not a day of the calendar"},
      {"13/12/2026", DateOrder::Unknown, "12-13-26", ""},
      {"12/13/2026 9:30", DateOrder::Unknown, "12-13-26", ""},
      {"5/5/26", DateOrder::Unknown, "05-05-26", ""},
      {"01/12/2026", DateOrder::Unknown, "",
       "\"01/12/2026\" can be read as day/month/year or as "
       "month/day/year: say which with --date-order dmy"},
      {"01/12/2026", DateOrder::DayMonthYear, "12-01-26", ""},
      {"01/12/2026", DateOrder::MonthDayYear, "01-12-26", ""},
      {"01-12-2026", DateOrder::MonthDayYear, "01-12-26", ""},
      {"13/12/2026", DateOrder::MonthDayYear, "", "\"13/12/2026\" is not a date in month/day/year"},
      {"31/04/2026", DateOrder::Unknown, "", "\"31/04/2026\" is not a day of the calendar"},
      {"1.12.2026", DateOrder::MonthDayYear, "12-01-26", ""},  // dots are always day first
      {"01.12.26", DateOrder::Unknown, "12-01-26", ""},
      {"10-04-26", DateOrder::Unknown, "10-04-26", ""},  // golf's own, as typed
      {"1965-01-01", DateOrder::Unknown, "", "\"1965-01-01\": golf keeps two digits of the year"},
      {"spring", DateOrder::Unknown, "spring", ""},
      {"", DateOrder::Unknown, "", ""},
  };
  for (const auto& c : cases) {
    DateRead read = ReadCellDate(c.Cell, c.Order);
    EXPECT_EQ(read.Text, c.Stored) << c.Cell;
    EXPECT_EQ(read.Problem.substr(0, c.Problem.size()), c.Problem) << c.Cell;
    EXPECT_EQ(read.Problem.empty(), c.Problem.empty()) << c.Cell << ": " << read.Problem;
  }
}

TEST(SheetCells, NumbersAreRoundedAsATypedNumberHalvesToEven) {
  const struct {
    const char* Cell;
    std::optional<long> Value;
    bool Rounded;
    NumberProblem Problem;
  } cases[] = {
      {"72", 72, false, {}},
      {" -5 ", -5, false, {}},
      {"72.0", 72, false, {}},
      {"71.4", 71, true, {}},
      {"71,6", 72, true, {}},
      {"72.5", 72, true, {}},
      {"73.5", 74, true, {}},
      {"-2.5", -2, true, {}},
      {"7.25e1", 72, true, {}},
      {"32767.4", 32767, true, {}},
      {"32767.5", std::nullopt, false, NumberProblem::OutOfRange},
      {"40000", std::nullopt, false, NumberProblem::OutOfRange},
      {"1,2.3", std::nullopt, false, NumberProblem::NotANumber},
      {"1,000,000", std::nullopt, false, NumberProblem::NotANumber},
      {"72 x", std::nullopt, false, NumberProblem::NotANumber},
      {"", std::nullopt, false, NumberProblem::NotANumber},
  };
  for (const auto& c : cases) {
    NumberRead read = ReadCellNumber(c.Cell, -32768, 32767);
    ASSERT_EQ(read.Number.has_value(), c.Value.has_value()) << c.Cell;
    if (c.Value) {
      EXPECT_EQ(read.Number->Value, *c.Value) << c.Cell;
      EXPECT_EQ(read.Number->Rounded, c.Rounded) << c.Cell;
    } else {
      EXPECT_EQ(read.Problem, c.Problem) << c.Cell;
    }
  }
}

TEST(SheetCells, MarksAreTheWordsPeopleUseAndNothingElse) {
  for (const char* yes : {"*", "Y", "yes", "X", "TRUE", "1", " y "})
    EXPECT_EQ(ReadCellMark(yes), std::optional<bool>(true)) << yes;
  for (const char* no : {"", "n", "No", "false", "0", "  "})
    EXPECT_EQ(ReadCellMark(no), std::optional<bool>(false)) << no;
  for (const char* other : {"maybe", "2", "**"})
    EXPECT_EQ(ReadCellMark(other), std::nullopt) << other;
}

TEST(SheetCells, ColumnNamesPeopleUse) {
  using Kind = ColumnMeaning::Kind;
  const struct {
    const char* Name;
    Kind What;
    GolferField Field;
    int Round;
  } cases[] = {
      {"Surname", Kind::Field, GolferField::LastName, 0},
      {"Family name", Kind::Field, GolferField::LastName, 0},
      {"LAST", Kind::Field, GolferField::LastName, 0},
      {"last_name", Kind::Field, GolferField::LastName, 0},
      {"Given name", Kind::Field, GolferField::FirstName, 0},
      {"Forename", Kind::Field, GolferField::FirstName, 0},
      {"First-Name", Kind::Field, GolferField::FirstName, 0},
      {"Name", Kind::Field, GolferField::Name, 0},
      {"Date ISO", Kind::Field, GolferField::DateIso, 0},
      {"Score 3", Kind::Score, GolferField::KeyName, 3},
      {"Rating 3", Kind::Rating, GolferField::KeyName, 3},
      {"CR 12", Kind::Rating, GolferField::KeyName, 12},
      {"Course rating #1", Kind::Rating, GolferField::KeyName, 1},
      {"Score21", Kind::Score, GolferField::KeyName, 21},
      {"RecordNumber", Kind::Ignored, GolferField::KeyName, 0},
      {"E-mail", Kind::Unknown, GolferField::KeyName, 0},
      {"Scorecard", Kind::Unknown, GolferField::KeyName, 0},
  };
  for (const auto& c : cases) {
    ColumnMeaning meaning = MeaningOfColumn(c.Name);
    EXPECT_EQ(meaning.What, c.What) << c.Name;
    if (c.What == Kind::Field) {
      EXPECT_EQ(meaning.Field, c.Field) << c.Name;
    }
    EXPECT_EQ(meaning.Round, c.Round) << c.Name;
  }
}

}  // namespace
