#include "export/board_chart.h"

#include <algorithm>

namespace {

// The drawing, in the chart's own units: one place a round for the most a record holds, so that
// every chart on the page has the same scale across as well as up.
constexpr int Step = 11;
constexpr int Width = Step * RoundCount;
constexpr int Height = 32;
constexpr int Top = 5;
constexpr int Bottom = 27;

// Marks a path may hold any number of. A counted round is a dot: a line of no length, which the
// stylesheet strokes with round ends; the others are hollow squares. Both print as plain strokes,
// where arcs made a thousand charts print several times slower.
std::string MarkAt(bool counted, int x, int y) {
  if (counted) return "M" + std::to_string(x) + "," + std::to_string(y) + "h0";
  return "M" + std::to_string(x - 3) + "," + std::to_string(y - 3) + "h6v6h-6z";
}

}  // namespace

ChartScale ScaleOf(const HandicapRounds& rounds) {
  ChartScale scale{rounds.Differential[0], rounds.Differential[0]};
  for (int k = 1; k < rounds.Held; ++k) {
    scale.Low = std::min<int>(scale.Low, rounds.Differential[k]);
    scale.High = std::max<int>(scale.High, rounds.Differential[k]);
  }
  const long long shortBy = MinimumSpan - (static_cast<long long>(scale.High) - scale.Low);
  if (shortBy > 0) {
    // Differentials are stored as 16-bit numbers, so the widened ends fit an int.
    scale.Low = static_cast<int>(scale.Low - shortBy / 2);
    scale.High = scale.Low + MinimumSpan;
  }
  return scale;
}

std::string RoundsInWords(const HandicapRounds& rounds) {
  int counted = 0;
  for (int k = 0; k < rounds.Held; ++k) counted += rounds.Counted[k] ? 1 : 0;
  std::string words = "Score differentials of " + std::to_string(rounds.Held) +
                      (rounds.Held == 1 ? " round" : " rounds") + ", oldest first: ";
  for (int k = rounds.Held - 1; k >= 0; --k) {
    words += std::to_string(rounds.Differential[k]);
    if (rounds.Counted[k]) words += " counted";
    words += k == 0 ? ". " : ", ";
  }
  if (counted == rounds.Held) {
    // Looked up, not chosen between: a literal the compiler builds from immediates shows in
    // the binary cut short ("Both couL"), which lintian takes for a misspelling.
    static const char* const Few[] = {"", "It counts", "Both count"};
    words += rounds.Held < 3 ? Few[rounds.Held] : "All " + std::to_string(counted) + " count";
  } else {
    words += "The " + std::to_string(counted) + " lowest count";
  }
  return words + " towards the handicap.";
}

std::string RoundsChart(const HandicapRounds& rounds, const std::string& id) {
  if (rounds.Held == 0) return "";
  const ChartScale scale = ScaleOf(rounds);
  const long long low = scale.Low;
  const long long span = static_cast<long long>(scale.High) - low;
  auto y = [&](int d) {
    if (span <= 0) return (Top + Bottom) / 2;
    return Bottom - static_cast<int>(((d - low) * (Bottom - Top) + span / 2) / span);
  };
  auto x = [&](int k) { return Step / 2 + Step * (rounds.Held - 1 - k); };

  // Its size is the stylesheet's (svg.chart), which keeps a thousand charts a little smaller.
  std::string svg = "<svg class=\"chart\" viewBox=\"0 0 " + std::to_string(Width) + " " +
                    std::to_string(Height) + "\" role=\"img\" aria-labelledby=\"" + id +
                    "\"><title id=\"" + id + "\">" + RoundsInWords(rounds) + "</title>";
  if (rounds.Held > 1) {
    svg += "<polyline points=\"";
    for (int k = rounds.Held - 1; k >= 0; --k) {
      svg += std::to_string(x(k)) + "," + std::to_string(y(rounds.Differential[k]));
      svg += k == 0 ? "\"/>" : " ";
    }
  }
  // Each kind one path, over the line; a kind without rounds has no path.
  for (bool counted : {true, false}) {
    std::string d;
    for (int k = rounds.Held - 1; k >= 0; --k) {
      if (rounds.Counted[k] == counted) d += MarkAt(counted, x(k), y(rounds.Differential[k]));
    }
    if (!d.empty())
      svg += std::string("<path class=\"") + (counted ? "c" : "u") + "\" d=\"" + d + "\"/>";
  }
  return svg + "</svg>";
}

std::string LegendDot(const char* kind) {
  return std::string(
             "<svg class=\"dot\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\" "
             "aria-hidden=\"true\"><path class=\"") +
         kind + "\" d=\"" + MarkAt(kind[0] == 'c', 5, 5) + "\"/></svg>";
}
