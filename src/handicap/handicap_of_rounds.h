#pragma once

#include <array>
#include <cstdint>

#include "records/golfer_record.h"

// What golf's handicap calculation makes of a golfer's rounds and count of scores.
struct HandicapRounds {
  int16_t Handicap = 0;
  // The count as the record then stores it: above 20 as 20, otherwise as it was.
  int16_t StoredCount = 0;
  // Rounds 1 to Held are the ones taken (the count, at most 20; none for a count of 0 or below).
  int Held = 0;
  std::array<int16_t, RoundCount> Differential{};  // of rounds 1 to Held: score - course rating
  // Positions 0 to Held - 1 of the rounds in the order the calculation takes them: as held for a
  // count of 10 or fewer, otherwise by differential, and of equal ones the more recent first.
  std::array<int8_t, RoundCount> Order{};
  std::array<bool, RoundCount> Counted{};  // the rounds whose differentials are averaged
};

// rounds[0] is the most recent round. Of the most recent min(count, 20) rounds the ten lowest
// differentials are averaged (all of them for ten or fewer), rounded, times 0.96 and rounded
// again, halves to the even integer. Differentials and their sum wrap as 16-bit values. A count
// of 0 or below gives handicap 0 and is stored unchanged.
HandicapRounds HandicapOfRounds(const std::array<Round, RoundCount>& rounds, int16_t count);
