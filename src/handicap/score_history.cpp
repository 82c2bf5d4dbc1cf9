#include "handicap/score_history.h"

#include <cstdint>

#include "handicap/compute_handicap.h"

void LoadPairs(WorkLists& lists, const GolferRecord& record) {
  for (int k = 1; k <= RoundCount; ++k) {
    lists.ScoreList[k] = record.Rounds[k - 1].Score;
    lists.RatingList[k] = record.Rounds[k - 1].CourseRating;
  }
}

void StorePairs(const WorkLists& lists, GolferRecord& record) {
  for (int k = 1; k <= RoundCount; ++k) {
    record.Rounds[k - 1] = Round{lists.ScoreList[k], lists.RatingList[k]};
  }
}

void PushScore(WorkLists& lists, GolferRecord& record, Round newPair) {
  for (int k = RoundCount - 1; k >= 1; --k) {
    lists.ScoreList[k + 1] = lists.ScoreList[k];
    lists.RatingList[k + 1] = lists.RatingList[k];
  }
  lists.ScoreList[1] = newPair.Score;
  lists.RatingList[1] = newPair.CourseRating;

  // The count keeps running past 20; at the top of its 16 bits it stays there rather than
  // turning negative.
  const int16_t count =
      record.TotalScores == INT16_MAX ? INT16_MAX : static_cast<int16_t>(record.TotalScores + 1);
  record.TotalScores = count;
  ComputeHandicap(lists, record);
  StorePairs(lists, record);
  record.TotalScores = count;  // the calculation stores it limited to 20
}

void AddRound(GolferRecord& record, Round newPair) {
  WorkLists lists;
  LoadPairs(lists, record);
  PushScore(lists, record, newPair);
}
