/*
 * Searches the log's history for the posting a sheet stands for: whether its rows were posted
 * before, which posting it names and whether that one can be undone, and which posting it nearly
 * copies. Searches for a sheet run from the newest posting back and answer with an index into
 * history.Postings, or with a reason in words. The history's entries are enough for most tests; a
 * line is decoded from the log text when its golfers are needed, so text must be what the history
 * was read from.
 */
#include "posting/posting_search.h"

#include <map>

namespace {

// A replacement counts as a posting, since it puts a sheet's rounds in as well.
bool IsPosting(const LoggedPosting& p) {
  return p.Entry.Does != PostingLine::Job::TakeBack;
}

// Being logged is not enough: the posting must be known to have gone in, and not have been taken
// back or replaced since.
bool Stands(const LoggedPosting& p) {
  return IsPosting(p) && p.Said == LoggedPosting::Outcome::Posted &&
         p.Later == LoggedPosting::Fate::Stands;
}

// A take-back or replacement of the posting at index cut short, and not settled.
const LoggedPosting* UnsettledUndo(const PostingHistory& history, size_t index) {
  for (const LoggedPosting& p : history.Postings) {
    if (p.Entry.Does != PostingLine::Job::Post && p.Target == int(index) &&
        p.Said == LoggedPosting::Outcome::Unsettled) {
      return &p;
    }
  }
  return nullptr;
}

// Same golfers, the same scores in order: the sheet as posted, its ratings and dates aside.
bool SameScores(const std::vector<SheetGolfer>& golfers, const PostingLine& line) {
  // Golfers logged without added rounds are left out, as a sheet has no rows to set against them.
  // The map points into line.Golfers, so line must outlive it.
  std::map<std::string, const LoggedGolfer*> byKey;
  for (const LoggedGolfer& g : line.Golfers) {
    if (!g.Added.empty()) byKey[KeyOf(g.Now)] = &g;
  }
  // Without the second test an empty sheet would match a line that added no rounds.
  if (byKey.size() != golfers.size() || golfers.empty()) return false;
  for (const SheetGolfer& golfer : golfers) {
    auto found = byKey.find(golfer.Key);
    if (found == byKey.end() || found->second->Added.size() != golfer.Rows.size()) return false;
    for (size_t k = 0; k < golfer.Rows.size(); ++k) {
      // Only the score counts: (80, 72) matches (80, 71), but not (81, 72).
      if (found->second->Added[k].Pair.Score != golfer.Rows[k].Pair.Score) return false;
    }
  }
  return true;
}

// Lines that keep records hold the digest of the rows; the others hold the older form, so each is
// compared with its own kind.
bool Names(const PostingLine& entry, const SheetDigests& digest) {
  return entry.Sheet == (entry.KeepsRecords ? digest.Rows : digest.OldForm);
}

std::string When(const PostingLine& entry) {
  return entry.Day + " at " + entry.Time;
}

}  // namespace

std::string PostingNamed(const PostingLine& entry) {
  return "\"" + entry.FileName + "\" of " + When(entry);
}

// A posting taken back, replaced or never gone in is passed over, so its sheet can be posted again
// without --again. One cut short and unsettled is not passed over, because its rounds may be in
// the records.
std::optional<std::string> PostedBefore(const PostingHistory& history, const SheetDigests& digest) {
  for (size_t i = history.Postings.size(); i-- > 0;) {
    const LoggedPosting& p = history.Postings[i];
    if (!IsPosting(p) || !Names(p.Entry, digest) || p.Said == LoggedPosting::Outcome::NotPosted ||
        p.Later != LoggedPosting::Fate::Stands) {
      continue;
    }
    const std::string when = When(p.Entry) + " (as \"" + p.Entry.FileName + "\")";
    if (p.Said == LoggedPosting::Outcome::Unsettled) {
      return "a posting of these scores on " + when +
             " was cut short, and GOLF.DAT has changed since, so whether it went in cannot be "
             "told: look at the golfers' scores, and post with --again if they are not there";
    }
    // The posting still counts as standing here, but an undo cut short leaves that in doubt, so
    // the message differs.
    if (const LoggedPosting* undo = UnsettledUndo(history, i)) {
      return "these scores were posted on " + when + ", and taking them back on " +
             When(undo->Entry) +
             " was cut short; GOLF.DAT has changed since, so whether they are still in cannot "
             "be told: look at the golfers' scores, and post with --again if they are not there";
    }
    return "posted before, on " + when + ", as " + PostingLogName +
           " says; --again posts it once more";
  }
  return std::nullopt;
}

FoundPosting FindPosting(const PostingHistory& history, std::string_view text,
                         const SheetDigests& digest, const std::vector<SheetGolfer>& golfers) {
  // The newest that stands; else the newest of those rows, to say what came of it.
  int found = -1;
  // Say a sheet was posted twice and the second posting taken back: the first pass passes over the
  // second and finds the first, which still stands. Had both been taken back, the second pass
  // would find the newer, and Takeable would say when it was undone.
  for (bool standing : {true, false}) {
    for (size_t i = history.Postings.size(); found < 0 && i-- > 0;) {
      const LoggedPosting& p = history.Postings[i];
      if (IsPosting(p) && Names(p.Entry, digest) && p.Said != LoggedPosting::Outcome::NotPosted &&
          (!standing || Stands(p))) {
        found = int(i);
      }
    }
  }
  // Reached when no digest matched, as when a rating or a date in the sheet was edited after
  // posting; the scores alone then name the posting.
  for (size_t i = history.Postings.size(); found < 0 && i-- > 0;) {
    const LoggedPosting& p = history.Postings[i];
    if (Stands(p) && p.Entry.KeepsRecords &&
        SameScores(golfers, ReadLoggedLine(text, p, LoggedFields::Rounds))) {
      found = int(i);
    }
  }
  // The last value sets NoneOfTheseRows, which lets a replacement go on to look for a sheet mended
  // in place.
  if (found < 0) {
    return {-1,
            std::string("no posting of these rows is in ") + PostingLogName +
                ": golf-import --postings lists what was posted",
            true};
  }
  return Takeable(history, found);
}

// Expects a valid index of a posting that isn't NotPosted, which has no answer of its own here;
// both ways of finding one rule that out.
FoundPosting Takeable(const PostingHistory& history, int found) {
  const LoggedPosting& p = history.Postings[size_t(found)];
  const std::string named = "the posting " + PostingNamed(p.Entry);
  if (p.Said == LoggedPosting::Outcome::Unsettled) {
    return {-1, named +
                    " was cut short, and GOLF.DAT has changed since, so whether it went in "
                    "cannot be told: look at the golfers' scores, and correct them by hand in "
                    "golf if they are there"};
  }
  // By is used as an index just for these two fates, where it gives the line that undid the
  // posting.
  if (p.Later == LoggedPosting::Fate::TakenBack) {
    return {-1, named + " was taken back on " + When(history.Postings[size_t(p.By)].Entry)};
  }
  if (p.Later == LoggedPosting::Fate::Replaced) {
    const PostingLine& by = history.Postings[size_t(p.By)].Entry;
    return {-1, named + " was replaced on " + When(by) + " by \"" + by.FileName +
                    "\"; --unpost that sheet takes the replacement back"};
  }
  if (const LoggedPosting* undo = UnsettledUndo(history, size_t(found))) {
    return {-1, "taking back " + named + " on " + When(undo->Entry) +
                    " was cut short, and GOLF.DAT has changed since, so whether it was taken "
                    "back cannot be told: look at the golfers' scores"};
  }
  if (!p.Entry.KeepsRecords) {
    return {-1, named +
                    " was logged by an older golf-import, whose line keeps no records of "
                    "the golfers before it, so it cannot be taken back: mend those "
                    "golfers' scores by hand in golf"};
  }
  // An index returned here is of a line that keeps records, which the take-back and the
  // replacement rely on.
  return {found, ""};
}

// In the order of the log, oldest first and without the posting at index itself, each line decoded
// in full.
std::vector<PostingLine> StandingAfter(const PostingHistory& history, std::string_view text,
                                       int index) {
  std::vector<PostingLine> later;
  for (size_t i = size_t(index) + 1; i < history.Postings.size(); ++i) {
    if (Stands(history.Postings[i])) later.push_back(ReadLoggedLine(text, history.Postings[i]));
  }
  return later;
}

std::optional<CorrectedCopy> CorrectedCopyOf(const PostingHistory& history, std::string_view text,
                                             const std::vector<SheetGolfer>& golfers) {
  for (size_t i = history.Postings.size(); i-- > 0;) {
    const LoggedPosting& p = history.Postings[i];
    if (!Stands(p) || !p.Entry.KeepsRecords) continue;
    // Only the keys and rounds: the records of every standing posting are not decoded for it.
    const int differ =
        RowsDifferingFromCopy(golfers, ReadLoggedLine(text, p, LoggedFields::Rounds).Golfers);
    // A negative count means the sheet is no copy of that posting, while 0 still counts as one.
    // The newest match ends the search.
    if (differ >= 0) return CorrectedCopy{int(i), differ};
  }
  return std::nullopt;
}
