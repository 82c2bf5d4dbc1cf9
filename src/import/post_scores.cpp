/*
 * Adds the rounds of a sheet to golfers' records in memory and words the result. PostScores works
 * on a copy of the records, finds the golfer of each accepted row by key name and adds the round
 * there, while the records passed in keep the values from before. A row that matches no record, or
 * several, becomes a refusal and the other rows go on, so a caller must look at Refusals before it
 * stores Records. PostedRounds and PostingLineFor turn a PostedGolfer into text.
 */
#include "import/post_scores.h"

#include <map>

#include "handicap/score_history.h"
#include "import/nearest_keys.h"
#include "records/program_files.h"
#include "text/cp437.h"
#include "text/text_rules.h"

namespace {

std::string Quoted(const std::string& cp437) {
  return "\"" + Cp437ToUtf8(cp437) + "\"";
}

std::string NotInFile(const std::string& key, const std::vector<std::string>& keys) {
  std::string message = Quoted(key) + " is not in " + DataFileName;
  const std::vector<std::string> near = NearestKeys(key, keys, 3);
  if (near.empty()) return message;
  message += near.size() == 1 ? "; the nearest key name is " : "; the nearest key names are ";
  for (size_t k = 0; k < near.size(); ++k) {
    // The last name is joined with " and ", those between with a comma: "A", "B" and "C".
    if (k > 0) message += k + 1 == near.size() ? " and " : ", ";
    message += Quoted(near[k]);
  }
  return message;
}

std::string Pair(const Round& round) {
  return "(" + std::to_string(round.Score) + ", " + std::to_string(round.CourseRating) + ")";
}

std::string Rounds(const std::vector<Round>& rounds, const char* between) {
  std::string out;
  for (const Round& round : rounds) out += (out.empty() ? "" : between) + Pair(round);
  return out;
}

}  // namespace

ScorePosting PostScores(const std::vector<GolferRecord>& records, const ScoreSheet& sheet) {
  ScorePosting posting;
  posting.Records = records;
  // A key name can stand in several records, so the indexes of all of them are kept; a row is
  // posted only when its key has exactly one.
  std::map<std::string, std::vector<size_t>> byKey;
  std::vector<std::string> keys;
  for (size_t i = 0; i < records.size(); ++i) {
    keys.push_back(TrimTrailingBlanks(records[i].KeyName));
    byKey[keys.back()].push_back(i);
  }
  std::map<size_t, size_t> golferOf;  // record index -> position in Golfers
  for (const ScoreRow& row : sheet.Rows) {
    if (row.Refused) continue;
    auto found = byKey.find(row.Key);
    if (found == byKey.end()) {
      posting.Refusals.push_back({sheet.Name, row.Line, "", NotInFile(row.Key, keys)});
      continue;
    }
    if (found->second.size() > 1) {
      posting.Refusals.push_back(
          {sheet.Name, row.Line, "",
           std::string(DataFileName) + " holds " + Quoted(row.Key) + " " +
               std::to_string(found->second.size()) +
               " times, so golf-import cannot tell which golfer is meant (golf-export --check "
               "shows it)"});
      continue;
    }
    const size_t index = found->second.front();
    // The position is the size of Golfers before the push below: with two golfers there, a new one
    // gets 2, and later rows for the same record find 2 again instead of adding a second entry.
    auto [at, first] = golferOf.emplace(index, posting.Golfers.size());
    if (first) {
      PostedGolfer golfer;
      golfer.Key = row.Key;
      golfer.Line = row.Line;
      golfer.Before = records[index];
      posting.Golfers.push_back(golfer);
    }
    PostedGolfer& golfer = posting.Golfers[at->second];
    GolferRecord& record = posting.Records[index];
    AddRound(record, row.Posted);
    // A row without a date leaves the record's date alone; of several dated rows for one golfer,
    // the last one stays.
    if (row.Date) record.Date = FitField(*row.Date, DateWidth);
    golfer.Added.push_back(row.Posted);
    golfer.After = record;
    ++posting.Rounds;
  }
  return posting;
}

std::string PostedRounds(const PostedGolfer& golfer) {
  return Cp437ToUtf8(golfer.Key) + " " + Rounds(golfer.Added, " ");
}

std::string PostingLineFor(const PostedGolfer& golfer, bool dryRun) {
  const GolferRecord& before = golfer.Before;
  const GolferRecord& after = golfer.After;
  std::string line = Cp437ToUtf8(golfer.Key) + ": " + (dryRun ? "would add " : "added ") +
                     Rounds(golfer.Added, ", ") + ": scores to date " +
                     std::to_string(before.TotalScores) + " → " +
                     std::to_string(after.TotalScores) + ", handicap " +
                     std::to_string(before.Handicap) + " → " + std::to_string(after.Handicap);
  // The stored fields are compared as they are; blanks are trimmed only for display, and a blank
  // earlier date shows as (none).
  if (before.Date != after.Date) {
    const std::string was = Cp437ToUtf8(TrimTrailingBlanks(before.Date));
    line += ", date " + (was.empty() ? std::string("(none)") : was) + " → " +
            Cp437ToUtf8(TrimTrailingBlanks(after.Date));
  }
  return line;
}
