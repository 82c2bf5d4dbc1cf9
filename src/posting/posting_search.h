#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "posting/sheet_digest.h"
#include "records/posting_log.h"

// The postings of POSTED.LOG that a sheet names: the one it was posted as, one it may be a
// corrected copy of, the later ones that touched the same golfers. text is the log's text the
// history was read from.

// "results.csv" of 2027-03-13 at 10:00:00.
std::string PostingNamed(const PostingLine& entry);

// A sheet as the log's lines name it: SheetDigest, and for a line of the old form the digest of
// what the sheet said as read (ScoreSheet::Contents), which that golf-import wrote.
struct SheetDigests {
  std::string Rows;
  std::string OldForm;
};

// Why the sheet is not posted again: a standing posting of the same rows, or one that may have
// gone in; nothing when none (one taken back or replaced counts no more).
std::optional<std::string> PostedBefore(const PostingHistory& history, const SheetDigests& digest);

// The posting a sheet names for a take-back: the newest of its digest, or else the newest that
// went in with the same golfers and scores (a --rating or --date not given again).
struct FoundPosting {
  int Index = -1;                // in history.Postings; -1 with Problem
  std::string Problem;           // why it cannot be taken back, with the way on
  bool NoneOfTheseRows = false;  // no posting at all has the sheet's rows
};
FoundPosting FindPosting(const PostingHistory& history, std::string_view text,
                         const SheetDigests& digest, const std::vector<SheetGolfer>& golfers);
// Whether the posting at index can be taken back, and why not.
FoundPosting Takeable(const PostingHistory& history, int index);

// The postings after index that went in and stand, with their golfers.
std::vector<PostingLine> StandingAfter(const PostingHistory& history, std::string_view text,
                                       int index);

// The newest standing posting the sheet looks like a corrected copy of (RowsDifferingFromCopy).
struct CorrectedCopy {
  int Index = -1;
  int RowsDiffering = 0;
};
std::optional<CorrectedCopy> CorrectedCopyOf(const PostingHistory& history, std::string_view text,
                                             const std::vector<SheetGolfer>& golfers);
