#include "posting/posting_plan.h"

#include <optional>

#include "records/data_change.h"
#include "text/fingerprint.h"
#include "text/text_rules.h"

namespace {

// The log's postings, each Pending line without a later word settled by what GOLF.DAT is now:
// the file it made (Posted) or the file it found (NotPosted). Any other GOLF.DAT (golf changed
// it since) leaves it Unsettled: whether it went in cannot be told.
struct SettledLog {
  PostingHistory History;
  std::vector<std::string> NewLines;  // the settling lines to append
};

SettledLog SettleLog(std::string_view text, const DataFingerprint& current,
                     const PostingAsked& now) {
  SettledLog log{ReadPostingLog(text), {}};
  for (LoggedPosting& posting : log.History.Postings) {
    if (posting.Said != LoggedPosting::Outcome::Unsettled) continue;
    PostingLine word = posting.Entry;
    if (NamesData(posting.Entry.After, current)) {
      posting.Said = LoggedPosting::Outcome::Posted;
      word.What = PostingLine::Kind::Posted;
    } else if (NamesData(posting.Entry.Before, current)) {
      posting.Said = LoggedPosting::Outcome::NotPosted;
      word.What = PostingLine::Kind::NotPosted;
    } else {
      continue;
    }
    word.Day = now.Day;
    word.Time = now.Time;
    log.NewLines.push_back(PostingLineText(word));
  }
  return log;
}

// Why the sheet is not posted again: its contents were posted, or may have been.
std::optional<std::string> PostedBefore(const PostingHistory& history, const std::string& sheet) {
  for (auto it = history.Postings.rbegin(); it != history.Postings.rend(); ++it) {
    const PostingLine& entry = it->Entry;
    if (entry.Sheet != sheet || it->Said == LoggedPosting::Outcome::NotPosted) continue;
    const std::string when = entry.Day + " at " + entry.Time + " (as \"" + entry.FileName + "\")";
    if (it->Said == LoggedPosting::Outcome::Posted) {
      return "posted before, on " + when + ", as " + PostingLogName +
             " says; --again posts it once more";
    }
    return "a posting of these scores on " + when +
           " was cut short, and GOLF.DAT has changed since, so whether it went in cannot be "
           "told: look at the golfers' scores, and post with --again if they are not there";
  }
  return std::nullopt;
}

}  // namespace

std::string RecordsDigest(const std::vector<GolferRecord>& records) {
  const std::vector<uint8_t> bytes = RecordFileBytes(records);
  return FingerprintHex({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

PostingPlan PlanPosting(const std::vector<GolferRecord>& records, const ScoreSheet& sheet,
                        std::string_view logText, const PostingAsked& asked) {
  PostingPlan plan;
  // A line an earlier golf-import left pending names GOLF.DAT by the fingerprint of its day.
  const std::vector<uint8_t> bytes = RecordFileBytes(records);
  const DataFingerprint current =
      FingerprintOfData({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  SettledLog log = SettleLog(logText, current, asked);
  plan.Settling = std::move(log.NewLines);
  plan.Posting = PostScores(records, sheet);
  const ScorePosting& posting = plan.Posting;
  plan.Notes = sheet.Notes;
  plan.Refusals = sheet.Refusals;
  plan.Refusals.insert(plan.Refusals.end(), posting.Refusals.begin(), posting.Refusals.end());
  auto refuse = [&](const std::string& message) {
    plan.Refusals.push_back({asked.Name, 0, "", message});
  };
  if (plan.Refusals.empty() && posting.Rounds == 0) refuse("holds no scores to post");
  if (auto before = PostedBefore(log.History, asked.SheetDigest); before && !asked.Again) {
    refuse(*before);
  }
  if (log.History.UnreadLines > 0) {
    plan.LogNotes.push_back(
        {PostingLogName, 0, "",
         Counted(log.History.UnreadLines, "line", "lines") +
             " that golf-import did not write, or a crash cut short, left unread"});
  }
  PostingLine& pending = plan.Pending;
  pending.What = PostingLine::Kind::Pending;
  pending.Day = asked.Day;
  pending.Time = asked.Time;
  pending.Sheet = asked.SheetDigest;
  pending.Before = current.Hex;
  pending.After = RecordsDigest(posting.Records);
  pending.FileName = asked.Name;
  for (const PostedGolfer& golfer : posting.Golfers)
    pending.Golfers.push_back(PostedRounds(golfer));
  return plan;
}
