#include "handicap/compute_handicap.h"

#include "handicap/handicap_of_rounds.h"

void ComputeHandicap(WorkLists& lists, GolferRecord& record) {
  std::array<Round, RoundCount> rounds;
  for (int k = 1; k <= RoundCount; ++k)
    rounds[k - 1] = Round{lists.ScoreList[k], lists.RatingList[k]};
  const HandicapRounds result = HandicapOfRounds(rounds, record.TotalScores);
  // The differentials in the order the calculation took them, as the screens' lists keep them.
  for (int i = 0; i < result.Held; ++i)
    lists.DiffList[i + 1] = result.Differential[result.Order[i]];
  record.Handicap = result.Handicap;
  record.TotalScores = result.StoredCount;
}
