#pragma once

#include <string>

#include "handicap/handicap_of_rounds.h"

// The differentials a chart spans, from its foot to its top. Each golfer's chart has its own, so
// that rounds a few strokes apart stand visibly apart even on paper; the chart is labelled with
// it.
struct ChartScale {
  int Low = 0;
  int High = 0;
};

// The span of the rounds held, widened to at least MinimumSpan strokes around their middle so
// that a steady golfer's rounds do not look wild. The golfer has at least one round.
constexpr int MinimumSpan = 6;
ChartScale ScaleOf(const HandicapRounds& rounds);

// A small inline SVG of the differentials of the rounds held, oldest at the left, on their
// own scale (ScaleOf): the counted ones as filled dots, the others as hollow squares, so that print
// in black and white tells them apart. The marks of each kind are one path, the line through them a
// polyline, so a chart is a few elements however many rounds it holds. Its accessible name, a
// <title> with the given id, says the same in words. Empty for a golfer with no rounds.
std::string RoundsChart(const HandicapRounds& rounds, const std::string& id);

// A mark of the chart's kind ("c" counted, "u" not) on its own, for the legend.
std::string LegendDot(const char* kind);

// The chart in words: the differentials oldest first, each counted one marked as such.
std::string RoundsInWords(const HandicapRounds& rounds);
