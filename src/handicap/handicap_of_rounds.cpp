#include "handicap/handicap_of_rounds.h"

#include "text/number_format.h"

namespace {

// Differentials and their sum are 16-bit values that wrap rather than overflow.
int16_t Wrap16(int value) {
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// The positions in order of differential, equal ones kept in their order (a stable sort, as the
// calculation's exchange of strictly greater neighbours is): which rounds count among equal
// differentials follows from that. An insertion sort: at most twenty positions.
void SortByDifferential(HandicapRounds& rounds) {
  for (int i = 1; i < rounds.Held; ++i) {
    const int8_t position = rounds.Order[i];
    const int16_t differential = rounds.Differential[position];
    int j = i;
    for (; j > 0 && rounds.Differential[rounds.Order[j - 1]] > differential; --j)
      rounds.Order[j] = rounds.Order[j - 1];
    rounds.Order[j] = position;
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
