/*
 * Runs ComputeHandicap over a table of cases and compares the handicap and the count it leaves in
 * the record. Each case lays its pairs into fresh working lists from position 1, sets the count
 * and makes one call. Where only the differentials matter, the pairs are built from them on a
 * rating of 72, so the sums can be followed by hand.
 */
#include "handicap/compute_handicap.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int16_t, int16_t>>;  // (score, course rating)

// Pairs played on a course rated 72 with the given differentials.
Pairs FromDifferentials(const std::vector<int>& diffs) {
  Pairs pairs;
  // The calculation gets d back by subtracting 72. Even the 20000 of SumWraps fits here, as a
  // score of 20072, so that case wraps in the sum and not in the pair.
  for (int d : diffs) pairs.emplace_back(static_cast<int16_t>(72 + d), int16_t{72});
  return pairs;
}

struct Case {
  std::string Name;
  Pairs ListPairs;  // positions 1 onwards of the working lists
  int16_t Count;
  int16_t Handicap;
  int16_t StoredCount;
};

class ComputeHandicapTest : public testing::TestWithParam<Case> {};

TEST_P(ComputeHandicapTest, SetsHandicapAndCount) {
  const Case& c = GetParam();
  WorkLists lists;
  for (size_t k = 0; k < c.ListPairs.size(); ++k) {
    // Position 0 is left alone: the first pair belongs at position 1.
    lists.ScoreList[k + 1] = c.ListPairs[k].first;
    lists.RatingList[k + 1] = c.ListPairs[k].second;
  }
  GolferRecord record;
  record.TotalScores = c.Count;
  // No case expects 99, so a calculation that returned without setting the handicap would fail,
  // also for a count of zero.
  record.Handicap = 99;

  ComputeHandicap(lists, record);

  EXPECT_EQ(record.Handicap, c.Handicap);
  // The count is written back too: 23 comes back as 20, but -3 stays -3.
  EXPECT_EQ(record.TotalScores, c.StoredCount);
}

std::vector<int> Repeat(int value, int times) {
  // The parentheses matter: braces would make a list of the two numbers instead.
  return std::vector<int>(times, value);
}

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Both steps round: 11.1 goes to 11, then 11 * 0.96 = 10.56 goes to 11 again.
const Pairs WorkedExample = {{92, 72}, {77, 72}, {84, 72}, {102, 72}, {80, 72}, {87, 72},
                             {82, 72}, {97, 72}, {79, 72}, {86, 72},  {81, 72}, {83, 72}};

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores. The sums of 35, 25 and 5 try halves: 3.5 goes up to 4 and 2.5 down to 2, each to
// the even number.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComputeHandicapTest,
    testing::Values(
        // Differentials 20 5 12 30 8 15 10 25 7 14 9 11: 30 and 25 dropped, 111 / 10.
        Case{"WorkedExample", WorkedExample, 12, 11, 12}, Case{"OneScore", {{90, 72}}, 1, 17, 1},
        // 14.5 goes to the even 14, then 13.44.
        Case{"TenSumming145", FromDifferentials(Concat(Repeat(14, 9), {19})), 10, 13, 10},
        Case{"TenSumming35", FromDifferentials(Concat(Repeat(3, 9), {8})), 10, 4, 10},
        Case{"TenSumming25", FromDifferentials(Concat(Repeat(2, 9), {7})), 10, 2, 10},
        Case{"TenSummingMinus25", FromDifferentials(Concat(Repeat(-2, 9), {-7})), 10, -2, 10},
        Case{"TwoSumming5", FromDifferentials({2, 3}), 2, 2, 2},
        Case{"TwoSumming7", FromDifferentials({3, 4}), 2, 4, 2},
        // The highest is the most recent: counted, it would give 13 and 12.
        Case{"ElevenDropTheHighest", FromDifferentials(Concat({40}, Repeat(10, 10))), 11, 10, 11},
        // 1 to 20 scrambled: 1 to 10 remain, 5.5 goes to 6, then 5.76.
        Case{"TwentyDropTheTenHighest", FromDifferentials({17, 3,  20, 11, 1, 14, 8,  19, 6, 12,
                                                           2,  16, 9,  18, 4, 13, 10, 15, 7, 5}),
             20, 6, 20},
        // Positions 21 to 23 hold low differentials that must not be used.
        Case{"CountAboveTwentyStoredAsTwenty",
             FromDifferentials(Concat(Repeat(10, 20), Repeat(-50, 3))), 23, 10, 20},
        Case{"NegativeCount", FromDifferentials({10, 10, 10}), -3, 0, -3},
        Case{"CountZero", FromDifferentials({10, 10, 10}), 0, 0, 0},
        Case{"EqualDifferentials", FromDifferentials(Repeat(8, 12)), 12, 8, 12},
        Case{"AverageTwentyFive", FromDifferentials(Repeat(25, 4)), 4, 24, 4},
        // 32767 - (-1) wraps to -32768; times 0.96 is -31457.28.
        Case{"DifferentialWraps", {{32767, -1}}, 1, -31457, 1},
        // 20000 + 20000 wraps to -25536; average -12768, times 0.96 is -12257.28.
        Case{"SumWraps", FromDifferentials({20000, 20000}), 2, -12257, 2}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.Name; });

}  // namespace
