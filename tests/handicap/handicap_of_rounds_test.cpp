#include "handicap/handicap_of_rounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "handicap/compute_handicap.h"
#include "text/number_format.h"

namespace {

// Takes at most RoundCount differentials. The rounds after them stay 0 over 0, a differential of
// 0, so a calculation reading past the count in the worked example would come out too low.
std::array<Round, RoundCount> FromDifferentials(const std::vector<int>& diffs) {
  std::array<Round, RoundCount> rounds{};
  for (size_t k = 0; k < diffs.size(); ++k) rounds[k] = Round{int16_t(72 + diffs[k]), 72};
  return rounds;
}

// Cut to the rounds held, so comparing two of these lists compares their lengths as well.
std::vector<bool> CountedOf(const HandicapRounds& result) {
  return std::vector<bool>(result.Counted.begin(), result.Counted.begin() + result.Held);
}

TEST(HandicapOfRounds, SaysWhichRoundsCounted) {
  struct Case {
    const char* Name;
    std::vector<int> Differentials;  // most recent first
    int16_t Count;
    int16_t Handicap;
    int16_t StoredCount;
    std::vector<bool> Counted;  // of the rounds held
  };
  const bool T = true, F = false;
  // In "ties below and above" the ten lowest are six 1s and four 9s. They sum to 42, so 4.2 goes
  // to 4 and 3.84 to 4 again. The four 9s that count are the most recent, rounds 1, 3, 5 and 7.
  for (const Case& c : std::vector<Case>{
           // 30 and 25 (rounds 4 and 8) are the two left out.
           {"worked example",
            {20, 5, 12, 30, 8, 15, 10, 25, 7, 14, 9, 11},
            12,
            11,
            12,
            {T, T, T, F, T, T, T, F, T, T, T, T}},
           {"ten or fewer all count", {40, 1, 2}, 3, 13, 3, {T, T, T}},
           // Equal differentials on the border: the more recent ones count.
           {"ties on the border",
            {8, 8, 3, 8, 8, 8, 8, 8, 8, 8, 8, 8},
            12,
            8,
            12,
            {T, T, T, T, T, T, T, T, T, T, F, F}},
           {"ties below and above",
            {9, 1, 9, 1, 9, 1, 9, 1, 9, 1, 9, 1, 9},
            13,
            4,
            13,
            {T, T, T, T, T, T, T, T, F, T, F, T, F}},
           {"count above twenty", std::vector<int>(20, 4), 23, 4, 20, {T, T, T, T, T, T, T,
                                                                       T, T, T, F, F, F, F,
                                                                       F, F, F, F, F, F}},
           {"count below what is held", {1, 2, 3, 4}, 2, 2, 2, {T, T}},
           {"count zero", {5, 5}, 0, 0, 0, {}},
           {"count negative", {5, 5}, -3, 0, -3, {}},
       }) {
    SCOPED_TRACE(c.Name);
    const HandicapRounds result = HandicapOfRounds(FromDifferentials(c.Differentials), c.Count);
    EXPECT_EQ(result.Handicap, c.Handicap);
    EXPECT_EQ(result.StoredCount, c.StoredCount);
    EXPECT_EQ(CountedOf(result), c.Counted);
    // The flags past the rounds held must be false, so that going over all of them finds no round
    // that is not there.
    for (int k = result.Held; k < RoundCount; ++k) EXPECT_FALSE(result.Counted[k]) << k;
  }
}

int16_t Wrapped(int value) {
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// On generated rounds, the rule's properties rather than a second copy of the calculation; the
// worked example and the edge cases are above and in compute_handicap_test.
TEST(HandicapOfRounds, KeepsTheRuleOnGeneratedRounds) {
  std::mt19937 random(26);
  for (int n = 0; n < 20000; ++n) {
    std::array<Round, RoundCount> rounds{};
    // Narrow differentials make ties on the border; the full range makes the sums wrap.
    const bool wide = n % 5 == 0;
    const int spread = wide ? 0 : 1 + int(random() % 6);
    for (Round& round : rounds) {
      if (wide) {
        round = Round{int16_t(random()), int16_t(random())};
      } else {
        const int rating = 60 + int(random() % 20);
        round = Round{int16_t(rating + int(random() % unsigned(spread)) - 1), int16_t(rating)};
      }
    }
    const int16_t count = int16_t(int(random() % 29) - 3);
    SCOPED_TRACE(testing::Message() << "case " << n << ", count " << count);

    const HandicapRounds plain = HandicapOfRounds(rounds, count);
    const int held = count <= 0 ? 0 : std::min<int>(count, RoundCount);
    ASSERT_EQ(plain.Held, held);
    ASSERT_EQ(plain.StoredCount, count > RoundCount ? RoundCount : count);
    std::vector<int16_t> differentials;
    for (int k = 0; k < held; ++k) {
      differentials.push_back(Wrapped(rounds[size_t(k)].Score - rounds[size_t(k)].CourseRating));
    }

    // The ten lowest count (all of them for ten or fewer); of equal ones the more recent.
    const std::vector<bool> counted = CountedOf(plain);
    ASSERT_EQ(std::count(counted.begin(), counted.end(), true), std::min(held, 10));
    int16_t sum = 0;
    for (int k = 0; k < held; ++k) {
      if (counted[size_t(k)]) sum = Wrapped(sum + differentials[size_t(k)]);
      for (int other = 0; other < held && counted[size_t(k)]; ++other) {
        if (counted[size_t(other)]) continue;
        ASSERT_LE(differentials[size_t(k)], differentials[size_t(other)]) << k << " " << other;
        if (differentials[size_t(k)] == differentials[size_t(other)]) {
          ASSERT_LT(k, other);
        }
      }
    }
    // Their mean rounded, times 0.96, rounded; nothing to average gives 0.
    const int16_t handicap =
        held == 0 ? 0 : RoundToInteger(RoundToInteger(double(sum) / std::min(held, 10)) * 0.96);
    ASSERT_EQ(plain.Handicap, handicap);

    // The screens' calculation on the working lists gives the same, and leaves the list of
    // differentials in order (ascending above ten), the positions it does not use untouched.
    WorkLists lists;
    lists.DiffList.fill(-7);
    std::array<int16_t, 21> diffs;
    diffs.fill(-7);
    if (count > 10) std::sort(differentials.begin(), differentials.end());
    std::copy(differentials.begin(), differentials.end(), diffs.begin() + 1);
    for (int k = 1; k <= RoundCount; ++k) {
      lists.ScoreList[k] = rounds[k - 1].Score;
      lists.RatingList[k] = rounds[k - 1].CourseRating;
    }
    // Positions past 20 are never read.
    lists.ScoreList[21] = 5000;
    GolferRecord record;
    record.TotalScores = count;
    record.Handicap = 99;
    ComputeHandicap(lists, record);
    ASSERT_EQ(record.Handicap, plain.Handicap);
    ASSERT_EQ(record.TotalScores, plain.StoredCount);
    ASSERT_EQ(lists.DiffList, diffs);
  }
}

}  // namespace
