#include "handicap/score_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pairs = std::vector<Round>;

// Pairs k = 1 to count, (base + k, rating).
Pairs Numbered(int base, int16_t rating, int count) {
  Pairs pairs;
  for (int k = 1; k <= count; ++k) pairs.push_back(Round{int16_t(base + k), rating});
  return pairs;
}

Pairs Concat(Pairs a, const Pairs& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Case {
  std::string Name;
  Pairs Before;  // the record's pairs from position 1
  int16_t Count;
  Round Added;
  Pairs After;
  int16_t NewCount;
  int16_t Handicap;
};

class PushScoreTest : public testing::TestWithParam<Case> {};

TEST_P(PushScoreTest, PutsThePairInFrontAndRecomputes) {
  const Case& c = GetParam();
  GolferRecord record;
  for (size_t k = 0; k < c.Before.size(); ++k) record.Rounds[k] = c.Before[k];
  record.TotalScores = c.Count;
  record.Handicap = 99;
  WorkLists lists;
  for (int k = 21; k <= 30; ++k) lists.ScoreList[k] = lists.RatingList[k] = int16_t(-k);
  LoadPairs(lists, record);

  PushScore(lists, record, c.Added);

  std::array<Round, RoundCount> expected{};
  for (size_t k = 0; k < c.After.size(); ++k) expected[k] = c.After[k];
  EXPECT_EQ(record.Rounds, expected);
  EXPECT_EQ(record.TotalScores, c.NewCount);
  EXPECT_EQ(record.Handicap, c.Handicap);
  // The lists hold what the record holds; the unused positions stay as they were.
  for (int k = 1; k <= RoundCount; ++k) {
    EXPECT_EQ(lists.ScoreList[k], expected[k - 1].Score) << k;
    EXPECT_EQ(lists.RatingList[k], expected[k - 1].CourseRating) << k;
  }
  for (int k = 21; k <= 30; ++k) {
    EXPECT_EQ(lists.ScoreList[k], -k);
    EXPECT_EQ(lists.RatingList[k], -k);
  }
}

const Pairs ThreePairs = {{90, 72}, {85, 70}, {88, 71}};

INSTANTIATE_TEST_SUITE_P(
    Cases, PushScoreTest,
    testing::Values(
        // Differentials 8, 18, 15, 17: 14.5 goes to the even 14, then 13.44.
        Case{"CountThreeToFour", ThreePairs, 3, {80, 72}, Concat({{80, 72}}, ThreePairs), 4, 13},
        // Differentials 11 to 30 held; (100, 70) goes, 5 comes in: 5 and 11 to 19 give 14, 13.
        Case{"FullHistoryPlusOne",
             Numbered(80, 70, 20),
             20,
             {75, 70},
             Concat({{75, 70}}, Numbered(80, 70, 19)),
             21,
             13},
        // Past 20 the count keeps running while the history keeps twenty.
        Case{"CountKeepsRunning",
             Numbered(80, 70, 20),
             57,
             {75, 70},
             Concat({{75, 70}}, Numbered(80, 70, 19)),
             58,
             13},
        Case{"CountAtTheTopStays",
             Numbered(80, 70, 20),
             32767,
             {75, 70},
             Concat({{75, 70}}, Numbered(80, 70, 19)),
             32767,
             13},
        // A count typed in as -1 reaches the calculation as 0.
        Case{"CountMinusOne", ThreePairs, -1, {80, 72}, Concat({{80, 72}}, ThreePairs), 0, 0},
        Case{"FirstScore", {}, 0, {90, 72}, {{90, 72}}, 1, 17}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.Name; });

TEST(ScoreHistoryTest, LoadAndStoreCopyTwentyPairsByPosition) {
  GolferRecord record;
  for (int k = 0; k < RoundCount; ++k) record.Rounds[k] = Round{int16_t(100 + k), int16_t(k)};
  WorkLists lists;
  lists.ScoreList[21] = 7;
  LoadPairs(lists, record);
  EXPECT_EQ(lists.ScoreList[1], 100);
  EXPECT_EQ(lists.RatingList[20], 19);
  EXPECT_EQ(lists.ScoreList[21], 7);

  lists.ScoreList[3] = 95;
  lists.RatingList[21] = 5;  // beyond the record: never stored
  GolferRecord stored = record;
  StorePairs(lists, stored);
  record.Rounds[2].Score = 95;
  EXPECT_EQ(stored, record);
}

}  // namespace
