#include "posting/post_scores.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>

#include "handicap/score_history.h"
#include "records/program_files.h"
#include "sheets/golfer_fields.h"
#include "sheets/nearest_keys.h"
#include "sheets/repeated_findings.h"
#include "text/calendar_date.h"
#include "text/cp437.h"
#include "text/text_rules.h"

namespace {

std::string Quoted(const std::string& cp437) {
  return "\"" + Cp437ToUtf8(cp437) + "\"";
}

// "\"A\", \"B\" and \"C\"".
std::string KeyList(const std::vector<std::string>& keys) {
  std::string list;
  for (size_t k = 0; k < keys.size(); ++k) {
    if (k > 0) list += k + 1 == keys.size() ? " and " : ", ";
    list += Quoted(keys[k]);
  }
  return list;
}

std::string NotInFile(const ScoreRow& row, const std::vector<std::string>& keys) {
  if (row.OtherKeys.empty()) {
    std::string message = Quoted(row.Key) + " is not in " + DataFileName;
    const std::vector<std::string> near = ClosestKeys(row.Key, keys, 3);
    if (near.empty()) return message;
    message += near.size() == 1 ? "; the nearest key name is " : "; the nearest key names are ";
    return message + KeyList(near);
  }
  // A name of several keys: the keys nearest any of them, those of the roster import's first.
  std::string message =
      "\"" + row.Given + "\" is not in " + DataFileName + " by any key its name makes";
  std::vector<std::string> near;
  std::vector<std::string> splits{row.Key};
  splits.insert(splits.end(), row.OtherKeys.begin(), row.OtherKeys.end());
  for (const std::string& split : splits) {
    for (std::string& key : NearestKeys(split, keys, 3)) {
      if (near.size() < 3 && std::find(near.begin(), near.end(), key) == near.end())
        near.push_back(std::move(key));
    }
  }
  if (near.empty()) near = ClosestKeys(row.Key, keys, 3);
  if (near.empty()) return message;
  message += near.size() == 1 ? "; the nearest key name is " : "; the nearest key names are ";
  return message + KeyList(near);
}

std::string Pair(const Round& round) {
  return "(" + std::to_string(round.Score) + ", " + std::to_string(round.CourseRating) + ")";
}

std::string Rounds(const std::vector<Round>& rounds, const char* between) {
  std::string out;
  for (const Round& round : rounds) out += (out.empty() ? "" : between) + Pair(round);
  return out;
}

// A round's date becomes the golfer's unless the record has a later one: an older sheet posted
// late does not move the date back. A stored date golf was given in another form is replaced.
bool Later(const std::string& date, const std::string& stored) {
  const std::optional<CalendarDate> was = ReadStoredDate(stored);
  const std::optional<CalendarDate> now = ReadStoredDate(date);
  if (!was || !now) return true;
  return std::tie(now->Year, now->Month, now->Day) >= std::tie(was->Year, was->Month, was->Day);
}

// A stored name as golf compares a key: upper-cased, no trailing blanks (nor the zeros of a
// field never written).
std::string NameAsCompared(std::string name) {
  name.resize(std::min(name.size(), name.find('\0')));
  return KeyAsCompared(name);
}

// The records' keys as golf compares them, sorted, each with its record's index; and their last
// and first names so compared.
struct KeyTable {
  std::vector<std::pair<std::string_view, size_t>> Sorted;
  std::vector<std::pair<std::pair<std::string, std::string>, size_t>> Names;

  // The names only for a sheet that names a golfer by name: one of key names needs none.
  KeyTable(const std::vector<GolferRecord>& records, const ScoreSheet& sheet) {
    const bool byName = std::any_of(sheet.Rows.begin(), sheet.Rows.end(),
                                    [](const ScoreRow& row) { return !row.Names.empty(); });
    Sorted.reserve(records.size());
    if (byName) Names.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
      std::string_view key = records[i].KeyName;
      key = key.substr(0, key.find_last_not_of(' ') + 1);
      Sorted.emplace_back(key, i);
      if (byName) {
        Names.push_back(
            {{NameAsCompared(records[i].LastName), NameAsCompared(records[i].FirstName)}, i});
      }
    }
    std::sort(Sorted.begin(), Sorted.end());
    std::sort(Names.begin(), Names.end());
  }
  std::vector<size_t> Find(const std::string& key) const {
    auto [first, last] =
        std::equal_range(Sorted.begin(), Sorted.end(), std::pair<std::string_view, size_t>(key, 0),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<size_t> found;
    for (auto it = first; it != last; ++it) found.push_back(it->second);
    return found;
  }
  std::vector<size_t> FindNames(const NameParts& names) const {
    const std::pair<std::string, std::string> wanted{NameAsCompared(names.Last),
                                                     NameAsCompared(names.First)};
    auto [first, last] =
        std::equal_range(Names.begin(), Names.end(), std::pair(wanted, size_t(0)),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<size_t> found;
    for (auto it = first; it != last; ++it) found.push_back(it->second);
    return found;
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& entry : Sorted) keys.emplace_back(entry.first);
    return keys;
  }
};

// The golfers a row names: by its KeyName, those of that key; by its name, every golfer one of
// the keys the name makes matches, and every golfer whose stored last and first names are the
// name's, so that a name two golfers share is never taken as one of them. The records in the
// order found, each once.
std::vector<size_t> GolfersOf(const KeyTable& table, const ScoreRow& row) {
  std::vector<size_t> found;
  const auto add = [&found](const std::vector<size_t>& more) {
    for (size_t index : more) {
      if (std::find(found.begin(), found.end(), index) == found.end()) found.push_back(index);
    }
  };
  add(table.Find(row.Key));
  for (const std::string& other : row.OtherKeys) add(table.Find(other));
  for (const NameParts& names : row.Names) add(table.FindNames(names));
  return found;
}

// The keys of those golfers as golf compares them, each once.
std::vector<std::string> KeysOf(const std::vector<GolferRecord>& records,
                                const std::vector<size_t>& found) {
  std::vector<std::string> keys;
  for (size_t index : found) {
    std::string key = NameAsCompared(records[index].KeyName);
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
  }
  return keys;
}

}  // namespace

std::vector<std::string> PostedKeys(const std::vector<GolferRecord>& records,
                                    const ScoreSheet& sheet) {
  const KeyTable table(records, sheet);
  std::vector<std::string> keys;
  keys.reserve(sheet.Rows.size());
  for (const ScoreRow& row : sheet.Rows) {
    const std::vector<std::string> matched = KeysOf(records, GolfersOf(table, row));
    keys.push_back(matched.size() == 1 ? matched.front() : row.Key);
  }
  return keys;
}

ScorePosting PostScores(std::vector<GolferRecord> records, const ScoreSheet& sheet) {
  ScorePosting posting;
  const KeyTable table(records, sheet);
  std::map<size_t, size_t> golferOf;  // record index -> position in Golfers
  // The first few keys not found are answered with the nearest keys, the rest counted: a sheet
  // of thousands of them would otherwise take minutes and fill the screen.
  std::vector<std::string> keys;
  FindingsOfAKind unknown;
  posting.Keys.reserve(sheet.Rows.size());
  for (const ScoreRow& row : sheet.Rows) {
    // The key found is the key posted.
    const std::vector<size_t> found = GolfersOf(table, row);
    const std::vector<std::string> matched = KeysOf(records, found);
    posting.Keys.push_back(matched.size() == 1 ? matched.front() : row.Key);
    if (row.Refused) continue;
    if (matched.size() > 1) {
      posting.Refusals.push_back({sheet.Name, row.Line, "",
                                  "\"" + row.Given + "\" could be " + KeyList(matched) +
                                      ": name the golfer by a KeyName column"});
      continue;
    }
    const std::string key = matched.empty() ? row.Key : matched.front();
    if (found.empty()) {
      if (unknown.Keep()) {
        if (keys.empty()) keys = table.Keys();
        posting.Refusals.push_back({sheet.Name, row.Line, "", NotInFile(row, keys)});
      }
      continue;
    }
    if (found.size() > 1) {
      posting.Refusals.push_back(
          {sheet.Name, row.Line, "",
           std::string(DataFileName) + " holds " + Quoted(key) + " " +
               std::to_string(found.size()) +
               " times, so golf-import cannot tell which golfer is meant (golf-export --check "
               "shows it)"});
      continue;
    }
    const size_t index = found.front();
    auto [at, first] = golferOf.emplace(index, posting.Golfers.size());
    if (first) {
      PostedGolfer golfer;
      golfer.Key = key;
      golfer.Line = row.Line;
      golfer.Before = records[index];
      posting.Golfers.push_back(golfer);
    }
    PostedGolfer& golfer = posting.Golfers[at->second];
    GolferRecord& record = records[index];
    AddRound(record, row.Posted);
    if (row.Date && Later(*row.Date, record.Date)) record.Date = FitField(*row.Date, DateWidth);
    golfer.Added.push_back(row.Posted);
    golfer.Dates.push_back(row.Date.value_or(""));
    golfer.After = record;
    ++posting.Rounds;
  }
  if (unknown.More() > 0) {
    posting.Refusals.push_back(
        {sheet.Name, 0, "",
         std::to_string(unknown.More()) +
             (unknown.More() == 1 ? " more unknown golfer" : " more unknown golfers")});
  }
  posting.Records = std::move(records);
  SayOnce(posting.Refusals);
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
  if (before.Date != after.Date) {
    const std::string was = Cp437ToUtf8(TrimTrailingBlanks(before.Date));
    line += ", date " + (was.empty() ? std::string("(none)") : was) + " → " +
            Cp437ToUtf8(TrimTrailingBlanks(after.Date));
  }
  return line;
}
