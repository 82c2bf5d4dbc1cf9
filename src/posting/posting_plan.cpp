/*
 * Works out what a posting, a take-back or a replacement would do to the golfers' records, without
 * reading or writing a file. The three Plan functions share one course: Settle reads the log and
 * begins the pending line, SheetFindings copies in what the sheets complain of, and then the job
 * is checked against the log's history. Whatever stands in the way becomes a refusal in the plan,
 * so a plan stands only while its Refusals are empty. What comes out is the new records, the words
 * for the user and a pending line holding the digests of the records before and after.
 */
#include "posting/posting_plan.h"

#include <optional>

#include "posting/posting_search.h"
#include "posting/sheet_digest.h"
#include "posting/take_back.h"
#include "text/sha256.h"
#include "text/text_rules.h"

namespace {

// Amount(3, 1) gives "3 golfers, 1 round".
std::string Amount(int golfers, int rounds) {
  return Counted(golfers, "golfer", "golfers") + ", " + Counted(rounds, "round", "rounds");
}

// The sheet's rows by the keys the records find them under.
struct SheetRows {
  // One digest is of the rows under the keys found for them, the other of the sheet's raw
  // contents; a log line is matched by one or the other, according to its form.
  SheetDigests Digests;
  std::vector<SheetGolfer> Golfers;
};

// The keys go with sheet.Rows by position, one for each row, as PostedKeys and ScorePosting::Keys
// give them.
SheetRows RowsOf(const std::vector<std::string>& keys, const ScoreSheet& sheet) {
  return {{SheetDigest(sheet.Rows, keys), Sha256Hex(sheet.Contents)},
          SheetGolfers(sheet.Rows, keys)};
}

// Looks the keys up in the records as they are now. PlanPosting calls the other form instead,
// since PostScores has already found the keys.
SheetRows RowsOf(const std::vector<GolferRecord>& records, const ScoreSheet& sheet) {
  return RowsOf(PostedKeys(records, sheet), sheet);
}

// The log as every job reads it first: each pending line left alone settled by the records, and
// a note of the lines it could not read.
struct ReadLog {
  PostingHistory History;
  // The records' fingerprints: a line an earlier golf-import left pending names GOLF.DAT by the
  // fingerprint of its day.
  DataFingerprint Current;
};

// Must come before any search of the log, and while the records are still the old ones: the
// fingerprints taken here settle the earlier pending lines and also become the Before of the new
// one.
ReadLog Settle(PostingPlan& plan, const std::vector<GolferRecord>& records, std::string_view text,
               const PostingAsked& asked) {
  ReadLog log{ReadPostingLog(text), FingerprintOfRecords(records)};
  for (const PostingLine& word : SettlePostings(log.History, log.Current, asked.Day, asked.Time)) {
    plan.Settling.push_back(PostingLineText(word));
  }
  if (log.History.UnreadLines > 0) {
    plan.LogNotes.push_back(
        {PostingLogName, 0, "",
         Counted(log.History.UnreadLines, "line", "lines") +
             " that golf-import did not write, or a crash cut short, left unread"});
  }
  // Just what the three jobs have in common is filled in here. Sheet and After, and the golfers
  // where there are any, are added once the job is worked out, so a plan that returns early
  // carries a half-filled line.
  PostingLine& pending = plan.Pending;
  pending.What = PostingLine::Kind::Pending;
  pending.Day = asked.Day;
  pending.Time = asked.Time;
  pending.Before = log.Current.Hex;
  pending.FileName = asked.Name;
  return log;
}

// Appends rather than assigns, because a replacement calls it for two sheets and the findings of
// both are to be said.
void SheetFindings(PostingPlan& plan, const ScoreSheet& sheet) {
  plan.Notes.insert(plan.Notes.end(), sheet.Notes.begin(), sheet.Notes.end());
  plan.Refusals.insert(plan.Refusals.end(), sheet.Refusals.begin(), sheet.Refusals.end());
}

// The standing posting a sheet names, for a take-back; -1 with the refusal.
int Named(PostingPlan& plan, const ReadLog& log, std::string_view text,
          const std::vector<GolferRecord>& records, const ScoreSheet& sheet) {
  // Nothing is added to the plan here: SheetFindings has already put the sheet's own refusals
  // there.
  if (!sheet.Refusals.empty()) return -1;
  const SheetRows rows = RowsOf(records, sheet);
  const FoundPosting found = FindPosting(log.History, text, rows.Digests, rows.Golfers);
  if (found.Index < 0) plan.Refusals.push_back({sheet.Name, 0, "", found.Problem});
  return found.Index;
}

// The posting the old sheet names for a replacement. A sheet mended in place, then named as the
// old one (as the refusal to post it offers), no longer has the rows posted: it names the newest
// standing posting of its file name that it is a corrected copy of.
int NamedOrMendedInPlace(PostingPlan& plan, const ReadLog& log, std::string_view text,
                         const std::vector<GolferRecord>& records, const ScoreSheet& old) {
  const SheetRows rows = RowsOf(records, old);
  FoundPosting found = FindPosting(log.History, text, rows.Digests, rows.Golfers);
  // True when the log has no posting of these rows at all. A posting that was found but can't be
  // taken back keeps its own refusal. Say results.csv was posted with an 80 that has since been
  // mended to 81: neither the digest nor the scores match any more, but the sheet may still pass
  // as a corrected copy of that posting. The file name has to agree too, and Takeable then checks
  // the posting as it would any other.
  if (found.NoneOfTheseRows) {
    auto copy = CorrectedCopyOf(log.History, text, rows.Golfers);
    if (copy && log.History.Postings[size_t(copy->Index)].Entry.FileName == old.Name) {
      found = Takeable(log.History, copy->Index);
    }
  }
  if (found.Index < 0) plan.Refusals.push_back({old.Name, 0, "", found.Problem});
  return found.Index;
}

// One refusal for each changed golfer, then one that says what to do about them.
void RefuseChanged(PostingPlan& plan, const std::string& name,
                   const std::vector<ChangedGolfer>& changed) {
  for (const ChangedGolfer& golfer : changed) {
    plan.Refusals.push_back({name, 0, "", ChangedText(golfer)});
  }
  plan.Refusals.push_back({name, 0, "",
                           "nothing is taken back while a golfer has changed since: --unpost the "
                           "later posting first, or mend the golfer by hand in golf"});
}

// The posting's golfers with their whole records, from POSTED.REC for a line that keeps them
// there; refused when they are not there as written.
bool Joined(PostingPlan& plan, PostingLine& posting, std::string_view kept,
            const PostingAsked& asked, const char* done) {
  // The log line alone may lack the golfers' whole records, so this has to succeed before
  // posting.Golfers is used to put anything back. The word in done completes "cannot be", as in
  // "cannot be taken back".
  const std::optional<std::string> problem = JoinKeptRecords(posting, kept);
  if (!problem) return true;
  plan.Refusals.push_back(
      {asked.Name, 0, "",
       "the posting " + PostingNamed(posting) + " cannot be " + done + ": " + *problem});
  return false;
}

// Ties the new line to the posting it undoes. A sheet posted twice with Again can have the same
// Sheet digest both times, so the digest of the records after it is kept as well.
void PendingUndoes(PostingLine& pending, PostingLine::Job job, const PostingLine& posting) {
  pending.Does = job;
  pending.OfSheet = posting.Sheet;
  pending.OfAfter = posting.After;
}

}  // namespace

// Doesn't stop at a refusal: the remaining checks still run, and Records and Pending are filled in
// from the rows that could be posted. The caller has to look at Refusals before using them.
PostingPlan PlanPosting(const std::vector<GolferRecord>& records, const ScoreSheet& sheet,
                        std::string_view logText, const PostingAsked& asked) {
  PostingPlan plan;
  const ReadLog log = Settle(plan, records, logText, asked);
  SheetFindings(plan, sheet);
  plan.Posting = PostScores(records, sheet);
  const ScorePosting& posting = plan.Posting;
  plan.Refusals.insert(plan.Refusals.end(), posting.Refusals.begin(), posting.Refusals.end());
  auto refuse = [&](const std::string& message) {
    plan.Refusals.push_back({asked.Name, 0, "", message});
  };
  // Said only when nothing else was refused; a sheet whose rows were all refused has already had
  // its reasons given.
  if (plan.Refusals.empty() && posting.Rounds == 0) refuse("holds no scores to post");
  const SheetRows rows = RowsOf(posting.Keys, sheet);
  // Again passes over both checks. The same rows posted before are reported even beside other
  // refusals, but the looser search for a corrected copy waits for a sheet with none.
  if (!asked.Again) {
    if (auto before = PostedBefore(log.History, rows.Digests)) {
      refuse(*before);
    } else if (plan.Refusals.empty()) {
      if (auto copy = CorrectedCopyOf(log.History, logText, rows.Golfers)) {
        const PostingLine& old = log.History.Postings[size_t(copy->Index)].Entry;
        // A sheet posted from standard input is named by the file it was saved as.
        const std::string oldFile =
            old.FileName == "(standard input)" ? "with that sheet" : old.FileName;
        refuse("looks like a corrected copy of the sheet posted as " + PostingNamed(old) + " (" +
               Counted(copy->RowsDiffering, "row differs", "rows differ") + "): --instead-of " +
               oldFile + " posts it in that one's place, --again as a competition of its own");
      }
    }
  }
  const std::string amount = Amount(int(posting.Golfers.size()), posting.Rounds);
  plan.WouldBeDone = amount + " would be posted";
  plan.Done = amount + " posted from " + asked.Name;
  plan.Pending.Sheet = rows.Digests.Rows;
  plan.Pending.Golfers = LoggedGolfers(posting);
  // Has to come before the move below: posting refers to plan.Posting, and its Records are empty
  // for the digest once they are moved out.
  plan.Pending.After = RecordsDigest(posting.Records);
  plan.Records = std::move(plan.Posting.Records);
  return plan;
}

PostingPlan PlanTakeBack(const std::vector<GolferRecord>& records, const ScoreSheet& sheet,
                         std::string_view logText, const PostingAsked& asked,
                         std::string_view kept) {
  PostingPlan plan;
  // Until the take-back succeeds the plan holds the records unchanged, so each early return leaves
  // them as they were.
  plan.Records = records;
  const ReadLog log = Settle(plan, records, logText, asked);
  SheetFindings(plan, sheet);
  const int index = Named(plan, log, logText, records, sheet);
  if (index < 0) return plan;
  // The history holds a short form of each line; this decodes the chosen one in full, so logText
  // must be the text the history was read from.
  PostingLine posting = ReadLoggedLine(logText, log.History.Postings[size_t(index)]);
  if (!Joined(plan, posting, kept, asked, "taken back")) return plan;
  TakeBackPlan back =
      TakeBack(records, posting.Golfers, StandingAfter(log.History, logText, index));
  // One changed golfer is enough to refuse the whole take-back; no golfer is put back without the
  // others.
  if (!back.Changed.empty()) {
    RefuseChanged(plan, asked.Name, back.Changed);
    return plan;
  }
  plan.Records = std::move(back.Records);
  plan.Lines = std::move(back.Lines);
  PendingUndoes(plan.Pending, PostingLine::Job::TakeBack, posting);
  // A take-back's line carries the same digest as the posting it undoes. The searches pass over
  // take-back lines, so it isn't mistaken for a posting of the sheet.
  plan.Pending.Sheet = posting.Sheet;
  plan.Pending.After = RecordsDigest(plan.Records);
  const std::string what = "the posting " + PostingNamed(posting) + " (" +
                           Amount(posting.GolferCount, back.Rounds) + ")";
  plan.WouldBeDone = what + " would be taken back";
  plan.Done = what + " is taken back";
  return plan;
}

PostingPlan PlanReplacement(const std::vector<GolferRecord>& records, const ScoreSheet& sheet,
                            const ScoreSheet& old, std::string_view logText,
                            const PostingAsked& asked, std::string_view kept) {
  PostingPlan plan;
  plan.Records = records;
  const ReadLog log = Settle(plan, records, logText, asked);
  SheetFindings(plan, sheet);
  SheetFindings(plan, old);
  // Trouble in either sheet ends the job before the log is searched.
  if (!plan.Refusals.empty()) return plan;
  const int index = NamedOrMendedInPlace(plan, log, logText, records, old);
  if (index < 0) return plan;
  PostingLine posting = ReadLoggedLine(logText, log.History.Postings[size_t(index)]);
  if (!Joined(plan, posting, kept, asked, "replaced")) return plan;
  const std::string digest = RowsOf(records, sheet).Digests.Rows;
  // Both are digests of rows: Takeable lets through no line of the older form, whose digest is of
  // another kind.
  if (posting.Sheet == digest) {
    plan.Refusals.push_back({asked.Name, 0, "",
                             "says what " + old.Name + " says, as posted on " + posting.Day +
                                 "; there is nothing to correct"});
    return plan;
  }
  ReplacementPlan replacement =
      ReplacePosting(records, posting.Golfers, sheet, StandingAfter(log.History, logText, index));
  if (!replacement.Back.Changed.empty()) {
    RefuseChanged(plan, asked.Name, replacement.Back.Changed);
    return plan;
  }
  plan.Posting = std::move(replacement.Posting);
  // Assigning loses nothing, since any refusal before this point has already returned.
  plan.Refusals = plan.Posting.Refusals;
  if (plan.Refusals.empty() && plan.Posting.Rounds == 0) {
    plan.Refusals.push_back({asked.Name, 0, "", "holds no scores to post"});
  }
  // Moved first, because the comparison below needs the new records in plan.Records.
  plan.Records = std::move(plan.Posting.Records);
  // Rows that differ only where the record keeps nothing (the date of a golfer's earlier row).
  if (plan.Refusals.empty() && plan.Records == records) {
    plan.Refusals.push_back({asked.Name, 0, "",
                             "leaves GOLF.DAT as the posting of " + old.Name +
                                 " left it; there is nothing to correct"});
  }
  plan.Lines = std::move(replacement.Lines);
  PendingUndoes(plan.Pending, PostingLine::Job::Replace, posting);
  // The new sheet's digest, not the old one's, so that posting the corrected sheet again is
  // recognised as a repeat.
  plan.Pending.Sheet = digest;
  plan.Pending.Golfers = std::move(replacement.Golfers);
  plan.Pending.After = RecordsDigest(plan.Records);
  const std::string what = Amount(int(plan.Posting.Golfers.size()), plan.Posting.Rounds) +
                           " from " + asked.Name + " in place of the posting " +
                           PostingNamed(posting);
  plan.WouldBeDone = what + " would be posted";
  plan.Done = what + " posted";
  return plan;
}
