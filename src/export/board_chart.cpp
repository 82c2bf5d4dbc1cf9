#include "export/board_chart.h"

#include <algorithm>

namespace {

// The drawing, in the chart's own units: a column of labels at the left, then one place a round
// for the most a record holds, so that every chart on the page has the same scale across.
constexpr int LabelWidth = 24;
constexpr int Step = 11;
constexpr int Width = LabelWidth + Step * RoundCount;
constexpr int Height = 40;
constexpr int Top = 6;
constexpr int Bottom = 34;

}  // namespace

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
  int low = rounds.Differential[0];
  int high = low;
  for (int k = 0; k < rounds.Held; ++k) {
    low = std::min<int>(low, rounds.Differential[k]);
    high = std::max<int>(high, rounds.Differential[k]);
  }
  auto y = [&](int d) {
    if (high == low) return (Top + Bottom) / 2;
    return Bottom -
           static_cast<int>((static_cast<long long>(d - low) * (Bottom - Top) + (high - low) / 2) /
                            (high - low));
  };
  auto x = [&](int k) { return LabelWidth + Step / 2 + Step * (rounds.Held - 1 - k); };

  // Its size is the stylesheet's (svg.chart), which keeps a thousand charts a little smaller.
  std::string svg = "<svg class=\"chart\" viewBox=\"0 0 " + std::to_string(Width) + " " +
                    std::to_string(Height) + "\" role=\"img\" aria-labelledby=\"" + id +
                    "\"><title id=\"" + id + "\">" + RoundsInWords(rounds) + "</title>";
  // The highest and the lowest differential beside the scale, the highest at the top.
  svg += "<text x=\"" + std::to_string(LabelWidth - 4) + "\" y=\"" + std::to_string(Top + 3) +
         "\">" + std::to_string(high) + "</text>";
  if (high != low) {
    svg += "<text x=\"" + std::to_string(LabelWidth - 4) + "\" y=\"" + std::to_string(Bottom + 3) +
           "\">" + std::to_string(low) + "</text>";
  }
  if (rounds.Held > 1) {
    svg += "<polyline points=\"";
    for (int k = rounds.Held - 1; k >= 0; --k) {
      svg += std::to_string(x(k)) + "," + std::to_string(y(rounds.Differential[k]));
      svg += k == 0 ? "\"/>" : " ";
    }
  }
  for (int k = rounds.Held - 1; k >= 0; --k) {
    svg += std::string("<circle class=\"") + (rounds.Counted[k] ? "c" : "u") + "\" cx=\"" +
           std::to_string(x(k)) + "\" cy=\"" + std::to_string(y(rounds.Differential[k])) +
           "\" r=\"3.5\"/>";
  }
  return svg + "</svg>";
}
