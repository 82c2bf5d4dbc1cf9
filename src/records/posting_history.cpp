// What POSTED.LOG says of the postings, for the listing and the board: read whole, each posting
// with what came of it.

#include "records/posting_history.h"

#include <set>

#include "records/posting_log.h"
#include "text/cp437.h"

namespace {

bool IsPosting(const LoggedPosting& posting) {
  return posting.Entry.Does != PostingLine::Job::TakeBack;
}

bool Stands(const LoggedPosting& posting) {
  return posting.Said == LoggedPosting::Outcome::Posted &&
         posting.Later == LoggedPosting::Fate::Stands;
}

}  // namespace

std::map<std::string, HandicapChange> LastHandicapChanges(std::string_view logText) {
  return LastHandicapChanges(ReadPostingLog(logText), logText);
}

std::map<std::string, HandicapChange> LastHandicapChanges(const PostingHistory& history,
                                                          std::string_view logText) {
  std::map<std::string, HandicapChange> changes;
  // Golfers whose newest posting gave them their first handicap: there was none to change.
  std::set<std::string> first;
  // Newest first, so that the first posting found of a golfer is theirs.
  for (auto it = history.Postings.rbegin(); it != history.Postings.rend(); ++it) {
    if (!IsPosting(*it) || !Stands(*it) || !it->Entry.KeepsRecords) continue;
    const PostingLine line = ReadLoggedLine(logText, *it);
    for (const LoggedGolfer& golfer : line.Golfers) {
      // A replacement's golfer that only lost the round of the sheet it replaced: posted to by
      // neither, as far as the board can say.
      if (golfer.Added.empty()) continue;
      // By the key as golf-export and the log write it: UTF-8, trailing blanks removed.
      const std::string key = Cp437ToUtf8(KeyOf(golfer.Now));
      auto [at, added] = changes.try_emplace(
          key, HandicapChange{line.Day, golfer.Was.Handicap, golfer.Now.Handicap});
      if (added && golfer.Was.TotalScores == 0) first.insert(key);
    }
  }
  for (const std::string& key : first) changes.erase(key);
  return changes;
}

std::vector<PostingSummary> ListPostings(std::string_view logText) {
  return ListPostings(ReadPostingLog(logText));
}

std::vector<PostingSummary> ListPostings(const PostingHistory& history) {
  std::vector<PostingSummary> list;
  for (auto it = history.Postings.rbegin(); it != history.Postings.rend(); ++it) {
    if (!IsPosting(*it)) continue;
    PostingSummary summary;
    summary.Day = it->Entry.Day;
    summary.Time = it->Entry.Time;
    summary.FileName = it->Entry.FileName;
    summary.Golfers = it->Entry.GolferCount;
    summary.Rounds = it->Entry.RoundCount;
    using State = PostingSummary::State;
    switch (it->Said) {
      case LoggedPosting::Outcome::Unsettled:
        summary.Now = State::Unsettled;
        break;
      case LoggedPosting::Outcome::NotPosted:
        summary.Now = State::NotPosted;
        break;
      case LoggedPosting::Outcome::Posted:
        summary.Now = it->Later == LoggedPosting::Fate::TakenBack  ? State::TakenBack
                      : it->Later == LoggedPosting::Fate::Replaced ? State::Replaced
                                                                   : State::Posted;
        break;
    }
    list.push_back(summary);
  }
  return list;
}
