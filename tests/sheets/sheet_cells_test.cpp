// The cells of a sheet as golf reads them: dates as golf shows them, numbers rounded as golf
// rounds a typed one, marks, and the names people give the columns.

#include "sheets/sheet_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheets/column_names.h"
#include "sheets/date_column.h"
#include "sheets/person_name.h"
#include "sheets/results_columns.h"
#include "text/cp437.h"

namespace {

// A cell ends in one of three ways: a date in month-day-year form with two digits each, a refusal
// with an empty Text and a Problem, or a text handed back as written with no Problem. When no
// order is given, the numbers decide if they can: in "13/12/2026" the 13 cannot be a month, so the
// day comes first and 12-13-26 is stored.
TEST(SheetCells, DatesBecomeGolfsFormOrSayWhyNot) {
  const struct {
    const char* Cell;
    DateOrder Order;
    std::string Stored;
    // Only the opening words are held here, so a row may stop early: the one ending in
    // "--date-order dmy" matches a message that goes on to name mdy as well.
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
      // The years two digits stand for, and no more.
      {"1970-01-01", DateOrder::Unknown, "01-01-70", ""},
      {"2069-12-31", DateOrder::Unknown, "12-31-69", ""},
      {"31/12/1969", DateOrder::Unknown, "", "\"31/12/1969\": golf keeps two digits of the year"},
      {"1/1/2070", DateOrder::Unknown, "", "\"1/1/2070\": golf keeps two digits of the year"},
      {"06-14-2026", DateOrder::Unknown, "06-14-26", ""},  // not cut to 06-14-20
      {"12.31.2026", DateOrder::Unknown, "", "\"12.31.2026\" is not a day of the calendar"},
      {"2027-03-13T10:00", DateOrder::Unknown, "03-13-27", ""},
      {"02-29-24", DateOrder::Unknown, "02-29-24", ""},
      {"2026-1x-05", DateOrder::Unknown, "2026-1x-05", ""},  // no date: a text, as written
      {"spring", DateOrder::Unknown, "spring", ""},
      {"", DateOrder::Unknown, "", ""},
  };
  for (const auto& c : cases) {
    DateRead read = ReadCellDate(c.Cell, c.Order);
    EXPECT_EQ(read.Text, c.Stored) << c.Cell;
    // The prefix test alone proves little when no problem is expected, since an empty prefix
    // matches every message. The check after it closes that gap by requiring the message to be
    // empty exactly when the row says so.
    EXPECT_EQ(read.Problem.substr(0, c.Problem.size()), c.Problem) << c.Cell;
    EXPECT_EQ(read.Problem.empty(), c.Problem.empty()) << c.Cell << ": " << read.Problem;
  }
}

TEST(SheetCells, ADateSaysWhetherItIsOneAndWhichOrderItShows) {
  const struct {
    const char* Cell;
    bool IsDate;
    // Set when the numbers fit one order alone, as in "03/13/2027", where 13 can only be a day. It
    // stays Unknown for dotted dates and for golf's own form, so those rows say nothing about how
    // the rest of a column is written.
    DateOrder Shows;
    // True only when the two orders give different days. "05/05/2026" reads the same both ways and
    // so needs no decision.
    bool Ambiguous;
  } cases[] = {
      {"13/03/2027", true, DateOrder::DayMonthYear, false},
      {"03/13/2027", true, DateOrder::MonthDayYear, false},
      {"06-14-2026", true, DateOrder::MonthDayYear, false},
      {"01/12/2026", true, DateOrder::Unknown, true},
      {"05/05/2026", true, DateOrder::Unknown, false},  // the same either way
      {"13.03.2027", true, DateOrder::Unknown, false},  // dots are day first, whatever the column
      {"02-29-24", true, DateOrder::Unknown, false},
      {"02-30-26", false, DateOrder::Unknown, false},  // golf's form, no day: a text
      {"2026-1x-05", false, DateOrder::Unknown, false},
      {"spring", false, DateOrder::Unknown, false},
  };
  for (const auto& c : cases) {
    const DateRead read = ReadCellDate(c.Cell, DateOrder::Unknown);
    EXPECT_EQ(read.IsDate, c.IsDate) << c.Cell;
    EXPECT_EQ(read.Shows, c.Shows) << c.Cell;
    EXPECT_EQ(read.Ambiguous, c.Ambiguous) << c.Cell;
  }
  // An ambiguous date carries both readings, so the choice can be made later without the cell
  // being read again. Once another row shows the order, the column test below expects one of these
  // same two texts.
  const DateRead both = ReadCellDate("01/12/2026", DateOrder::Unknown);
  EXPECT_EQ(both.DayFirst, "12-01-26");
  EXPECT_EQ(both.MonthFirst, "01-12-26");
}

// Rows of one column: the first date only one order reads settles the rest.
TEST(SheetCells, AColumnOfDatesIsSettledByTheOrderOneOfThemShows) {
  struct Case {
    const char* What;
    std::vector<const char*> Cells;
    // Lists only the ambiguous rows that the column settled. A date that was clear when read is
    // absent: in the first case row 1, "23/11/2026", gives the order and rows 0 and 2 receive
    // their texts.
    std::vector<std::pair<size_t, std::string>> Dates;  // row and date stored
    // Counted apart from the refused rows because one message can cover many: seven ambiguous
    // dates give one refusal but seven entries in Refused.
    std::vector<std::string> Refusals;
    std::vector<size_t> Refused;
  };
  // The first row that shows an order wins over later ones. With "13/03/2027" in row 0 the column
  // is day first, so "12/20/2026" is refused although it is a good date by itself, while
  // "01/12/2026" between them becomes 12-01-26.
  const Case cases[] = {
      {"one row settles the others, before or after it",
       {"01/12/2026", "23/11/2026", "02/12/2026"},
       {{0, "12-01-26"}, {2, "12-02-26"}},
       {},
       {}},
      {"month first", {"01/12/2026", "12/20/2026"}, {{0, "01-12-26"}}, {}, {}},
      {"a date against the order the column shows is refused with its line",
       {"13/03/2027", "01/12/2026", "12/20/2026"},
       {{1, "12-01-26"}},
       {"\"12/20/2026\" is not a date in day/month/year order, which \"13/03/2027\" on line 2 "
        "shows for the column"},
       {2}},
      {"one ambiguous date alone says so as the cell does",
       {"01/12/2026"},
       {},
       {"\"01/12/2026\" can be read as day/month/year or as month/day/year: say which with "
        "--date-order dmy or --date-order mdy"},
       {0}},
      {"dates that stay ambiguous throughout: said once, with their lines",
       {"01/12/2026", "02/12/2026", "03/12/2026", "04/12/2026", "05/12/2026", "06/12/2026",
        "07/12/2026"},
       {},
       {"7 dates (lines 2, 3, 4, 5, 6 and 2 more, the first \"01/12/2026\") can be read as "
        "day/month/year or as month/day/year, and no date of the column shows which: say which "
        "with --date-order dmy or --date-order mdy"},
       {0, 1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    DateColumn column;
    for (size_t row = 0; row < c.Cells.size(); ++row) {
      column.Keep(row, long(row + 2), "Date", c.Cells[row],
                  ReadCellDate(c.Cells[row], DateOrder::Unknown));
    }
    // Settling comes after every row is kept, because a later row can decide an earlier one: in
    // the month first case row 1 settles row 0.
    const SettledDates settled = SettleDates(column);
    // The sizes are asserted rather than expected, since the loop below indexes both lists and
    // would run past the shorter one if they differed.
    ASSERT_EQ(settled.Dates.size(), c.Dates.size());
    for (size_t k = 0; k < c.Dates.size(); ++k) {
      EXPECT_EQ(settled.Dates[k].Row, c.Dates[k].first);
      EXPECT_EQ(settled.Dates[k].Text, c.Dates[k].second);
    }
    ASSERT_EQ(settled.Refusals.size(), c.Refusals.size());
    for (size_t k = 0; k < c.Refusals.size(); ++k) {
      EXPECT_EQ(settled.Refusals[k].Message, c.Refusals[k]);
      EXPECT_EQ(settled.Refusals[k].Label, "Date");
    }
    EXPECT_EQ(settled.RefusedRows, c.Refused);
  }
}

// The order of the splits is part of what is tested. Last names taken from the end come first,
// growing a word at a time, then last names taken from the start. A name of n words gives 2(n-1)
// splits, so four words give six. A comma settles the matter and leaves one split, and a single
// word is a last name with an empty first name.
TEST(SheetCells, AOneCellNameSplitsEveryWayBothOrdersTheRosterImportsFirst) {
  const struct {
    const char* Cell;
    std::vector<std::pair<std::string, std::string>> Splits;  // last, first
  } cases[] = {
      {"Seán Mac Giolla Phádraig",
       {{"Phádraig", "Seán Mac Giolla"},
        {"Giolla Phádraig", "Seán Mac"},
        {"Mac Giolla Phádraig", "Seán"},
        {"Seán", "Mac Giolla Phádraig"},
        {"Seán Mac", "Giolla Phádraig"},
        {"Seán Mac Giolla", "Phádraig"}}},
      {" Ana  Núñez ", {{"Núñez", "Ana"}, {"Ana", "Núñez"}}},
      {"Nguyen Van Minh",
       {{"Minh", "Nguyen Van"},
        {"Van Minh", "Nguyen"},
        {"Nguyen", "Van Minh"},
        {"Nguyen Van", "Minh"}}},
      {"Ó Briain, Séan", {{"Ó Briain", "Séan"}}},
      {"Cher", {{"Cher", ""}}},
  };
  for (const auto& c : cases) {
    const std::vector<NameParts> splits = NameSplits(c.Cell);
    ASSERT_EQ(splits.size(), c.Splits.size()) << c.Cell;
    for (size_t k = 0; k < splits.size(); ++k) {
      EXPECT_EQ(splits[k].Last, c.Splits[k].first) << c.Cell;
      EXPECT_EQ(splits[k].First, c.Splits[k].second) << c.Cell;
    }
  }
}

// A capital written as several letters takes the case of the letter after it.
TEST(SheetCells, ACapitalWrittenAsSeveralLettersTakesTheCaseAfterIt) {
  // The case comes from the very next character. In "Þórsdóttir" a small letter follows, giving
  // "Th"; in "ÞÓR" a capital follows, giving "TH". With nothing or a blank after it, as in "Þ
  // Jón", both letters are capitals. The ß stays as it is because code page 437 has a place for
  // it, while the capital ẞ is spelled out.
  const struct {
    const char* Name;
    const char* Written;
  } cases[] = {
      {"Þórsdóttir", "Thórsdóttir"}, {"ÞÓR", "THOR"},     {"Þ", "TH"},
      {"Œuvre", "Oeuvre"},           {"ŒUVRE", "OEUVRE"}, {"Strauß-ẞa", "Strauß-Ssa"},
      {"Łukasz", "Lukasz"},          {"Þ Jón", "TH Jón"}, {"ẞA", "SSA"},
  };
  for (const auto& c : cases) {
    // The first flag allows letters outside the code page to be replaced, the second allows
    // cutting. Cutting is off here, so each written form must fit the 15 characters by itself.
    const WrittenName written = WriteName(c.Name, 15, {true, false});
    ASSERT_TRUE(written.Stored) << c.Name;
    // Stored holds code page 437 bytes, so it is turned back into UTF-8 before being compared with
    // the literals of this source.
    EXPECT_EQ(Cp437ToUtf8(*written.Stored), c.Written) << c.Name;
  }
}

// A '?' stands where a program that saved the sheet lost a letter: no name or key is stored so.
TEST(SheetCells, ANameHoldingAQuestionMarkIsRefusedAsALostLetter) {
  for (const char* name : {"?ukasz", "KOWALSKI ?UKASZ", "Nguy?n"}) {
    // Both permissions are given and 30 leaves ample room, so the refusal can come only from the
    // question mark: neither replacing nor cutting gets a name past it.
    const WrittenName written = WriteName(name, 30, {true, true});
    EXPECT_FALSE(written.Stored) << name;
    EXPECT_EQ(written.Problem.Kind, TextProblemKind::LetterLost) << name;
    EXPECT_NE(written.Problem.Text.find("save the sheet as UTF-8"), std::string::npos);
  }
}

TEST(SheetCells, ANameIsWrittenInGolfsLettersAndCutOnlyWhenAsked) {
  // The name has 11 letters for 10 places and no leave to cut. Nothing is stored, but Shortened
  // still offers what a cut would give, so a caller can show it before asking for one.
  const WrittenName asIs = WriteName("Christopher", 10, {});
  EXPECT_FALSE(asIs.Stored);
  EXPECT_TRUE(asIs.TooLong);
  EXPECT_EQ(asIs.Shortened, "Christophe");
  EXPECT_EQ(WriteName("Christopher", 10, {false, true}).Stored, "Christophe");
  // Cut in golf's letters: one character a byte.
  EXPECT_EQ(WriteName("Łukasz-Bartłomiej", 10, {true, true}).Stored, "Lukasz-Bar");
  // The same letter that became L with the first flag set is refused without it. The name is short
  // enough, so the code page is the only reason.
  const WrittenName refused = WriteName("Łukasz", 10, {});
  EXPECT_FALSE(refused.Stored);
  EXPECT_EQ(refused.Problem.Kind, TextProblemKind::NotInCodePage);
  // A cut that ends at a blank leaves none behind.
  EXPECT_EQ(WriteName("Mac Giolla Phádraig", 11, {true, true}).Stored, "Mac Giolla");
}

TEST(SheetCells, NumbersAreRoundedAsATypedNumberHalvesToEven) {
  // 400 digits exceed the largest double, about 1.8e308. The table keeps only a pointer from
  // c_str(), so this string has to outlive the loop that reads it.
  static const std::string Nines400(400, '9');
  const struct {
    const char* Cell;
    // Halves go to the even neighbour: 72.5 gives 72, 73.5 gives 74 and -2.5 gives -2. The range
    // is judged after rounding, so 32767.4 fits as 32767 while 32767.5 would become 32768 and is
    // refused. A single comma counts as a decimal point, which is why "1,000,000" is no number.
    std::optional<long> Value;
    bool Rounded;
    // Compared only in rows that expect no value; the {} in the other rows is filler.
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
      // Past a double's range: too large is out of range, never 0; too small is 0.
      {"1e400", std::nullopt, false, NumberProblem::OutOfRange},
      {"-1e400", std::nullopt, false, NumberProblem::OutOfRange},
      {Nines400.c_str(), std::nullopt, false, NumberProblem::OutOfRange},
      {"1e-400", 0, false, {}},
      {"-1e-400", 0, false, {}},
      {"1,2.3", std::nullopt, false, NumberProblem::NotANumber},
      {"1,000,000", std::nullopt, false, NumberProblem::NotANumber},
      {"72 x", std::nullopt, false, NumberProblem::NotANumber},
      {"", std::nullopt, false, NumberProblem::NotANumber},
  };
  for (const auto& c : cases) {
    NumberRead read = ReadCellNumber(c.Cell, -32768, 32767);
    // Asserted because the branch below dereferences Number, which must not happen when it is
    // empty.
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
  // An empty or blank cell is a definite no, not an unreadable mark. Wrapping false in an optional
  // keeps the two apart, since an empty optional is not equal to one that holds false.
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
    // KeyName in the Score, Rating, Ignored and Unknown rows is only a placeholder, and the loop
    // checks Field for the Field kind alone.
    GolferField Field;
    // Taken from the number that ends the name, with or without a blank or "#" before it, and 0
    // when there is none. "Scorecard" stays Unknown, so beginning with a known word is not enough.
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

// The same heading can mean something else here than in the test above: "E-mail" is Unknown there
// but Unused here. The whole name counts, not its first word, so "Member" is a name while "Member
// No" is Unused.
TEST(SheetCells, ResultsSheetColumnsAsScoringAppsNameThem) {
  using Kind = ResultsColumn::Kind;
  const struct {
    const char* Name;
    Kind What;
    // A score without a number belongs to round 1, whereas a rating without one keeps 0, so
    // "Score" and "Score1" mean the same but "CR" and "CourseRating1" do not.
    int Round;
  } cases[] = {
      {"Player", Kind::Name, 0},       {"Golfer", Kind::Name, 0},
      {"Member", Kind::Name, 0},       {"Competitor", Kind::Name, 0},
      {"Name", Kind::Name, 0},         {"Surname", Kind::LastName, 0},
      {"Gross", Kind::Score, 1},       {"Gross score", Kind::Score, 1},
      {"Strokes", Kind::Score, 1},     {"Score", Kind::Score, 1},
      {"Score1", Kind::Score, 1},      {"Score 2", Kind::Score, 2},
      {"CR", Kind::Rating, 0},         {"Course rating", Kind::Rating, 0},
      {"Rating", Kind::Rating, 0},     {"CourseRating1", Kind::Rating, 1},
      {"CR 2", Kind::Rating, 2},       {"Date ISO", Kind::Date, 0},
      {"Key name", Kind::KeyName, 0},  {"Pos", Kind::Unused, 0},
      {"Position", Kind::Unused, 0},   {"Hcp", Kind::Unused, 0},
      {"Handicap", Kind::Unused, 0},   {"Playing handicap", Kind::Unused, 0},
      {"PH", Kind::Unused, 0},         {"Nett", Kind::Unused, 0},
      {"Net", Kind::Unused, 0},        {"Points", Kind::Unused, 0},
      {"Stableford", Kind::Unused, 0}, {"Member No", Kind::Unused, 0},
      {"E-mail", Kind::Unused, 0},     {"Phone", Kind::Unused, 0},
      {"Scorecard", Kind::Unknown, 0},
  };
  for (const auto& c : cases) {
    const ResultsColumn column = ResultsColumnOf(c.Name);
    EXPECT_EQ(column.What, c.What) << c.Name;
    EXPECT_EQ(column.Round, c.Round) << c.Name;
  }
}

}  // namespace
