#pragma once

#include <string>

#include "handicap/handicap_of_rounds.h"

// A small inline SVG of the differentials of the rounds held, oldest at the left: the counted
// ones as filled dots, the others as rings, so that print in black and white tells them apart.
// Its accessible name, a <title> with the given id, says the same in words. Empty for a golfer
// with no rounds.
std::string RoundsChart(const HandicapRounds& rounds, const std::string& id);

// The chart in words: the differentials oldest first, each counted one marked as such.
std::string RoundsInWords(const HandicapRounds& rounds);
