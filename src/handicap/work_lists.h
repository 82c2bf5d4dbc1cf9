#pragma once

#include <array>
#include <cstdint>

// The working lists of the score screens: position k (1-based) holds pair k of the record
// worked on. Positions 1 to 20 are used; index 0 is never used.
struct WorkLists {
  std::array<int16_t, 31> ScoreList{};
  std::array<int16_t, 31> RatingList{};
  std::array<int16_t, 21> DiffList{};
};
