#include "handicap/handicap_of_rounds.h"

#include <utility>

#include "text/number_format.h"

namespace {

// Differentials and their sum are 16-bit values that wrap rather than overflow.
int16_t Wrap16(int value) {
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// Bubble sort of the positions by differential that stops each pass at the last exchange of the
// pass before. It exchanges only strictly greater neighbours, so equal differentials keep their
// order: which rounds count among equal ones follows from that.
void SortByDifferential(HandicapRounds& rounds) {
  int bound = rounds.Held;
  while (true) {
    int lastSwap = 0;
    for (int i = 0; i < bound - 1; ++i) {
      if (rounds.Differential[rounds.Order[i]] > rounds.Differential[rounds.Order[i + 1]]) {
        std::swap(rounds.Order[i], rounds.Order[i + 1]);
        lastSwap = i + 1;
      }
    }
    if (lastSwap == 0) return;
    bound = lastSwap;
  }
}

}  // namespace

HandicapRounds HandicapOfRounds(const std::array<Round, RoundCount>& rounds, int16_t count) {
  HandicapRounds result;
  result.StoredCount = count;
  // No scores, or a count typed in below zero: nothing to average, and the count is kept.
  if (count <= 0) return result;

  result.Held = count > RoundCount ? RoundCount : count;
  result.StoredCount = static_cast<int16_t>(result.Held);
  for (int k = 0; k < result.Held; ++k) {
    result.Differential[k] = Wrap16(rounds[k].Score - rounds[k].CourseRating);
    result.Order[k] = static_cast<int8_t>(k);
  }
  if (count > 10) SortByDifferential(result);

  const int counted = count > 10 ? 10 : count;
  int16_t sum = 0;
  for (int i = 0; i < counted; ++i) {
    result.Counted[result.Order[i]] = true;
    sum = Wrap16(sum + result.Differential[result.Order[i]]);
  }
  const int16_t average = RoundToInteger(static_cast<double>(sum) / counted);
  result.Handicap = RoundToInteger(average * 0.96);
  return result;
}
