/*
 * Plans, over records in memory, the undoing of a posting, alone or with a corrected sheet posted
 * in its place. TakeBack first checks each golfer's present record against the one the posting
 * left, and restores the earlier records only if all of them match. ReplacePosting builds on it:
 * it posts the new sheet on the restored records, then merges both sheets' golfers into one list
 * for the log. The helpers above them word the changes, turning code page 437 keys into UTF-8 for
 * the lines shown.
 */
#include "posting/take_back.h"

#include <map>

#include "records/program_files.h"
#include "text/cp437.h"

namespace {

std::string Pair(const Round& round) {
  return "(" + std::to_string(round.Score) + ", " + std::to_string(round.CourseRating) + ")";
}

std::string RoundsText(const std::vector<LoggedRound>& rounds, bool dates = true) {
  std::string out;
  for (const LoggedRound& round : rounds) {
    if (!out.empty()) out += ", ";
    out += Pair(round.Pair);
    if (dates && !round.Date.empty()) out += " of " + round.Date;
  }
  return out;
}

// A replacement's rounds of one golfer, old → new, their dates said where they differ.
std::string RoundsReplaced(const std::vector<LoggedRound>& old,
                           const std::vector<LoggedRound>& now) {
  auto dates = [](const std::vector<LoggedRound>& rounds) {
    std::vector<std::string> out;
    for (const LoggedRound& round : rounds) out.push_back(round.Date);
    return out;
  };
  // The lists of dates are compared in order and length, so a golfer with rounds on one side only
  // counts as differing and has the dates shown.
  const bool sameDates = dates(old) == dates(now);
  auto side = [&](const std::vector<LoggedRound>& rounds) {
    return rounds.empty() ? std::string("no round") : RoundsText(rounds, !sameDates);
  };
  return side(old) + " → " + side(now);
}

std::string Listed(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t k = 0; k < parts.size(); ++k) {
    // The last part is joined by "and": three parts give "rounds, handicap and date", a single one
    // stands alone.
    if (k > 0) out += k + 1 == parts.size() ? " and " : ", ";
    out += parts[k];
  }
  return out;
}

// What differs between the record the posting left and the one there now.
std::string Differences(const GolferRecord& left, const GolferRecord& now) {
  std::vector<std::string> parts;
  if (left.Rounds != now.Rounds) parts.push_back("rounds");
  if (left.TotalScores != now.TotalScores) parts.push_back("scores to date");
  if (left.Handicap != now.Handicap) parts.push_back("handicap");
  if (left.Date != now.Date) parts.push_back("date");
  if (left.LastName != now.LastName || left.FirstName != now.FirstName) parts.push_back("name");
  if (left.Mark != now.Mark) parts.push_back("mark for deletion");
  if (left.Reserved != now.Reserved) parts.push_back("unused bytes");
  if (left.KeyName != now.KeyName) parts.push_back("key name");
  // ChangedText tells a changed record from a missing or repeated one by this "its " at the start,
  // so the two must be altered together.
  return "its " + Listed(parts);
}

// "scores to date 7 → 6; handicap 33 → 33" for a take-back (the round's date is said before it);
// a replacement says the count only where it changes, and the date where it changes.
std::string Counts(const GolferRecord& from, const GolferRecord& to, bool takeBack = true) {
  std::string out;
  if (takeBack || from.TotalScores != to.TotalScores) {
    out = "scores to date " + std::to_string(from.TotalScores) + " → " +
          std::to_string(to.TotalScores) + "; ";
  }
  out += "handicap " + std::to_string(from.Handicap) + " → " + std::to_string(to.Handicap);
  if (!takeBack && from.Date != to.Date) {
    auto shown = [](const std::string& date) {
      // The length 2 is needed: built from the literal alone, the string would end at its NUL, and
      // a date field of zero bytes would not count as none.
      const bool none = date.find_first_not_of(std::string(" \0", 2)) == std::string::npos;
      return none ? std::string("(none)") : Cp437ToUtf8(TrimTrailingBlanks(date));
    };
    out += "; date " + shown(from.Date) + " → " + shown(to.Date);
  }
  return out;
}

bool Touches(const PostingLine& line, const std::string& key) {
  for (const LoggedGolfer& golfer : line.Golfers) {
    if (KeyOf(golfer.Now) == key) return true;
  }
  // Lines with OldGolfers hold golfers as text, the key followed by " (". Matching up to the
  // bracket keeps EVANS ANN from being found in "EVANS ANNE (".
  const std::string utf8 = Cp437ToUtf8(key) + " (";
  for (const std::string& golfer : line.OldGolfers) {
    if (golfer.compare(0, utf8.size(), utf8) == 0) return true;
  }
  return false;
}

std::string LaterPosting(const std::vector<PostingLine>& later, const std::string& key) {
  // Walked from the back, so of several postings that touched the golfer the last in the list is
  // named.
  for (auto it = later.rbegin(); it != later.rend(); ++it) {
    if (Touches(*it, key)) {
      return it->Day + " at " + it->Time + " (as \"" + it->FileName + "\")";
    }
  }
  return "";
}

// Where each key stands in the records.
std::map<std::string, std::vector<size_t>> KeyPlaces(const std::vector<GolferRecord>& records) {
  std::map<std::string, std::vector<size_t>> places;
  for (size_t i = 0; i < records.size(); ++i) places[KeyOf(records[i])].push_back(i);
  return places;
}

}  // namespace

TakeBackPlan TakeBack(std::vector<GolferRecord> records, const std::vector<LoggedGolfer>& posting,
                      const std::vector<PostingLine>& later) {
  // Works in two passes. The first only reads records and collects either a place to restore or a
  // reason against it; the second writes, and only when no golfer gave a reason. One mismatch
  // therefore leaves all records as given, while the first pass still runs to the end so that each
  // changed golfer is reported.
  TakeBackPlan plan;
  const auto places = KeyPlaces(records);
  std::vector<std::pair<size_t, const LoggedGolfer*>> restore;
  for (const LoggedGolfer& golfer : posting) {
    const std::string key = KeyOf(golfer.Now);
    auto found = places.find(key);
    ChangedGolfer changed{key, "", LaterPosting(later, key)};
    if (found == places.end()) {
      changed.What = std::string("not in ") + DataFileName + " now";
    } else if (found->second.size() > 1) {
      // With the key held more than once, nothing tells which record the posting changed, so none
      // is picked.
      changed.What = std::string("held ") + std::to_string(found->second.size()) + " times in " +
                     DataFileName + " now";
    } else if (!(records[found->second.front()] == golfer.Now)) {
      // The whole record is compared, not just the rounds, since restoring Was would overwrite a
      // later change to any field.
      changed.What = Differences(golfer.Now, records[found->second.front()]);
    } else {
      restore.emplace_back(found->second.front(), &golfer);
      continue;
    }
    plan.Changed.push_back(changed);
  }
  if (plan.Changed.empty()) {
    for (auto [index, golfer] : restore) {
      // Written at the index found in the first pass; nothing is inserted or removed, so those
      // indexes hold and the file keeps its order.
      records[index] = golfer->Was;
      // A replacement's golfer whose round the corrected sheet left out is as before already.
      if (golfer->Was == golfer->Now) continue;
      plan.Rounds += int(golfer->Added.size());
      std::string line = Cp437ToUtf8(KeyOf(golfer->Now)) + ": ";
      if (!golfer->Added.empty()) {
        line += (golfer->Added.size() == 1 ? "round " : "rounds ") + RoundsText(golfer->Added) +
                " taken off; ";
      }
      plan.Lines.push_back(line + Counts(golfer->Now, golfer->Was));
    }
  }
  plan.Records = std::move(records);
  return plan;
}

std::vector<LoggedGolfer> LoggedGolfers(const ScorePosting& posting) {
  std::vector<LoggedGolfer> golfers;
  for (const PostedGolfer& golfer : posting.Golfers) {
    std::vector<LoggedRound> rounds;
    for (size_t k = 0; k < golfer.Added.size(); ++k) {
      // Added and Dates run side by side: Dates needs an entry for each round in Added.
      rounds.push_back({golfer.Added[k], golfer.Dates[k]});
    }
    golfers.push_back({golfer.Before, golfer.After, std::move(rounds)});
  }
  return golfers;
}

ReplacementPlan ReplacePosting(std::vector<GolferRecord> records,
                               const std::vector<LoggedGolfer>& old, const ScoreSheet& sheet,
                               const std::vector<PostingLine>& later) {
  ReplacementPlan plan;
  plan.Back = TakeBack(std::move(records), old, later);
  // On refusal Posting, Golfers and Lines stay empty, so Back.Changed has to be looked at before
  // they are used.
  if (!plan.Back.Changed.empty()) return plan;
  // Posted on the restored records, so the old sheet's rounds do not count towards the new
  // results, and each Was below is the record from before the old posting.
  plan.Posting = PostScores(plan.Back.Records, sheet);
  std::map<std::string, const LoggedGolfer*> oldByKey;
  for (const LoggedGolfer& golfer : old) oldByKey[KeyOf(golfer.Now)] = &golfer;
  // What the new sheet does to each golfer, from the record before OLD.
  for (LoggedGolfer golfer : LoggedGolfers(plan.Posting)) {
    const std::string key = KeyOf(golfer.Now);
    auto was = oldByKey.find(key);
    std::vector<LoggedRound> before;
    // The line shown starts from what the old posting left, but the log entry keeps the record
    // before it. If the handicap was 34, the old sheet made it 33 and the new one makes it 32, the
    // line says 33 → 32 while Was holds 34.
    GolferRecord shownFrom = golfer.Was;
    if (was != oldByKey.end()) {
      before = was->second->Added;
      shownFrom = was->second->Now;
      // What stays in the map after this loop is the old sheet's golfers that the new one leaves
      // out, which the next loop relies on.
      oldByKey.erase(was);
    }
    plan.Lines.push_back(Cp437ToUtf8(key) + ": " + RoundsReplaced(before, golfer.Added) + "; " +
                         Counts(shownFrom, golfer.Now, false));
    plan.Golfers.push_back(std::move(golfer));
  }
  // OLD's golfers the new sheet leaves out: only taken back.
  for (const LoggedGolfer& golfer : old) {
    // A replacement's own golfer of that kind changed nothing, and has nothing to say.
    if (oldByKey.count(KeyOf(golfer.Now)) == 0 || golfer.Was == golfer.Now) continue;
    // The empty list makes the new side read "no round".
    plan.Lines.push_back(Cp437ToUtf8(KeyOf(golfer.Now)) + ": " + RoundsReplaced(golfer.Added, {}) +
                         "; " + Counts(golfer.Now, golfer.Was, false));
    // Logged with Was and Now alike and no rounds: a later take-back of this replacement still
    // checks that the golfer's record is unchanged, but has nothing to restore or count.
    plan.Golfers.push_back({golfer.Was, golfer.Was, {}});
  }
  return plan;
}

std::string ChangedText(const ChangedGolfer& golfer) {
  std::string text = Cp437ToUtf8(golfer.Key);
  // "its ..." goes in brackets after "has changed"; the other reasons follow "is", as in "EVANS
  // ANNE is held 2 times in ...".
  if (golfer.What.starts_with("its ")) {
    text += " has changed since that posting (" + golfer.What + ")";
  } else {
    text += " is " + golfer.What;
  }
  if (!golfer.Later.empty()) text += "; posted to again on " + golfer.Later;
  return text;
}
