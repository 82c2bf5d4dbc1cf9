/*
 * Puts golfer records into words: one record as a summary, or two as a list of what differs. Text
 * is shown without its trailing blanks and turned from code page 437 to UTF-8. Both forms count
 * rounds through RoundsHeld, so their numbers agree.
 */
#include "roster/golfer_changes.h"

#include "text/cp437.h"
#include "text/text_rules.h"

namespace {

std::string Shown(const std::string& field) {
  return "\"" + Cp437ToUtf8(TrimTrailingBlanks(field)) + "\"";
}

}  // namespace

int RoundsHeld(const GolferRecord& record) {
  int held = 0;
  for (int k = 1; k <= RoundCount; ++k) {
    const Round& round = record.Rounds[size_t(k - 1)];
    // An empty round below a filled one still counts: with rounds 1 and 3 filled and round 2 at 0
    // and 0, held ends at 3.
    if (round.Score != 0 || round.CourseRating != 0) held = k;
  }
  return held;
}

std::string StoredSummary(const GolferRecord& record) {
  const std::string date = Cp437ToUtf8(TrimTrailingBlanks(record.Date));
  return Counted(RoundsHeld(record), "round", "rounds") + ", " +
         Counted(record.TotalScores, "score", "scores") + " to date, handicap " +
         std::to_string(record.Handicap) + ", " + (date.empty() ? "no date" : "date " + date) +
         (record.Mark == '*' ? ", marked for deletion" : "");
}

std::string Changes(const GolferRecord& before, const GolferRecord& after) {
  std::string out;
  auto add = [&out](const std::string& change) { out += (out.empty() ? "" : ", ") + change; };
  auto text = [&](const char* name, const std::string& old, const std::string& now) {
    // Fields that differ only in trailing blanks are not reported as a change.
    if (TrimTrailingBlanks(old) != TrimTrailingBlanks(now))
      add(std::string(name) + " " + Shown(old) + " → " + Shown(now));
  };
  text("key name", before.KeyName, after.KeyName);
  text("date", before.Date, after.Date);
  text("last name", before.LastName, after.LastName);
  text("first name", before.FirstName, after.FirstName);
  // Only '*' counts as a mark, so going from one other byte to another says nothing.
  if ((before.Mark == '*') != (after.Mark == '*'))
    add(after.Mark == '*' ? "marked for deletion" : "mark for deletion taken away");
  if (before.TotalScores != after.TotalScores) {
    add("scores to date " + std::to_string(before.TotalScores) + " → " +
        std::to_string(after.TotalScores));
  }
  if (before.Handicap != after.Handicap) {
    add("handicap " + std::to_string(before.Handicap) + " → " + std::to_string(after.Handicap));
  }
  const int had = RoundsHeld(before);
  const int has = RoundsHeld(after);
  // The rounds themselves are compared, not the counts: 12 rounds changed for 12 others still say
  // "12 rounds replaced by the input's 12".
  if (before.Rounds != after.Rounds) {
    add(has == 0
            ? Counted(had, "round", "rounds") + " dropped"
            : Counted(had, "round", "rounds") + " replaced by the input's " + std::to_string(has));
  }
  if (before.Reserved != after.Reserved) add("reserved bytes as the input gives them");
  return out;
}
