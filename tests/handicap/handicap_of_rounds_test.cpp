/*
 * Checks HandicapOfRounds against hand-worked cases and against a second calculation written out
 * below. The cases also say which rounds count, ties included. The generated rounds then go
 * through ComputeHandicap as well, so that both forms must agree with the reference on handicap
 * and stored count, and the working list of differentials must match it position by position.
 */
#include "handicap/handicap_of_rounds.h"

#include <gtest/gtest.h>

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

// The calculation as the screens made it before it had a plain form: the working lists, the
// bubble sort of the bare differentials, and export's reading of which rounds counted from the
// sorted list. Every input must give the same results through both.
struct Before {
  int16_t Handicap;
  int16_t StoredCount;
  // Positions 1 to 20 are used and 0 is spare, as in the working lists it is compared with.
  std::array<int16_t, 21> DiffList;
  std::vector<bool> Counted;
};

Before CalculationBefore(const std::array<Round, RoundCount>& rounds, int16_t count) {
  // Brings an int back to 16 bits modulo 65536: 33000 becomes -32536.
  auto wrap = [](int v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); };
  Before out{0, count, {}, {}};
  // Zero or less keeps its count, gets handicap 0 and has no rounds counted.
  if (count <= 0) return out;
  const int used = count > RoundCount ? RoundCount : count;
  for (int i = 1; i <= used; ++i)
    out.DiffList[i] = wrap(rounds[i - 1].Score - rounds[i - 1].CourseRating);
  // With ten or fewer all count, so the list keeps the order of the rounds. The later comparison
  // with DiffList depends on that.
  if (count > 10) {
    int bound = used;
    while (true) {
      int lastSwap = 0;
      for (int i = 1; i <= bound - 1; ++i) {
        if (out.DiffList[i] > out.DiffList[i + 1]) {
          std::swap(out.DiffList[i], out.DiffList[i + 1]);
          lastSwap = i;
        }
      }
      if (lastSwap == 0) break;
      // Everything after the last swap is already in its final place. If it was at 5, positions 6
      // onwards are done and the next pass ends by comparing 4 with 5.
      bound = lastSwap;
    }
  }
  const int counted = count > 10 ? 10 : count;
  int16_t sum = 0;
  for (int i = 1; i <= counted; ++i) sum = wrap(sum + out.DiffList[i]);
  const int16_t average = RoundToInteger(static_cast<double>(sum) / counted);
  out.Handicap = RoundToInteger(average * 0.96);
  out.StoredCount = static_cast<int16_t>(used);

  out.Counted.assign(size_t(used), count <= 10);
  if (count <= 10) return out;
  const int16_t border = out.DiffList[10];
  int equalCounted = 0;
  // Finds how many of the ten lowest equal the tenth. In "ties on the border" that is nine 8s
  // beside the 3. The loop below hands them out from the most recent round on, so rounds 11 and 12
  // get none.
  for (int i = 1; i <= 10; ++i) equalCounted += out.DiffList[i] == border ? 1 : 0;
  for (int k = 0; k < used; ++k) {
    const int16_t d = wrap(rounds[k].Score - rounds[k].CourseRating);
    if (d < border) out.Counted[k] = true;
    if (d == border && equalCounted > 0) {
      out.Counted[k] = true;
      --equalCounted;
    }
  }
  return out;
}

TEST(HandicapOfRounds, AgreesWithTheScreensCalculationOnGeneratedRounds) {
  // A fixed seed, with plain remainders instead of library distributions, gives the same cases on
  // every run, so a case number in a failure can be found again.
  std::mt19937 random(26);
  for (int n = 0; n < 20000; ++n) {
    std::array<Round, RoundCount> rounds{};
    // Narrow differentials make ties on the border; the full range makes the sums wrap.
    const bool wide = n % 5 == 0;
    // Narrow differentials run from -1 to spread - 2, at most 4; a spread of 1 makes all twenty
    // equal. The 0 for wide rounds is never used as a divisor.
    const int spread = wide ? 0 : 1 + int(random() % 6);
    for (Round& round : rounds) {
      if (wide) {
        round = Round{int16_t(random()), int16_t(random())};
      } else {
        const int rating = 60 + int(random() % 20);
        round = Round{int16_t(rating + int(random() % unsigned(spread)) - 1), int16_t(rating)};
      }
    }
    // Counts run from -3 to 25: negative, zero, up to ten, above ten and past the twenty held.
    const int16_t count = int16_t(int(random() % 29) - 3);
    SCOPED_TRACE(testing::Message() << "case " << n << ", count " << count);

    const Before expected = CalculationBefore(rounds, count);
    const HandicapRounds plain = HandicapOfRounds(rounds, count);
    ASSERT_EQ(plain.Handicap, expected.Handicap);
    ASSERT_EQ(plain.StoredCount, expected.StoredCount);
    ASSERT_EQ(CountedOf(plain), expected.Counted);

    WorkLists lists;
    // A filler that shows which positions ComputeHandicap writes. Position 0 and those past the
    // rounds used must still hold -7 afterwards: with a count of 4, positions 5 to 20. The
    // expected list gets the same filler in those places.
    lists.DiffList.fill(-7);
    std::array<int16_t, 21> diffs = expected.DiffList;
    for (size_t i = expected.Counted.size() + 1; i <= 20; ++i) diffs[i] = -7;
    diffs[0] = -7;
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
    ASSERT_EQ(record.Handicap, expected.Handicap);
    ASSERT_EQ(record.TotalScores, expected.StoredCount);
    ASSERT_EQ(lists.DiffList, diffs);
  }
}

}  // namespace
