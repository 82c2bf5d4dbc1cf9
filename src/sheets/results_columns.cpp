/*
 * Turns a header's text into the column a posting reads. The names results sheets use are tried
 * first. Only a header that matches none of them goes to the roster import's names through
 * MeaningOfColumn, so these lists win where both know a name.
 */
#include "sheets/results_columns.h"

#include <string_view>

#include "sheets/column_names.h"

namespace {

using Kind = ResultsColumn::Kind;

constexpr std::string_view PlayerNames[] = {"player", "golfer", "member", "competitor"};
constexpr std::string_view ScoreNames[] = {"score", "gross", "grossscore", "strokes"};
constexpr std::string_view UnusedNames[] = {
    "pos", "position", "hcp",        "handicap", "playinghandicap", "ph",   "nett",
    "net", "points",   "stableford", "memberno", "email",           "phone"};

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
    // Round 0 becomes 1 because a score is stored at Round - 1 and would otherwise have no slot. A
    // rating keeps its 0, which stands for every round.
    if (round >= 0) return {Kind::Score, round == 0 ? 1 : round};
  }
  const ColumnMeaning meaning = MeaningOfColumn(name);
  if (meaning.What == ColumnMeaning::Kind::Rating) return {Kind::Rating, meaning.Round};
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
    // The other roster fields are known names, so they come back as Unused, not Unknown.
    default:
      return {Kind::Unused, 0};
  }
}
