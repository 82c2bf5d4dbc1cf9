#include "sheets/results_columns.h"

#include <string_view>

#include "sheets/column_names.h"

namespace {

using Kind = ResultsColumn::Kind;

constexpr std::string_view PlayerNames[] = {"player", "golfer", "member", "competitor"};
constexpr std::string_view ScoreNames[] = {"score", "gross", "grossscore", "strokes"};
constexpr std::string_view RatingNames[] = {"courserating", "rating", "cr"};
constexpr std::string_view UnusedNames[] = {
    "pos", "position", "hcp",        "handicap", "playinghandicap", "ph",   "nett",
    "net", "points",   "stableford", "memberno", "email",           "phone"};

// The round number after a name: "score12" gives 12; 0 for the bare name; -1 when what follows
// is not a number of at most four digits.
int RoundAfter(std::string_view name, std::string_view prefix) {
  if (name.substr(0, prefix.size()) != prefix) return -1;
  std::string_view digits = name.substr(prefix.size());
  if (digits.size() > 4) return -1;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

ResultsColumn ResultsColumnOf(const std::string& name) {
  const std::string canonical = CanonicalName(name);
  for (std::string_view player : PlayerNames) {
    if (canonical == player) return {Kind::Name, 0};
  }
  for (std::string_view unused : UnusedNames) {
    if (canonical == unused) return {Kind::Unused, 0};
  }
  for (std::string_view prefix : ScoreNames) {
    const int round = RoundAfter(canonical, prefix);
    if (round >= 0) return {Kind::Score, round == 0 ? 1 : round};
  }
  for (std::string_view prefix : RatingNames) {
    const int round = RoundAfter(canonical, prefix);
    if (round >= 0) return {Kind::Rating, round};
  }
  const ColumnMeaning meaning = MeaningOfColumn(name);
  if (meaning.What != ColumnMeaning::Kind::Field) return {};
  switch (meaning.Field) {
    case GolferField::KeyName:
      return {Kind::KeyName, 0};
    case GolferField::LastName:
      return {Kind::LastName, 0};
    case GolferField::FirstName:
      return {Kind::FirstName, 0};
    case GolferField::Name:
      return {Kind::Name, 0};
    case GolferField::Date:
    case GolferField::DateIso:
      return {Kind::Date, 0};
    default:
      return {Kind::Unused, 0};
  }
}
