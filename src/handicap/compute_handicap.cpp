#include "handicap/compute_handicap.h"

#include <utility>

#include "text/number_format.h"

namespace {

// Differentials and their sum are 16-bit values that wrap rather than overflow.
int16_t Wrap16(int value) {
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// Bubble sort that stops each pass at the last exchange of the pass before.
void SortDifferentials(std::array<int16_t, 21>& diffs, int count) {
  int bound = count;
  while (true) {
    int lastSwap = 0;
    for (int i = 1; i <= bound - 1; ++i) {
      if (diffs[i] > diffs[i + 1]) {
        std::swap(diffs[i], diffs[i + 1]);
        lastSwap = i;
      }
    }
    if (lastSwap == 0) return;
    bound = lastSwap;
  }
}

}  // namespace

void ComputeHandicap(WorkLists& lists, GolferRecord& record) {
  const int count = record.TotalScores;
  // No scores, or a count typed in below zero: nothing to average, and the count is kept.
  if (count <= 0) {
    record.Handicap = 0;
    return;
  }
  const int used = count > RoundCount ? RoundCount : count;
  for (int i = 1; i <= used; ++i) {
    lists.DiffList[i] = Wrap16(lists.ScoreList[i] - lists.RatingList[i]);
  }
  if (count > 10) SortDifferentials(lists.DiffList, used);

  const int counted = count > 10 ? 10 : count;
  int16_t sum = 0;
  for (int i = 1; i <= counted; ++i) sum = Wrap16(sum + lists.DiffList[i]);

  const int16_t average = RoundToInteger(static_cast<double>(sum) / counted);
  record.Handicap = RoundToInteger(average * 0.96);
  record.TotalScores = static_cast<int16_t>(used);
}
