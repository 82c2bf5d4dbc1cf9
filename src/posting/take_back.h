#pragma once

#include <string>
#include <vector>

#include "posting/post_scores.h"
#include "records/golfer_record.h"
#include "records/posting_log.h"
#include "sheets/score_sheet.h"

// Taking a posting back, and posting a corrected sheet in its place: pure plans over the records
// of GOLF.DAT and the posting as POSTED.LOG keeps it.

// A golfer of the posting whose record is no longer the one the posting left.
struct ChangedGolfer {
  std::string Key;   // code page 437
  std::string What;  // "its rounds, scores to date and handicap", "not in GOLF.DAT", ...
  // The later posting that touched the golfer and still stands ("03-20-27 ..."), if one did.
  std::string Later;
};

struct TakeBackPlan {
  std::vector<GolferRecord> Records;  // the new GOLF.DAT: the old records, in their order
  // One line a golfer (UTF-8): "EVANS ANNE: round (102, 71) of 03-13-27 taken off; scores to
  // date 7 → 6; handicap 33 → 33".
  std::vector<std::string> Lines;
  int Rounds = 0;
  // Not empty: refused as a whole, and Records left as they were given.
  std::vector<ChangedGolfer> Changed;
};

// Each golfer of the posting back to the record they had before it, byte for byte; refused when
// any of them is not now the record the posting left (a later posting, golf's screens, an
// import). later: the postings after it that still stand, to name the one that changed a golfer.
TakeBackPlan TakeBack(std::vector<GolferRecord> records, const std::vector<LoggedGolfer>& posting,
                      const std::vector<PostingLine>& later);

// The log's golfers of a posting.
std::vector<LoggedGolfer> LoggedGolfers(const ScorePosting& posting);

// OLD taken back and the sheet posted in its place, in one result.
struct ReplacementPlan {
  TakeBackPlan Back;     // Changed not empty: refused
  ScorePosting Posting;  // the sheet posted on Back.Records; Posting.Records is the new GOLF.DAT
  // For the log: every golfer of either sheet, Was as before OLD, Now as after both.
  std::vector<LoggedGolfer> Golfers;
  // One line a golfer: "EVANS ANNE: (102, 71) → (100, 71); handicap 33 → 32".
  std::vector<std::string> Lines;
};
ReplacementPlan ReplacePosting(std::vector<GolferRecord> records,
                               const std::vector<LoggedGolfer>& old, const ScoreSheet& sheet,
                               const std::vector<PostingLine>& later);

// "EVANS ANNE has changed since that posting (its rounds and handicap), posted to again on ...":
// the refusal of one golfer.
std::string ChangedText(const ChangedGolfer& golfer);
