/*
 * Turns a sheet's rows into golfers with their rounds, then fingerprints them or measures them
 * against a logged posting. SheetGolfers is the base: its map sorts by key, so the digest ignores
 * the order of golfers in the sheet but not that of one golfer's own rows. RowsDifferingFromCopy
 * takes its result and pairs it by key with the posting's golfers.
 */
#include "posting/sheet_digest.h"

#include <algorithm>
#include <map>

#include "text/sha256.h"

std::vector<SheetGolfer> SheetGolfers(const std::vector<ScoreRow>& rows,
                                      const std::vector<std::string>& keys) {
  std::map<std::string, std::vector<LoggedRound>> byKey;
  for (size_t r = 0; r < rows.size(); ++r) {
    // keys runs beside rows, so a refused row still holds its index.
    if (rows[r].Refused) continue;
    byKey[keys[r]].push_back({rows[r].Posted, rows[r].Date.value_or("")});
  }
  std::vector<SheetGolfer> golfers;
  golfers.reserve(byKey.size());
  for (auto& [key, rounds] : byKey) golfers.push_back({key, std::move(rounds)});
  return golfers;
}

std::string SheetDigest(const std::vector<ScoreRow>& rows, const std::vector<std::string>& keys) {
  std::string text;
  for (const SheetGolfer& golfer : SheetGolfers(rows, keys)) {
    for (const LoggedRound& round : golfer.Rows) {
      // Tabs and line ends keep neighbouring numbers apart; another layout would no longer match
      // digests made before.
      text += golfer.Key + '\t' + std::to_string(round.Pair.Score) + '\t' +
              std::to_string(round.Pair.CourseRating) + '\t' + round.Date + '\n';
    }
  }
  return Sha256Hex(text);
}

namespace {

bool SameCompetition(const std::vector<LoggedRound>& mine, const std::vector<LoggedRound>& theirs) {
  for (const LoggedRound& a : mine) {
    if (a.Date.empty()) continue;
    for (const LoggedRound& b : theirs) {
      if (a.Date == b.Date) return true;
    }
  }
  // With no shared date, scores and dates must agree in order; ratings are left out.
  return std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end(),
                    [](const LoggedRound& a, const LoggedRound& b) {
                      return a.Pair.Score == b.Pair.Score && a.Date == b.Date;
                    });
}

// Rows of one side without their equal on the other, counted once a row.
int Differing(const std::vector<LoggedRound>& mine, const std::vector<LoggedRound>& theirs) {
  // Compared by position: three rows against two, of which one pair is equal, give 1 + 1 = 2.
  const size_t common = std::min(mine.size(), theirs.size());
  int differ = int(std::max(mine.size(), theirs.size()) - common);
  for (size_t k = 0; k < common; ++k) differ += !(mine[k] == theirs[k]);
  return differ;
}

}  // namespace

int RowsDifferingFromCopy(const std::vector<SheetGolfer>& sheet,
                          const std::vector<LoggedGolfer>& posted) {
  std::map<std::string, const LoggedGolfer*> byKey;
  for (const LoggedGolfer& golfer : posted) {
    if (!golfer.Added.empty()) byKey[KeyOf(golfer.Now)] = &golfer;
  }
  size_t alike = 0;
  int differ = 0;
  for (const SheetGolfer& golfer : sheet) {
    auto found = byKey.find(golfer.Key);
    if (found == byKey.end()) {
      differ += int(golfer.Rows.size());
      continue;
    }
    alike += SameCompetition(golfer.Rows, found->second->Added);
    differ += Differing(golfer.Rows, found->second->Added);
    byKey.erase(found);
  }
  // The posting's golfers the sheet leaves out differ too.
  for (const auto& [key, golfer] : byKey) differ += int(golfer->Added.size());
  // Of five golfers three must be alike: 2 * 2 < 5 gives -1.
  if (sheet.empty() || 2 * alike < sheet.size()) return -1;
  return differ;
}
