/*
 * Tables of inputs go through four conversions: a 16-bit integer to text, a double to a 16-bit
 * integer, and text to a double, once as a bare value and once with the length read. The tests
 * share no state, and the table loops print the input of a row that fails. A value out of range
 * throws a Failure on the way to an integer, but becomes infinity or zero on the way from text.
 */
#include "text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "text/failure.h"

TEST(NumberFormat, SignPlaceDigitsAndOneTrailingBlank) {
  struct Case {
    int16_t Number;
    const char* Text;
  } cases[] = {{0, " 0 "}, {5, " 5 "}, {-12, "-12 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.Number), c.Text) << c.Number;
  // Seven is the widest result: the sign's place, five digits and the blank.
  EXPECT_EQ(FormatNumber(-32768).size(), 7u);
}

// 32767.4 and -32768.4 lie outside int16_t but round into it, so the range has to be judged after
// rounding, not before.
TEST(RoundToInteger, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double Value;
    int16_t Rounded;
  } cases[] = {{2.5, 2},    {3.5, 4},         {-2.5, -2},         {-3.5, -4}, {2.4999, 2},
               {10.56, 11}, {32767.4, 32767}, {-32768.4, -32768}, {0.5, 0},   {1.5, 2}};
  for (const Case& c : cases) EXPECT_EQ(RoundToInteger(c.Value), c.Rounded) << c.Value;
}

// 32767.5 is a tie whose even neighbour is 32768, one past the largest int16_t.
TEST(RoundToInteger, OutOfRangeAndInvalidValuesFail) {
  struct Case {
    double Value;
    const char* Message;
  } cases[] = {{32767.5, "Overflow"},
               {-32768.6, "Overflow"},
               {std::numeric_limits<double>::quiet_NaN(), "Overflow"},
               {std::numeric_limits<double>::infinity(), "Division by zero"}};
  for (const Case& c : cases) {
    try {
      RoundToInteger(c.Value);
      // Reached only when nothing was thrown; without it a silent return would pass.
      ADD_FAILURE() << "no failure for " << c.Value;
    } catch (const Failure& f) {
      EXPECT_EQ(f.Message, c.Message) << c.Value;
    }
  }
}

// "1e" has no exponent digits, so the number ends at 1; D marks an exponent as E does, so "2D1" is
// 20; in " - 4" the blank after the sign leaves no number.
TEST(TextToNumber, ReadsTheLongestLeadingNumber) {
  struct Case {
    const char* Text;
    double Value;
  } cases[] = {{"  12abc", 12}, {"abc", 0}, {"", 0},     {"-3.5", -3.5}, {"+7", 7},
               {"1e2", 100},    {"1e", 1},  {".5", 0.5}, {"2D1", 20},    {" - 4", 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(TextToNumber(c.Text), c.Value) << c.Text;
}

// from_chars leaves its value alone past a double's range: the reader must not give 0 for a number
// too large to hold.
TEST(ReadNumberPrefix, PastADoubleTooLargeIsInfiniteTooSmallIsZero) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::string digits400 = std::string(400, '9');
  struct Case {
    std::string Text;
    double Value;
  } cases[] = {{"1e400", inf},
               {"-1e400", -inf},
               {"+1D400", inf},
               {digits400, inf},
               {"-" + digits400 + ".5", -inf},
               {"1.8e308", inf},
               {"1.7976931348623157e308", std::numeric_limits<double>::max()},
               {"1e-400", 0},
               {"-1e-400", 0},
               {"0." + std::string(400, '0') + "1", 0},
               {"4.9e-324", std::numeric_limits<double>::denorm_min()},
               {"1e99999999999999999999", inf},
               {"1e-99999999999999999999", 0}};
  for (const Case& c : cases) {
    std::optional<NumberPrefix> read = ReadNumberPrefix(c.Text);
    ASSERT_TRUE(read.has_value()) << c.Text;
    EXPECT_EQ(read->Value, c.Value) << c.Text;
    // The whole text counts as read even when its value or its exponent is too large to hold.
    EXPECT_EQ(read->Length, c.Text.size()) << c.Text;
  }
  // -0.0 equals 0.0 in EXPECT_EQ, so the kept sign needs its own check.
  EXPECT_TRUE(std::signbit(ReadNumberPrefix("-1e-400")->Value));
}
