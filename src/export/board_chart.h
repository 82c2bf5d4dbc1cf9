#pragma once

#include <string>

#include "handicap/handicap_of_rounds.h"

// The differentials one scale spans: every chart of a page shares it, so that the rows can be
// compared by eye, and the page labels it once.
struct ChartScale {
  int Low = 0;
  int High = 0;
  bool Any = false;  // any round taken in yet
};

// Widened to take in the rounds held.
void TakeIn(ChartScale& scale, const HandicapRounds& rounds);

// A small inline SVG of the differentials of the rounds held, oldest at the left, on the page's
// scale: the counted ones as filled dots, the others as hollow squares, so that print in black
// and white tells them apart. The marks of each kind are one path, the line through them a
// polyline, so a chart is a few elements however many rounds it holds. Its accessible name, a
// <title> with the given id, says the same in words. Empty for a golfer with no rounds.
std::string RoundsChart(const HandicapRounds& rounds, const ChartScale& scale,
                        const std::string& id);

// A mark of the chart's kind ("c" counted, "u" not) on its own, for the legend.
std::string LegendDot(const char* kind);

// The chart in words: the differentials oldest first, each counted one marked as such.
std::string RoundsInWords(const HandicapRounds& rounds);
